#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <optional>
#include <string>

#include "IniFile.h"
#include "OrdinaryUser.h"
#include "ScratchFolder.h"
#include "Utf8.h"
#include "WriteFailure.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

// GoogleTest makes a new fixture object for each test, so each has its own folder_ and the
// FileCount checks see only what that test left there.
class IniFileTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder_ / "settings.ini"; }

  // Opens the file anew on each call, so a value cannot come from the state of the object that
  // wrote it. The default stands in parentheses to tell a missing key from one that is present but
  // empty.
  std::u16string Read(std::u16string_view section, std::u16string_view key) const {
    return TIniFile(File()).ReadString(section, key, u"(default)");
  }

  ScratchFolder folder_;
};

TEST_F(IniFileTest, ReadFindsAKeyTheWayTheWindowsProfileFunctionsDo) {
  struct Case {
    std::optional<std::string_view> file;  // nothing: there is no file
    std::u16string_view value;
  };
  // Blanks around names and values are dropped, then at most one matching pair of quotes: ""x""
  // keeps its inner pair, and a single quote character is no pair. Of repeated keys or sections
  // the first one found wins.
  const Case cases[] = {
      {std::nullopt, u"(default)"},
      {"", u"(default)"},
      {"[Other]\r\nFilePath=x\r\n", u"(default)"},
      {"[Options]\r\nStartBlock=x\r\n", u"(default)"},
      {"FilePath=x\r\n[Options]\r\n", u"(default)"},             // before any section
      {"[Options]\r\n[Other]\r\nFilePath=x\r\n", u"(default)"},  // in the next section
      {"[Options]\r\n;FilePath=x\r\n", u"(default)"},            // a comment
      {"[Options]\r\nFilePath\r\n", u"(default)"},               // no "="
      {"[Options\r\nFilePath=x\r\n", u"(default)"},              // no section without "]"
      {"[Options]\r\nFilePath=\r\n", u""},                       // present but empty
      {"[Options]\r\nFilePath=   \t\r\n", u""},
      {"[options]\r\nfilepath=x", u"x"},  // case; no final line break
      {"  [ OPTIONS ]  \n  FILEPATH  =  a  b  \n", u"a  b"},
      {"[Options]\rFilePath=cr\r", u"cr"},
      {"[Options]\r\nFilePath=a=b\r\n", u"a=b"},
      {"[Options]\r\nFilePath=\"  q  \"\r\n", u"  q  "},  // one pair of quotes goes
      {"[Options]\r\nFilePath='x'\r\n", u"x"},
      {"[Options]\r\nFilePath=\"\"x\"\"\r\n", u"\"x\""},
      {"[Options]\r\nFilePath=\"x'\r\n", u"\"x'"},  // quotes that differ stay
      {"[Options]\r\nFilePath=\"\r\n", u"\""},
      {"[Options]\r\nFilePath=a \"b\" c\r\n", u"a \"b\" c"},
      {"[Options]\nFilePath=first\nFilePath=second\n[Options]\nFilePath=third\n", u"first"},
  };
  for (const Case& c : cases) {
    // The file of the case before has to go, or a case without a file would read it. The
    // error_code form does not throw.
    std::error_code ignored;
    fs::remove(File(), ignored);
    if (c.file) {
      WriteBytes(File(), *c.file);
    }
    EXPECT_EQ(Read(u"Options", u"FilePath"), c.value) << (c.file ? *c.file : "(no file)");
  }
}

TEST_F(IniFileTest, EveryValueComesBackExactly) {
  // Reading strips outer blanks and one pair of quotes, as the test above shows, so a value such
  // as "quoted" survives only if writing allows for that. The value with a NUL needs its length of
  // 10 given, or the string would end at the NUL.
  const std::u16string values[] = {
      u"",
      u" ",
      u"\t",
      u"  blanks on both sides  ",
      u"\"quoted\"",
      u"'single'",
      u"\"",
      u"'",
      u"\"\"",
      u"\"' mixed '\"",
      u"say \"hi\" there",
      u"a=b",
      u"[Options]",
      u"; not a comment",
      u"C:\\Data\\file.vyx",
      u"\u00E9 \u20AC \U0001F600 \u2028 \u00A0",
      std::u16string(u"nul\0inside", 10),
      std::u16string(3000, u'x') + u"end",
  };
  TIniFile settings(File());
  // A neighbour in the same section, written once and read at the end, shows that the rewrites of
  // FilePath leave it alone.
  settings.WriteString(u"Options", u"StartBlock", u"stays");
  for (const std::u16string& value : values) {
    settings.WriteString(u"Options", u"FilePath", value);
    EXPECT_EQ(Read(u"Options", u"FilePath"), value) << Utf8(value);
  }
  EXPECT_EQ(Read(u"Options", u"StartBlock"), u"stays");
  // Writing leaves no helper file beside the settings file.
  EXPECT_EQ(folder_.FileCount(), 1);
}

