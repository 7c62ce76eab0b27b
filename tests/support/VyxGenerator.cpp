#include "VyxGenerator.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace vyx::testing {

namespace {

using Sink = std::function<void(std::string_view)>;

// splitmix64: a few lines of integer arithmetic with fully defined results, where the standard
// distributions may give different numbers under different standard libraries.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // The slight modulo bias is of no concern for test data.
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool Chance(std::uint32_t percent) { return Below(100) < percent; }

  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[Below(static_cast<std::uint32_t>(N))];
  }

 private:
  std::uint64_t state_;
};

using namespace std::string_view_literals;

// Top-level fields are indented by four blanks and their names padded to this width, so "=" stands
// in one column: "WeaponDescriptionToken" gets 12 blanks, "PorteeMaximale" 20.
constexpr std::size_t kFieldIndent = 4;
constexpr std::size_t kFieldNameWidth = 34;

// Non-ASCII text is written as escaped UTF-8 bytes so that the output does not depend on the
// compiler's source or execution character set. A literal is split where a letter that is also a
// hex digit follows an escape.
constexpr std::array kComments{
    "// Munition f\xC3\xBCr leichte Maschinenpistolen"sv,  // ü
    "// Port\xC3\xA9"
    "e r\xC3\xA9"
    "duite en for\xC3\xAAt"sv,  // é, é, ê
    "// Gr\xC3\xB6\xC3\x9F"
    "ere Streuung bei Bewegung"sv,  // ö, ß
    "// \xC3\x9C"
    "berarbeitet: Schaden erh\xC3\xB6ht"sv,  // Ü, ö
    "// Pr\xC3\xA9"
    "cision am\xC3\xA9lior\xC3\xA9"
    "e apr\xC3\xA8s r\xC3\xA9glage"sv,  // é, é, é, è, é
    "// Stra\xC3\x9F"
    "enkampf: kurze Distanz"sv,  // ß
    "// Kaliber gepr\xC3\xBC"
    "ft \xE2\x9C\x93"sv,  // ü, CHECK MARK U+2713
    "// TODO: check against the field manual"sv,
    "// tuned after playtest 14"sv,
    "// keep in sync with the weapon table"sv,
    "// values from the 2nd revision"sv,
};

// Characters outside the basic multilingual plane (four UTF-8 bytes, two UTF-16 code units) are
// rare in real files but must still pass through every stage.
constexpr std::array kAstralComments{
    "// \xF0\x9F\x8E\xAF calibrated by hand"sv,       // DIRECT HIT U+1F3AF
    "// \xF0\x9F\x92\xA5 splash radius tuned"sv,      // COLLISION SYMBOL U+1F4A5
    "// Schie\xC3\x9F \xF0\x9F\x94\xA5 test pass"sv,  // ß, FIRE U+1F525
};

// Brackets in comments and quoted texts close nothing: a reader who counted them would end an
// object early or never.
constexpr std::array kBracketComments{
    "// range (in metres) was [500] before the patch"sv,
    "// TODO: remove the extra ) after testing"sv,
    "// see \"Notes (v2\" for the old values"sv,
    "// {tuned} :-)"sv,
};

constexpr std::array kBracketHints{
    "\"Tir (rafale courte)\""sv,
    "\"Port\xC3\xA9"
    "e [max) r\xC3\xA9"
    "duite\""sv,  // é, é
    "'Balle (perforante'"sv,
    "'{Munition} ]'"sv,
    "\"say 'hi' ( \""sv,
};

constexpr std::array kSectionComments{
    "// ---- Infanterie ----"sv,
    "// ---- Fahrzeuge und Gesch\xC3\xBCtze ----"sv,   // ü
    "// ---- Artillerie l\xC3\xA9g\xC3\xA8re ----"sv,  // é, è
    "// ---- Support ----"sv,
};

constexpr std::array kAmmoNames{
    "Balle perforante"sv,
    "Obus explosif"sv,
    "Leuchtspur"sv,
    "Grenade fumig\xC3\xA8ne"sv,  // è
    "Gewehrgranate \xC3\x9C"
    "bung"sv,  // Ü
    "\xC3\x89"
    "clat \xC3\xA0 fragmentation"sv,  // É, à
    "Standardpatrone"sv,
    "Panzerbrechend"sv,
    "Hohlladung"sv,
    "Rauchgeschoss"sv,
    "Fl\xC3\xA9"
    "chette"sv,                  // é
    "Schrapnell Gro\xC3\x9F"sv,  // ß
};

