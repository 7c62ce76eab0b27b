#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "IniFile.h"
#include "OrdinaryUser.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"
#include "WriteFailure.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder_ / "KT5_VYX_Editor.ini"; }

  // Starts from the initial texts, so a key missing from the file comes back as its initial text,
  // not as an empty one.
  FieldTexts ReadFromFile() const {
    FieldTexts texts;
    ReadSettings(File(), texts);
    return texts;
  }

  ScratchFolder folder_;
};

// A settings file that Windows' profile functions or Notepad saved as UTF-16 is read, not
// taken for a file without keys.
TEST_F(SettingsFileTest, SettingsSavedAsUtf16AreRead) {
  std::string bytes = "\xFF\xFE";
  for (const char c : std::string_view("[Options]\r\nFilePath=a.vyx\r\nMultiplyVal=2\r\n")) {
    bytes += c;
    bytes += '\0';
  }
  WriteBytes(File(), bytes);
  const FieldTexts texts = ReadFromFile();
  EXPECT_EQ(texts.FilePath, u"a.vyx");
  EXPECT_EQ(texts.MultiplyVal, u"2");
  EXPECT_EQ(texts.StartBlock, FieldTexts().StartBlock);
}

TEST_F(SettingsFileTest, FirstRunKeepsTheInitialTextsAndCloseStoresEveryKey) {
  FieldTexts texts;
  ReadSettings(File(), texts);
  EXPECT_EQ(texts, FieldTexts());
  EXPECT_EQ(folder_.FileCount(), 0);

  // The initial texts line up their "=" with the data files' own layout.
  EXPECT_EQ(texts.FilePath, u"");
  EXPECT_EQ(texts.SearchBlock,
            u"WeaponDescriptionToken" + std::u16string(12, u' ') + u"= 'WTYP_SMG'");
  EXPECT_EQ(texts.SearchText, u"PorteeMaximale" + std::u16string(20, u' ') + u"= ((500) * Metre)");
  EXPECT_EQ(texts.ReplaceText,
            u"PorteeMaximale" + std::u16string(20, u' ') + u"= ((1000) * Metre)");

  WriteSettings(File(), texts);
  EXPECT_EQ(ReadBytes(File()),
            "[Options]\r\n"
            "FilePath=\r\n"
            "StartBlock=TAmmunitionDescriptor\r\n"
            "EndBlock=]\r\n"
            "SearchBlock=\"WeaponDescriptionToken            = 'WTYP_SMG'\"\r\n"
            "SearchText=PorteeMaximale                    = ((500) * Metre)\r\n"
            "ReplaceText=PorteeMaximale                    = ((1000) * Metre)\r\n"
            "MultiplyVal=0.5\r\n"
            "EndAtBracket=0\r\n");
  EXPECT_EQ(ReadFromFile(), FieldTexts());
}

TEST_F(SettingsFileTest, StoredKeysReplaceTheInitialTextsOthersStay) {
  WriteBytes(File(), "[Options]\r\nEndBlock=}\r\nMultiplyVal=2\r\nStartBlock=\r\n");
  FieldTexts expected;
  expected.EndBlock = u"}";
  expected.MultiplyVal = u"2";
  expected.StartBlock = u"";  // emptied by the user in the last run: stays empty
  EXPECT_EQ(ReadFromFile(), expected);
}

TEST_F(SettingsFileTest, ReadStartsFromTheFieldsCurrentTexts) {
  WriteBytes(File(), "[Options]\r\nSearchText=stored\r\n");
  FieldTexts texts;
  texts.FilePath = u"/data/current.vyx";
  texts.SearchText = u"current";
  ReadSettings(File(), texts);
  EXPECT_EQ(texts.FilePath, u"/data/current.vyx");
  EXPECT_EQ(texts.SearchText, u"stored");
}

TEST_F(SettingsFileTest, EveryTextComesBackWholeAndExactly) {
  FieldTexts texts;
  // 3010 characters, so a reader with a small fixed buffer would cut the path short and fail here.
  texts.FilePath = u"/data/" + std::u16string(3000, u'a') + u".vyx";
  texts.StartBlock = u"  leading blanks";
  texts.EndBlock = u"trailing blanks\t ";
  texts.SearchBlock = u"\"quoted\"";
  // A lone quote mark is both first and last character, so it must not be taken for a quoted pair.
  texts.SearchText = u"'";
  // Differs from the initial text, so a writer that dropped empty values would bring the initial
  // text back.
  texts.ReplaceText = u"";
  texts.MultiplyVal = u" \"1.5' ";
  WriteSettings(File(), texts);
  EXPECT_EQ(ReadFromFile(), texts);
}