TEST_F(IniFileTest, NewFileHoldsTheSectionAndTheKey) {
  TIniFile settings(File());
  settings.WriteString(u"Options", u"FilePath", u"C:\\a.vyx");
  settings.WriteString(u"Options", u"EndBlock", u"]");
  // A new file gets CR LF breaks on every platform, and the second key goes behind the first under
  // the same header.
  EXPECT_EQ(ReadBytes(File()), "[Options]\r\nFilePath=C:\\a.vyx\r\nEndBlock=]\r\n");
}

TEST_F(IniFileTest, WriteChangesOneLineAndKeepsEveryOtherAsItWas) {
  WriteBytes(File(),
             "; settings of the editor\n"
             "[Window]\n"
             "FilePath=not this one\n"
             "\n"
             "[OPTIONS]\n"
             "  startblock = old ; value \n"
             "MultiplyVal=2\n"
             "\n"
             "[Recent]\n"
             "File1=a.vyx");
  TIniFile settings(File());
  // Only the text after "=" is replaced: indentation, the key's spelling and the blanks around "="
  // stay. The "; value" goes too, because a semicolon behind a value is part of it.
  settings.WriteString(u"Options", u"StartBlock", u"new");
  // The section matches without regard to case. The key of the same name in [Window] does not
  // count, so a line is added after MultiplyVal, before the blank line that closes the section.
  settings.WriteString(u"options", u"FilePath", u"C:\\x.vyx");
  // A new section goes to the end. The last line had no break, so it gets one first, then a blank
  // line sets the section off.
  settings.WriteString(u"Extra", u"Key", u"v");
  EXPECT_EQ(ReadBytes(File()),
            "; settings of the editor\n"
            "[Window]\n"
            "FilePath=not this one\n"
            "\n"
            "[OPTIONS]\n"
            "  startblock = new\n"
            "MultiplyVal=2\n"
            "FilePath=C:\\x.vyx\n"
            "\n"
            "[Recent]\n"
            "File1=a.vyx\n"
            "\n"
            "[Extra]\n"
            "Key=v\n");
  EXPECT_EQ(Read(u"Window", u"FilePath"), u"not this one");
  EXPECT_EQ(folder_.FileCount(), 1);
}

// Added lines take the break of the lines next to them, so that no break joins with its
// neighbour into one and takes a line with it.
TEST_F(IniFileTest, AddedLinesKeepTheBlankLinesOfAFileWithMixedBreaks) {
  struct Case {
    std::string_view before;
    std::string_view after;
  };
  // In the first case an added LF would join the CR after "t" into one CR LF, and the blank line
  // would be lost; the added lines therefore use CR. In the second the last line has no break, so
  // the LF of the line before it serves.
  const Case cases[] = {
      {"\nt\r", "\nt\r\r[Options]\rFilePath=x\r"},
      {"\nt", "\nt\n\n[Options]\nFilePath=x\n"},
      {"[A]\r\n\r[Options]\rK=1\r\r\n[B]\n", "[A]\r\n\r[Options]\rK=1\rFilePath=x\r\r\n[B]\n"},
      {"[Options]\nK=1\r\n\r\n", "[Options]\nK=1\r\nFilePath=x\r\n\r\n"},
  };
  for (const Case& c : cases) {
    WriteBytes(File(), c.before);
    TIniFile(File()).WriteString(u"Options", u"FilePath", u"x");
    EXPECT_EQ(ReadBytes(File()), c.after) << c.before;
    EXPECT_EQ(Read(u"Options", u"FilePath"), u"x");
  }
}

#ifndef _WIN32
// Reading must not wait for a writer of the pipe, nor take it for a missing file to replace.
TEST_F(IniFileTest, PipeNamedLikeTheFileIsNeitherReadNorReplaced) {
  // The owner may read and write the pipe, so rights bits are not what makes the write fail.
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  EXPECT_EQ(Read(u"Options", u"FilePath"), u"(default)");
  EXPECT_EQ(WriteFailure([&] { TIniFile(File()).WriteString(u"Options", u"FilePath", u"x"); }),
            "Unable to write to " + File().string());
  EXPECT_TRUE(fs::is_fifo(File()));
}
#endif