constexpr std::array kWeaponNames{
    "Maschinenpistole M3"sv,
    "Fusil-mitrailleur"sv,
    "Sturmgewehr"sv,
    "Mortier l\xC3\xA9ger"sv,  // é
    "Panzerb\xC3\xBC"
    "chse"sv,  // ü
    "Canon automatique"sv,
    "Haubitze schwer"sv,
};

// WTYP_SMG is the token the locate benchmarks look for; WTYP_SMG_HEAVY starts with the same
// letters but must not match a search for the quoted token.
constexpr std::array kWeaponTokens{
    "WTYP_SMG"sv,   "WTYP_SMG"sv,     "WTYP_SMG"sv,    "WTYP_SMG"sv,       "WTYP_SMG"sv,
    "WTYP_MG"sv,    "WTYP_MG"sv,      "WTYP_MG"sv,     "WTYP_RIFLE"sv,     "WTYP_RIFLE"sv,
    "WTYP_RIFLE"sv, "WTYP_AT"sv,      "WTYP_MORTAR"sv, "WTYP_HOWITZER"sv,  "WTYP_AUTOCANNON"sv,
    "WTYP_SAM"sv,   "WTYP_GRENADE"sv, "WTYP_FLAMER"sv, "WTYP_SMG_HEAVY"sv, "WTYP_SNIPER"sv,
};

constexpr std::array kCalibers{
    "9mm"sv,  "7.62mm"sv, "7.92mm"sv, "12.7mm"sv, "20mm"sv,  "30mm"sv,
    "57mm"sv, "75mm"sv,   "81mm"sv,   "105mm"sv,  "120mm"sv, "155mm"sv,
};

constexpr std::array kCategories{"'NA'"sv,         "'NA'"sv,       "'NA'"sv,
                                 "'Infanterie'"sv, "'Vehicule'"sv, "'Artillerie'"sv};

constexpr std::array kFamilies{"balle"sv,  "he"sv,       "ap"sv,      "heat"sv,
                               "flamme"sv, "fumigene"sv, "shrapnel"sv};

constexpr std::array kTraits{"'MOTION'"sv,   "'STAT'"sv,     "'KINETIC'"sv,        "'HE'"sv,
                             "'AP'"sv,       "'INDIRECT'"sv, "'SUPPRESS'"sv,       "'SMOKE'"sv,
                             "'ANTI_AIR'"sv, "'TRACER'"sv,   "'ANTI_PERSONNEL'"sv, "'STATIC'"sv};

constexpr std::array kSoundKinds{"Light"sv, "Heavy"sv, "Burst"sv, "Single"sv, "Far"sv};

constexpr std::array kBehaviours{"EGameplayBehaviour/Shoot"sv, "EGameplayBehaviour/Shoot"sv,
                                 "EGameplayBehaviour/ShootAndMove"sv,
                                 "EGameplayBehaviour/Suppress"sv, "EGameplayBehaviour/Indirect"sv};

// Ranges in metres other than the 500 that the multiply benchmarks look for.
constexpr std::array<std::int64_t, 22> kRanges{100,  150,  175,  200,  250,  300, 350,  400,
                                               450,  525,  600,  700,  800,  875, 1000, 1200,
                                               1400, 1750, 2000, 2450, 2800, 3500};

// Every random draw stands alone or is the only draw of its expression (a conditional operator
// sequences its operands): the order in which function arguments are evaluated differs between
// compilers, and with it would the text.
class VyxWriter {
 public:
  VyxWriter(std::uint64_t seed, const Sink& sink, VyxFeatures features)
      : random_(seed), sink_(sink), nested_(features.nestedBrackets) {
    // Room for a chunk and the object that completes it, so the buffer never grows.
    text_.reserve(kVyxChunkBytes + 64 * 1024);
  }