// The choice that blocks end at their closing bracket: 1 is on, 0 or nothing off, and a file of
// an earlier run without the key reads as it did then.
TEST_F(SettingsFileTest, EndAtBracketIsReadBesideTheSevenTexts) {
  struct Case {
    std::string line;  // in section Options, after StartBlock=x
    bool before;       // the field's value before the read
    bool after;
    bool unreadable;
  };
  const Case cases[] = {
      {"", false, false, false},  // no key: the field keeps its value
      {"", true, true, false},
      {"EndAtBracket=1\r\n", false, true, false},
      {"EndAtBracket = \"1\"\r\n", false, true, false},
      {"endatbracket=1\r\n", false, true, false},  // key names match in any case, as all do
      {"EndAtBracket=0\r\n", true, false, false},
      {"EndAtBracket=\r\n", true, false, false},
      {"EndAtBracket=yes\r\n", true, true, true},
      {"EndAtBracket=10\r\n", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteBytes(File(), "[Options]\r\nStartBlock=x\r\n" + c.line);
    FieldTexts texts;
    texts.EndAtBracket = c.before;
    const std::vector<std::u16string_view> unreadable = ReadSettings(File(), texts);
    EXPECT_EQ(texts.EndAtBracket, c.after);
    EXPECT_EQ(unreadable, c.unreadable ? std::vector<std::u16string_view>{u"EndAtBracket"}
                                       : std::vector<std::u16string_view>{});
    EXPECT_EQ(texts.StartBlock, u"x");
    EXPECT_EQ(texts.EndBlock, u"]");
  }

  // Written where the key stood (here from the last case), else after the seven texts.
  FieldTexts texts;
  texts.EndAtBracket = true;
  WriteSettings(File(), texts);
  EXPECT_EQ(ReadBytes(File()).find("[Options]\r\nStartBlock=TAmmunitionDescriptor\r\n"
                                   "EndAtBracket=1\r\nFilePath=\r\n"),
            0u);
  EXPECT_EQ(ReadFromFile(), texts);
  fs::remove(File());
  WriteSettings(File(), texts);
  EXPECT_TRUE(ReadBytes(File()).ends_with("MultiplyVal=0.5\r\nEndAtBracket=1\r\n"));
  EXPECT_EQ(ReadFromFile(), texts);
  texts.EndAtBracket = false;
  WriteSettings(File(), texts);
  EXPECT_EQ(ReadFromFile(), texts);
}

TEST_F(SettingsFileTest, WriteKeepsWhatElseTheFileHolds) {
  WriteBytes(File(),
             "[Window]\r\n"
             "Left=10\r\n"
             "\r\n"
             "[Options]\r\n"
             "MultiplyVal=3\r\n"
             "Comment=mine\r\n"
             "FilePath=old.vyx\r\n");
  FieldTexts texts;
  texts.FilePath = u"new.vyx";
  WriteSettings(File(), texts);
  EXPECT_EQ(ReadBytes(File()),
            "[Window]\r\n"
            "Left=10\r\n"
            "\r\n"
            "[Options]\r\n"
            "MultiplyVal=0.5\r\n"
            "Comment=mine\r\n"
            "FilePath=new.vyx\r\n"
            "StartBlock=TAmmunitionDescriptor\r\n"
            "EndBlock=]\r\n"
            "SearchBlock=\"WeaponDescriptionToken            = 'WTYP_SMG'\"\r\n"
            "SearchText=PorteeMaximale                    = ((500) * Metre)\r\n"
            "ReplaceText=PorteeMaximale                    = ((1000) * Metre)\r\n"
            "EndAtBracket=0\r\n");
  EXPECT_EQ(ReadFromFile(), texts);
}

#ifndef _WIN32
// The chosen action: Replace or Multiply, nothing for none, and a file of an earlier run
// without the key reads as it did then.
TEST_F(SettingsFileTest, TheChosenActionIsReadBesideTheSevenTexts) {
  struct Case {
    std::string line;  // in section Options, after StartBlock=x
    ChosenAction before;
    ChosenAction after;
    bool unreadable;
  };
  const Case cases[] = {
      {"", ChosenAction::None, ChosenAction::None, false},  // no key: the field keeps its value
      {"", ChosenAction::Multiply, ChosenAction::Multiply, false},
      {"Action=Replace\r\n", ChosenAction::None, ChosenAction::Replace, false},
      {"action = \"Multiply\"\r\n", ChosenAction::None, ChosenAction::Multiply, false},
      {"Action=\r\n", ChosenAction::Replace, ChosenAction::None, false},
      {"Action=multiply\r\n", ChosenAction::Replace, ChosenAction::Replace, true},
      {"Action=Both\r\n", ChosenAction::None, ChosenAction::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteBytes(File(), "[Options]\r\nStartBlock=x\r\n" + c.line);
    FieldTexts texts;
    texts.Action = c.before;
    const std::vector<std::u16string_view> unreadable = ReadSettings(File(), texts);
    EXPECT_EQ(texts.Action, c.after);
    EXPECT_EQ(unreadable, c.unreadable ? std::vector<std::u16string_view>{u"Action"}
                                       : std::vector<std::u16string_view>{});
    EXPECT_EQ(texts.StartBlock, u"x");
  }

  // Written after the other keys; with none chosen the file keeps what it held (here the last
  // case's unreadable value), as the window cannot take a choice back.
  FieldTexts texts;
  WriteSettings(File(), texts);
  EXPECT_NE(ReadBytes(File()).find("Action=Both\r\n"), std::string::npos);
  fs::remove(File());
  WriteSettings(File(), texts);
  EXPECT_EQ(ReadBytes(File()).find("Action"), std::string::npos);
  for (const ChosenAction action : {ChosenAction::Replace, ChosenAction::Multiply}) {
    texts.Action = action;
    WriteSettings(File(), texts);
    EXPECT_TRUE(ReadBytes(File()).ends_with(action == ChosenAction::Replace
                                                ? "EndAtBracket=0\r\nAction=Replace\r\n"
                                                : "EndAtBracket=0\r\nAction=Multiply\r\n"));
    EXPECT_EQ(ReadFromFile(), texts);
  }
}

TEST_F(SettingsFileTest, FolderThatCannotBeWrittenToStoresNothing) {
  const fs::path missing = folder_ / "missing" / "KT5_VYX_Editor.ini";
  EXPECT_EQ(WriteFailure([&] { WriteSettings(missing, FieldTexts()); }),
            "Unable to write to " + missing.string());

  fs::create_directory(folder_ / "locked");
  fs::permissions(folder_ / "locked", fs::perms(0555));
  const fs::path locked = folder_ / "locked" / "KT5_VYX_Editor.ini";
  EXPECT_EQ(
      AsOrdinaryUser(folder_.Path(),
                     [&] { return WriteFailure([&] { WriteSettings(locked, FieldTexts()); }); }),
      "Unable to write to " + locked.string());
  EXPECT_TRUE(fs::is_empty(folder_ / "locked"));
}
#endif

TEST_F(SettingsFileTest, UnknownApplicationFolderGivesNoUsableFileButNoFailureOnRead) {
  FieldTexts texts;
  ReadSettings({}, texts);
  EXPECT_EQ(texts, FieldTexts());
  EXPECT_EQ(WriteFailure([] { WriteSettings({}, FieldTexts()); }), "Unable to write to ");
}

#ifndef _WIN32
// Each file written into the folder is one rename into it.
TEST_F(SettingsFileTest, CloseWritesTheFileOnce) {
  WriteBytes(File(), "[Options]\r\nFilePath=old\r\n");
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder_.Path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  WriteSettings(File(), FieldTexts());

  int writes = 0;
  alignas(inotify_event) char events[64 * 1024];
  ssize_t got;
  while ((got = ::read(watch, events, sizeof events)) > 0) {
    for (char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      writes += (event->mask & IN_MOVED_TO) != 0 ? 1 : 0;
      at += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(ReadFromFile(), FieldTexts());
}
#endif

#ifndef _WIN32
// The disk fills up during the write step: the file-size limit makes the system refuse a file
// that grows past it, as a full disk would. The failure is reported, and since all keys go in
// one write, none of them is stored.
TEST_F(SettingsFileTest, FailingWriteStoresNoneOfTheKeys) {
  const std::string old = "[Options]\r\nFilePath=old\r\n";
  WriteBytes(File(), old);
  FieldTexts texts;
  texts.FilePath = u"a";
  texts.StartBlock = u"b";
  texts.EndBlock = std::u16string(200, u'c');

  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string failure = WriteFailure([&] { WriteSettings(File(), texts); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(failure, "Unable to write to " + File().string());
  EXPECT_EQ(ReadBytes(File()), old);
  EXPECT_EQ(folder_.FileCount(), 1);
}
#endif

}  // namespace
}  // namespace vyx::testing