TEST_F(IniFileTest, LineBreaksInAValueCannotStartLinesOfTheirOwn) {
  TIniFile settings(File());
  // Each break becomes one blank, with CR LF counting as a single break. Written as they stand,
  // these characters would create a section [Other] with a key of its own.
  settings.WriteString(u"Options", u"FilePath", u"a\r\n[Other]\r\nKey=injected\nb\rc");
  EXPECT_EQ(Read(u"Options", u"FilePath"), u"a [Other] Key=injected b c");
  EXPECT_EQ(Read(u"Other", u"Key"), u"(default)");
}

TEST_F(IniFileTest, FileThatIsNotUtf8IsReadAsWindows1252) {
  struct Case {
    std::string_view value;
    std::u16string_view text;
  };
  // The choice is made for the whole file: in the sixth case C3 A9 alone would be one UTF-8
  // character, but the E9 behind it turns both into separate Windows-1252 characters. Unassigned
  // bytes keep their number as the code point, 81 becoming U+0081.
  const Case cases[] = {
      {"caf\xC3\xA9", u"caf\u00E9"},  // UTF-8
      {"caf\xE9", u"caf\u00E9"},      // Windows-1252
      {"\x80 \x85 \x8A \x9F \xA0 \xFF", u"\u20AC \u2026 \u0160 \u0178 \u00A0 \u00FF"},
      {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // unassigned bytes
      // One byte that is not UTF-8 makes the whole file Windows-1252.
      {"\xC3\xA9\xE9", u"\u00C3\u00A9\u00E9"},
      {"\xF0\x9F\x98", u"\u00F0\u0178\u02DC"},  // 😀 cut short
  };
  for (const Case& c : cases) {
    WriteBytes(File(), "[Options]\r\nSearchText=" + std::string(c.value) + "\r\n");
    EXPECT_EQ(Read(u"Options", u"SearchText"), c.text) << c.value;
  }
}

// A file Windows wrote in its 8-bit code page stays in it: only the changed key's line is new,
// and every other byte, "Ren\xE9" outside the section included, stays as it was.
TEST_F(IniFileTest, WritingAWindows1252FileKeepsItInWindows1252) {
  WriteBytes(File(), "[Other]\r\nName=Ren\xE9\r\n[Options]\r\nSearchText=\x80 \x9D\r\n");
  TIniFile(File()).WriteString(u"Options", u"FilePath", u"caf\u00E9 \u20AC");
  EXPECT_EQ(
      ReadBytes(File()),
      "[Other]\r\nName=Ren\xE9\r\n[Options]\r\nSearchText=\x80 \x9D\r\nFilePath=caf\xE9 \x80\r\n");
  EXPECT_EQ(Read(u"Other", u"Name"), u"Ren\u00E9");
}

// A value the code page has no byte for (Greek, a pair of surrogates): the file becomes UTF-16,
// as Windows keeps such files, and every value, old and new, reads back exactly.
TEST_F(IniFileTest, AValueWindows1252CannotHoldTurnsTheFileIntoUtf16) {
  WriteBytes(File(), "[Other]\r\nName=Ren\xE9\r\n[Options]\r\nSearchText=\x80\r\n");
  TIniFile(File()).WriteString(u"Options", u"FilePath", u"\u03B1\U0001F600");
  const std::string bytes = ReadBytes(File());
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE[\0O\0t\0h\0e\0r\0]\0"));
  EXPECT_EQ(Read(u"Other", u"Name"), u"Ren\u00E9");
  EXPECT_EQ(Read(u"Options", u"SearchText"), u"\u20AC");
  EXPECT_EQ(Read(u"Options", u"FilePath"), u"\u03B1\U0001F600");
}

// What Windows' own profile functions read and write, and what Notepad saves as "Unicode": the
// keys are found, and a write changes only its key's line, in the file's own byte order.
TEST_F(IniFileTest, Utf16FilesWithAByteOrderMarkAreReadAndWrittenInTheirOwnForm) {
  // The text in UTF-16 as each byte order writes it, after its mark.
  const auto encoded = [](std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8);
      const char low = static_cast<char>(unit & 0xFF);
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  // A lone surrogate is kept as the file holds it; an odd last byte is no character but stays.
  const std::u16string before =
      u"; \u00E9t\u00E9 \U0001F600\r\n[Options]\r\nFilePath=C:\\Mods\\\u4E00.vyx\r\n"
      u"SearchText=\xD800x\r\n";
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    WriteBytes(File(), encoded(before, bigEndian) + "\x0A");
    EXPECT_EQ(Read(u"Options", u"FilePath"), u"C:\\Mods\\\u4E00.vyx");
    EXPECT_EQ(Read(u"Options", u"SearchText"), u"\xD800x");
    TIniFile(File()).WriteString(u"Options", u"FilePath", u"\u00E8");
    const std::u16string after =
        u"; \u00E9t\u00E9 \U0001F600\r\n[Options]\r\nFilePath=\u00E8\r\nSearchText=\xD800x\r\n";
    EXPECT_EQ(ReadBytes(File()), encoded(after, bigEndian) + "\x0A");
  }
}