  VyxTextSize Run(std::uint64_t targetBytes) {
    while (flushedBytes_ + text_.size() < targetBytes) {
      Object();
      if (text_.size() >= kVyxChunkBytes) {
        Flush();
      }
    }
    Flush();
    return {flushedBytes_, lines_};
  }

 private:
  void Flush() {
    if (!text_.empty()) {
      sink_(text_);
      flushedBytes_ += text_.size();
      text_.clear();
    }
  }

  // Breaks go between lines, none after the last, as in a file that the editor saved.
  void BeginLine(std::size_t indent) {
    if (lines_ > 0) {
      text_ += "\r\n";
    }
    ++lines_;
    text_.append(indent, ' ');
  }

  void Line(std::size_t indent, std::string_view text) {
    BeginLine(indent);
    text_ += text;
  }

  // Starts "<name><blanks>= " with "=" in the column given by width; the caller appends the value.
  void Field(std::size_t indent, std::string_view name, std::size_t width) {
    BeginLine(indent);
    text_ += name;
    text_.append(name.size() < width ? width - name.size() : 1, ' ');
    text_ += "= ";
  }
  void Field(std::string_view name) { Field(kFieldIndent, name, kFieldNameWidth); }

  void Int(std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, result.ptr);
  }

  // scaled / 10^decimals written with exactly that many decimals: fixed-point text built from
  // integers, so no floating-point formatting (and no locale) is involved.
  void Decimal(std::int64_t scaled, int decimals) {
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i) {
      unit *= 10;
    }
    if (scaled < 0) {
      text_ += '-';
      scaled = -scaled;
    }
    Int(scaled / unit);
    if (decimals > 0) {
      char digits[24];
      const auto result = std::to_chars(digits, digits + sizeof digits, scaled % unit);
      const auto length = static_cast<std::size_t>(result.ptr - digits);
      text_ += '.';
      text_.append(static_cast<std::size_t>(decimals) - length, '0');
      text_.append(digits, length);
    }
  }

  void Metres(std::int64_t scaled, int decimals) {
    text_ += "((";
    Decimal(scaled, decimals);
    text_ += ") * Metre)";
  }

  void Quoted(std::string_view text) {
    text_ += '\'';
    text_ += text;
    text_ += '\'';
  }

  void Bool(bool value) { text_ += value ? "True"sv : "False"sv; }

  void Guid() {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::uint64_t high = random_.Next();
    const std::uint64_t low = random_.Next();
    text_ += "GUID:{";
    for (int i = 0; i < 32; ++i) {
      if (i == 8 || i == 12 || i == 16 || i == 20) {
        text_ += '-';
      }
      const std::uint64_t half = i < 16 ? high : low;
      text_ += kHex[(half >> (60 - 4 * (i % 16))) & 0xF];
    }
    text_ += '}';
  }

  void Comment(std::size_t indent) {
    // Eight comments in a hundred carry a character outside the basic multilingual plane.
    Line(indent, random_.Chance(8) ? random_.Pick(kAstralComments) : random_.Pick(kComments));
    if (nested_ && random_.Chance(50)) {
      Line(indent, random_.Pick(kBracketComments));
    }
  }

  void Object() {
    if (lines_ > 0) {
      BeginLine(0);  // a blank line between objects
    }
    if (random_.Chance(3)) {
      Line(0, random_.Pick(kSectionComments));
    }
    const std::uint32_t kind = random_.Below(100);
    if (kind < 10 && ammunitionCount_ > 0) {
      Weapon();
    } else if (kind < 18) {
      Sound();
    } else {
      Ammunition();
    }
  }

  void Header(std::string_view prefix, std::uint64_t number, std::string_view type) {
    BeginLine(0);
    text_ += "export ";
    text_ += prefix;
    Int(static_cast<std::int64_t>(number));
    text_ += " is ";
    text_ += type;
    Line(0, "(");
    Field("DescriptorId");
    Guid();
  }

  // A list written over several lines, two items to a line, its last line a "]" of its own.
  template <std::size_t N>
  void ListLines(std::size_t indent, const std::array<std::string_view, N>& items,
                 std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      if (i % 2 == 0) {
        BeginLine(indent + 4);
      } else {
        text_ += ' ';
      }
      text_ += random_.Pick(items);
      if (i + 1 < count) {
        text_ += ',';
      }
    }
    Line(indent, "]");
  }

  void Ammunition() {
    Header("Ammo_", ++ammunitionCount_, "TAmmunitionDescriptor");
    const std::string_view caliber = random_.Pick(kCalibers);
    Field("Name");
    text_ += '\'';
    text_ += random_.Pick(kAmmoNames);
    text_ += ' ';
    text_ += caliber;
    text_ += '\'';
    if (random_.Chance(25)) {
      Comment(kFieldIndent);
    }
    // A one-line list ahead of the token: a block that is still looking for its token ignores it.
    if (random_.Chance(40)) {
      Field("Tags");
      text_ += "[ 'Ammo', '";
      text_ += random_.Pick(kFamilies);
      text_ += "' ]";
    }
    if (random_.Chance(97)) {
      Field("WeaponDescriptionToken");
      Quoted(random_.Pick(kWeaponTokens));
    }
    Field("Caliber");
    Quoted(caliber);
    Field("TypeCategoryName");
    text_ += random_.Pick(kCategories);
    if (nested_) {
      NestedBracketFields();
    }
    // Rarely a one-line list between the token and the range, which ends a block before it.
    if (random_.Chance(4)) {
      Field("ForbiddenTargets");
      text_ += "[ 'Air' ]";
    }
    if (random_.Chance(90)) {
      Field("PorteeMaximale");
      if (random_.Chance(40)) {
        Metres(500, 0);
      } else if (random_.Chance(8)) {
        Metres(random_.Between(100, 4000) * 10 + 5, 1);
      } else {
        Metres(random_.Pick(kRanges), 0);
      }
    }
    if (random_.Chance(75)) {
      Field("PorteeMinimale");
      Metres(random_.Chance(70) ? 0 : random_.Between(1, 20) * 25, 0);
    }
    if (random_.Chance(30)) {
      Field("AltitudeAPorteeMaximale");
      Metres(random_.Between(2, 60) * 25, 0);
    }
    if (random_.Chance(90)) {
      Field("DispersionAtMaxRange");
      Metres(random_.Between(20, 400) * 5, 1);
    }
    if (random_.Chance(60)) {
      Field("DispersionAtMinRange");
      Metres(random_.Between(0, 80) * 5, 1);
    }
    Field("Puissance");
    Decimal(random_.Between(1, 400) * 5, 1);
    Field("TempsEntreDeuxSalves");
    Decimal(random_.Between(1, 120) * 5, 1);
    Field("TempsEntreDeuxTirs");
    Decimal(random_.Between(1, 100), 2);
    Field("NbTirParSalves");
    Int(random_.Between(1, 30));
    if (random_.Chance(50)) {
      Field("AngleDispersion");
      Decimal(random_.Chance(50) ? -10 : random_.Between(0, 30), 1);
    }
    Field("SupplyCost");
    Int(random_.Between(1, 60));
    Field("IsHarmlessForAllies");
    Bool(random_.Chance(5));
    Field("AffecteParNombre");
    Bool(random_.Chance(70));
    Field("TirIndirect");
    Bool(random_.Chance(15));
    if (random_.Chance(75)) {
      Field("ImpactEffect");
      Guid();
    }
    if (random_.Chance(85)) {
      Field("ProjectileMesh");
      text_ += "'$/GFX/Projectiles/Projectile_";
      text_ += random_.Pick(kFamilies);
      text_ += '_';
      text_ += caliber;
      text_ += '\'';
    }
    Field("SmokeDescriptor");
    text_ += random_.Chance(85) ? "nil"sv : "$/GFX/Smoke/Smoke_Light"sv;
    Field("Behaviour");
    text_ += random_.Pick(kBehaviours);

    Field("Arme");
    if (nested_ && random_.Chance(60)) {
      text_ += "TDamageTypeRTTI(Family = ";
      Quoted(random_.Pick(kFamilies));
      text_ += " Index = ";
      Int(random_.Between(1, 12));
      text_ += ')';
    } else {
      text_ += "TDamageFamily";
      Line(kFieldIndent, "(");
      Field(kFieldIndent + 4, "Family", 7);
      Quoted(random_.Pick(kFamilies));
      Field(kFieldIndent + 4, "Index", 7);
      Int(random_.Between(1, 12));
      Line(kFieldIndent, ")");
    }

    if (random_.Chance(70)) {
      constexpr std::size_t kWidth = 17;
      Field("HitRoll");
      text_ += "THitRollModifier";
      Line(kFieldIndent, "(");
      Field(kFieldIndent + 4, "BaseAccuracy", kWidth);
      Int(random_.Between(10, 90));
      Field(kFieldIndent + 4, "MovingPenalty", kWidth);
      Int(-random_.Between(0, 40));
      Field(kFieldIndent + 4, "MinimalChance", kWidth);
      Decimal(random_.Between(0, 200), 1);
      if (random_.Chance(50)) {
        Field(kFieldIndent + 4, "SuppressionMalus", kWidth);
        Decimal(random_.Between(0, 100), 2);
      }
      Line(kFieldIndent, ")");
    }
    if (random_.Chance(10)) {
      Comment(kFieldIndent);
    }
    if (random_.Chance(80)) {
      Field("SoundEffects");
      text_.pop_back();  // the list opens on the next line: no blank after "="
      Line(kFieldIndent, "[");
      const std::uint32_t count = 2 + random_.Below(3);
      for (std::uint32_t i = 0; i < count; ++i) {
        BeginLine(kFieldIndent + 4);
        text_ += "'$/Sound/Weapons/Sfx_Shot_";
        text_ += random_.Pick(kSoundKinds);
        text_ += '_';
        Int(random_.Between(1, 9));
        text_ += i + 1 < count ? "',"sv : "'"sv;
      }
      Line(kFieldIndent, "]");
    }
    if (random_.Chance(90)) {
      Field("Traits");
      text_ += '[';
      ListLines(kFieldIndent, kTraits, 2 + random_.Below(4));
    }
    Line(0, ")");
  }

  // Some of the ammunition has a MinMax_inf_MMG object, on lines of its own or on one, and most
  // a range for it; texts and comments with brackets in between.
  void NestedBracketFields() {
    const std::int64_t range = random_.Pick(kRanges);
    if (random_.Chance(35)) {
      Field("MinMax_inf_MMG");
      text_ += "TMinMaxDistance";
      if (random_.Chance(50)) {
        text_ += "( Min = ((0) * Metre) Max = ";
        Metres(range, 0);
        text_ += " )";
      } else {
        Line(kFieldIndent, "(");
        Field(kFieldIndent + 4, "Min", 3);
        Metres(0, 0);
        Field(kFieldIndent + 4, "Max", 3);
        Metres(range, 0);
        Line(kFieldIndent, ")");
      }
    }
    if (random_.Chance(30)) {
      Field("Hint");
      text_ += random_.Pick(kBracketHints);
    }
    if (random_.Chance(10)) {
      Line(kFieldIndent, random_.Pick(kBracketComments));
    }
    if (random_.Chance(80)) {
      Field("PorteeMaximaleGRU");
      Metres(range * 4 / 5, 0);
    }
  }

  void Weapon() {
    Header("Weapon_", ++weaponCount_, "TWeaponDescriptor");
    Field("Name");
    Quoted(random_.Pick(kWeaponNames));
    if (random_.Chance(20)) {
      Comment(kFieldIndent);
    }
    Field("WeaponDescriptionToken");
    Quoted(random_.Pick(kWeaponTokens));
    Field("Salves");
    text_ += "[ ";
    Int(random_.Between(1, 12));
    text_ += ", ";
    Int(random_.Between(1, 6));
    text_ += ", -1 ]";
    Field("WeaponMesh");
    text_ += "'$/GFX/Weapons/Weapon_";
    Int(static_cast<std::int64_t>(weaponCount_));
    text_ += "_Mesh'";
    Field("MuzzleFlash");
    Guid();
    Field("AlwaysOrientArmorTowardsThreat");
    Bool(random_.Chance(30));
    Field("TurretDescriptorList");
    text_.pop_back();
    Line(kFieldIndent, "[");
    Line(8, "TTurretDescriptor");
    Line(8, "(");
    Field(12, "AngleRotationMax", 17);
    Decimal(random_.Between(0, 314), 2);
    Field(12, "VitesseRotation", 17);
    Int(random_.Between(5, 90));
    Field(12, "MountedWeapons", 17);
    text_.pop_back();
    Line(12, "[");
    const std::uint32_t mounts = 1 + random_.Below(3);
    for (std::uint32_t i = 0; i < mounts; ++i) {
      Line(16, "TMountedWeapon");
      Line(16, "(");
      // Its own alignment: a range line here holds the name but not the top-level spacing.
      constexpr std::size_t kWidth = 21;
      Field(20, "Ammunition", kWidth);
      text_ += "$/GFX/Weapon/Ammo_";
      Int(static_cast<std::int64_t>(1 + random_.Next() % ammunitionCount_));
      Field(20, "NbWeapons", kWidth);
      Int(random_.Between(1, 4));
      Field(20, "SalvoStockIndex", kWidth);
      Int(static_cast<std::int64_t>(i));
      Field(20, "HandheldEquipmentKey", kWidth);
      text_ += "'MeshAlternative_";
      Int(static_cast<std::int64_t>(i + 1));
      text_ += '\'';
      if (random_.Chance(50)) {
        Field(20, "PorteeMaximale", kWidth);
        Metres(random_.Chance(50) ? 500 : random_.Pick(kRanges), 0);
      }
      Line(16, i + 1 < mounts ? "),"sv : ")"sv);
    }
    Line(12, "]");
    Line(8, ")");
    Line(kFieldIndent, "]");
    Line(0, ")");
  }

  void Sound() {
    Header("Sound_", ++soundCount_, "TSoundDescriptor");
    Field("SoundKey");
    text_ += "'Sfx_Shot_";
    text_ += random_.Pick(kSoundKinds);
    text_ += '\'';
    if (random_.Chance(30)) {
      Comment(kFieldIndent);
    }
    Field("Volume");
    Decimal(random_.Between(10, 100), 2);
    Field("Pitch");
    Decimal(random_.Between(8, 12), 1);
    Field("Loop");
    Bool(random_.Chance(10));
    Field("Fallback");
    text_ += "nil";
    Line(0, ")");
  }

  SplitMix64 random_;
  const Sink& sink_;
  // Every draw for the nested brackets is made only with them, so that the plain text stays
  // what it was.
  const bool nested_;
  std::string text_;
  std::uint64_t flushedBytes_ = 0;
  std::uint64_t lines_ = 0;
  std::uint64_t ammunitionCount_ = 0;
  std::uint64_t weaponCount_ = 0;
  std::uint64_t soundCount_ = 0;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::runtime_error FileError(std::string_view what, const std::filesystem::path& path) {
  std::string message(what);
  message += ' ';
  message += path.string();
  return std::runtime_error(message);
}

}  // namespace

