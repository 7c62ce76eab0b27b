#pragma once

#include <string>
#include <string_view>

#include "BlockLocator.h"

namespace vyx::testing {

// A small VYX text with LF line breaks and no byte-order mark. With kFixtureTexts three lines
// are found in two blocks: the second block starts at Ammo_2, which lacks the token, and runs on
// through Ammo_3 to its end line, as in the window.
inline constexpr std::string_view kFixture =
    "export Ammo_1 is TAmmunitionDescriptor\n"
    "(\n"
    "    WeaponDescriptionToken = 'WTYP_SMG'\n"
    "    PorteeMaximale = ((500) * Metre)\n"
    "    Puissance = 40.0\n"
    "]\n"
    "export Ammo_2 is TAmmunitionDescriptor\n"
    "(\n"
    "    WeaponDescriptionToken = 'WTYP_MG'\n"
    "    PorteeMaximale = ((500) * Metre)\n"
    "]\n"
    "export Ammo_3 is TAmmunitionDescriptor\n"
    "    WeaponDescriptionToken = 'WTYP_SMG'\n"
    "    PorteeMaximale = ((12.5) * Metre) // Port\xC3\xA9"
    "e\n"
    "]";

inline const LocateTexts kFixtureTexts{u"TAmmunitionDescriptor", u"'WTYP_SMG'", u"]",
                                       u"PorteeMaximale = "};

// kFixture after multiplying by 0.5, as the window saves it: byte-order mark, CR LF.
inline constexpr std::string_view kFixtureHalved =
    "\xEF\xBB\xBF"
    "export Ammo_1 is TAmmunitionDescriptor\r\n"
    "(\r\n"
    "    WeaponDescriptionToken = 'WTYP_SMG'\r\n"
    "    PorteeMaximale = ((250) * Metre)\r\n"
    "    Puissance = 40.0\r\n"
    "]\r\n"
    "export Ammo_2 is TAmmunitionDescriptor\r\n"
    "(\r\n"
    "    WeaponDescriptionToken = 'WTYP_MG'\r\n"
    "    PorteeMaximale = ((250) * Metre)\r\n"
    "]\r\n"
    "export Ammo_3 is TAmmunitionDescriptor\r\n"
    "    WeaponDescriptionToken = 'WTYP_SMG'\r\n"
    "    PorteeMaximale = ((6.25) * Metre) // Port\xC3\xA9"
    "e\r\n"
    "]";

// The dry run's diff for kFixture multiplied by 0.5, for a file shown as name.
inline std::string FixtureHalvedDiff(const std::string& name) {
  return "--- " + name + "\n+++ " + name +
         "\n"
         "@@ -1,15 +1,15 @@\n"
         " export Ammo_1 is TAmmunitionDescriptor\n"
         " (\n"
         "     WeaponDescriptionToken = 'WTYP_SMG'\n"
         "-    PorteeMaximale = ((500) * Metre)\n"
         "+    PorteeMaximale = ((250) * Metre)\n"
         "     Puissance = 40.0\n"
         " ]\n"
         " export Ammo_2 is TAmmunitionDescriptor\n"
         " (\n"
         "     WeaponDescriptionToken = 'WTYP_MG'\n"
         "-    PorteeMaximale = ((500) * Metre)\n"
         "+    PorteeMaximale = ((250) * Metre)\n"
         " ]\n"
         " export Ammo_3 is TAmmunitionDescriptor\n"
         "     WeaponDescriptionToken = 'WTYP_SMG'\n"
         "-    PorteeMaximale = ((12.5) * Metre) // Port\xC3\xA9"
         "e\n"
         "+    PorteeMaximale = ((6.25) * Metre) // Port\xC3\xA9"
         "e\n"
         " ]\n";
}

// What Locate lists for kFixture.
inline constexpr std::string_view kFixtureEntries =
    "4:     PorteeMaximale = ((500) * Metre)\n"
    "10:     PorteeMaximale = ((500) * Metre)\n"
    "14:     PorteeMaximale = ((12.5) * Metre) // Port\xC3\xA9"
    "e\n";

// The texts that the window starts with, which find work in generated files.
inline const LocateTexts kUsualTexts{
    u"TAmmunitionDescriptor",
    u"WeaponDescriptionToken            = 'WTYP_SMG'",
    u"]",
    u"PorteeMaximale                    = ((500) * Metre)",
};

}  // namespace vyx::testing