TEST_F(IniFileTest, ByteOrderMarkIsReadOverAndKept) {
  WriteBytes(File(), "\xEF\xBB\xBF[Options]\r\nFilePath=\xC3\xA9\r\n");
  EXPECT_EQ(Read(u"Options", u"FilePath"), u"\u00E9");
  // The mark must stay in front and must not be doubled by the rewrite.
  TIniFile(File()).WriteString(u"Options", u"FilePath", u"\u00E8");
  EXPECT_EQ(ReadBytes(File()), "\xEF\xBB\xBF[Options]\r\nFilePath=\xC3\xA8\r\n");
}

TEST_F(IniFileTest, WriteThatCannotBeDoneNamesTheFileAndChangesNothing) {
  WriteBytes(folder_ / "readonly.ini", "[Options]\r\nFilePath=kept\r\n");
  fs::permissions(folder_ / "readonly.ini", fs::perms(0444));
  fs::create_directory(folder_ / "folder.ini");
  WriteBytes(folder_ / "plain-file", "");
  const fs::path cases[] = {
      folder_ / "missing" / "settings.ini",
      folder_ / "plain-file" / "settings.ini",
      folder_ / "folder.ini",
      folder_ / "readonly.ini",
  };
  for (const fs::path& file : cases) {
    EXPECT_EQ(WriteFailure([&] { TIniFile(file).WriteString(u"Options", u"FilePath", u"x"); }),
              "Unable to write to " + file.string());
  }
  EXPECT_EQ(ReadBytes(folder_ / "readonly.ini"), "[Options]\r\nFilePath=kept\r\n");
  EXPECT_EQ(folder_.FileCount(), 3);

  // A relative name is shown as the full path.
  const fs::path before = fs::current_path();
  fs::current_path(folder_.Path());
  const std::string relative =
      WriteFailure([] { TIniFile("missing/../missing/a.ini").WriteString(u"S", u"K", u"v"); });
  fs::current_path(before);
  EXPECT_EQ(relative, "Unable to write to " + (folder_ / "missing" / "a.ini").string());
}

#ifndef _WIN32
TEST_F(IniFileTest, FolderWithoutRightsCannotBeWritten) {
  fs::create_directory(folder_ / "locked");
  fs::permissions(folder_ / "locked", fs::perms(0555));
  const fs::path file = folder_ / "locked" / "settings.ini";
  EXPECT_EQ(AsOrdinaryUser(folder_.Path(),
                           [&] {
                             return WriteFailure([&] {
                               TIniFile(file).WriteString(u"Options", u"FilePath", u"x");
                             });
                           }),
            "Unable to write to " + file.string());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::is_empty(folder_ / "locked"));
}
#endif

#ifndef _WIN32
// Replacing a file that could not be read would lose its other sections and keys.
TEST_F(IniFileTest, FileThatCannotBeReadIsNotReplaced) {
  const std::string content = "[Other]\r\nKeep=1\r\n";
  WriteBytes(File(), content);
  fs::permissions(File(), fs::perms(0222));
  const std::string result = AsOrdinaryUser(folder_.Path(), [&] {
    TIniFile settings(File());
    return Utf8(settings.ReadString(u"Other", u"Keep", u"(default)")) + " | " +
           WriteFailure([&] { settings.WriteString(u"Options", u"FilePath", u"x"); });
  });
  EXPECT_EQ(result, "(default) | Unable to write to " + File().string());
  fs::permissions(File(), fs::perms(0644));
  EXPECT_EQ(ReadBytes(File()), content);
  EXPECT_EQ(folder_.FileCount(), 1);
}
#endif

}  // namespace
}  // namespace vyx::testing