VyxTextSize GenerateVyx(std::uint64_t targetBytes, std::uint64_t seed, const Sink& sink,
                        VyxFeatures features) {
  return VyxWriter(seed, sink, features).Run(targetBytes);
}

std::string GenerateVyxText(std::uint64_t targetBytes, std::uint64_t seed, VyxFeatures features) {
  std::string text;
  text.reserve(static_cast<std::size_t>(targetBytes) + 64 * 1024);
  GenerateVyx(
      targetBytes, seed, [&text](std::string_view chunk) { text += chunk; }, features);
  return text;
}

VyxTextSize WriteVyxFile(const std::filesystem::path& path, std::uint64_t targetBytes,
                         std::uint64_t seed, bool withByteOrderMark, VyxFeatures features) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) {
    throw FileError("Cannot create", path);
  }
  const auto write = [&](std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
      throw FileError("Cannot write", path);
    }
  };
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (withByteOrderMark) {
    write(kByteOrderMark);
  }
  VyxTextSize size = GenerateVyx(targetBytes, seed, write, features);
  // A full disk may show only when the last buffer is written out on closing.
  if (std::fclose(file.release()) != 0) {
    throw FileError("Cannot write", path);
  }
  if (withByteOrderMark) {
    size.bytes += kByteOrderMark.size();
  }
  return size;
}

}  // namespace vyx::testing
