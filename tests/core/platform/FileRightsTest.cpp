// A save keeps who may do what with the file: owner, group, permission bits, access list,
// extended attributes and file flags, set and read back with Debian's acl, attr and e2fsprogs
// tools. Where the new file cannot be given all of it, the old one is rewritten in place.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "Exception.h"
#include "FailureText.h"
#include "FileIdentity.h"
#include "MemoryLineDocument.h"
#include "OrdinaryUser.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32

constexpr const char* kOld =
    "\xEF\xBB\xBF"
    "old line\r\nsecond";
constexpr const char* kSaved =
    "\xEF\xBB\xBF"
    "edited\r\nsecond";

// What the command printed; its exit status must be 0.
std::string Output(const std::string& command) {
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    output += buffer;
  }
  const int status = pipe == nullptr ? -1 : ::pclose(pipe);
  EXPECT_EQ(status, 0) << command << ": " << output;
  return output;
}

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Everything a save must keep, as the tools show it.
std::string Rights(const fs::path& path) {
  struct stat status;
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return "owner " + std::to_string(status.st_uid) + ":" + std::to_string(status.st_gid) + " mode " +
         std::to_string(status.st_mode & 07777) + "\n" +
         Output("getfacl --omit-header --absolute-names " + Quoted(path)) +
         Output("getfattr --dump --match=- --absolute-names " + Quoted(path)) +
         Output("lsattr " + Quoted(path)).substr(0, 22);
}

// Loads, edits and saves the file as the window does; the failure's text, or "saved".
std::string EditAndSave(const fs::path& path) {
  try {
    MemoryLineDocument document;
    const FileIdentity loaded = document.LoadFromFile(path);
    document.Put(0, u"edited");
    document.SaveToFile(path, loaded);
    return "saved";
  } catch (const Exception&) {
    return FailureText(std::current_exception());
  }
}

std::uint64_t Inode(const fs::path& path) {
  return CurrentIdentity(path)->file;
}

TEST(FileRights, TheAccessListAttributesAndFlagsComeAlongWithoutWideningAnything) {
  const ScratchFolder folder;
  // Mode 600 with an entry for another user: the group bits show the list's mask, rw.
  const fs::path listed = folder / "listed.vyx";
  WriteBytes(listed, kOld);
  ::chmod(listed.c_str(), 0600);
  Output("setfacl -m u:nobody:rw " + Quoted(listed));
  Output("setfattr -n user.origin -v 'mod kit 2' " + Quoted(listed));
  Output("chattr +d " + Quoted(listed));
  // A plain file in a folder whose default list a new file would take.
  const fs::path plain = folder / "plain.vyx";
  WriteBytes(plain, kOld);
  ::chmod(plain.c_str(), 0640);
  Output("setfacl -d -m u:nobody:rwx " + Quoted(folder.Path()));

  for (const fs::path& path : {listed, plain}) {
    SCOPED_TRACE(path.filename().string());
    const std::string before = Rights(path);
    const std::uint64_t inode = Inode(path);
    EXPECT_EQ(EditAndSave(path), "saved");
    EXPECT_EQ(ReadBytes(path), kSaved);
    EXPECT_EQ(Rights(path), before);
    EXPECT_NE(Inode(path), inode);  // replaced, as a file with one name is
  }
  EXPECT_EQ(folder.FileCount(), 2);
}

// Root can give a file to anyone; an ordinary user cannot. A member of the file's group and a
// user in a sticky folder keep owner and group through a rewrite in place.
TEST(FileRights, AnotherOwnerThatTheUserMayNotGiveTheFileToIsKept) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "a file owned by another user is made by root";
  }
  struct Case {
    const char* what;
    fs::perms folderRights;
    gid_t group;
    mode_t mode;
  };
  constexpr gid_t kNogroup = 65534;  // the group of the ordinary user the save runs as
  const Case cases[] = {
      {"a member of the file's group", fs::perms::all, kNogroup, 0660},
      {"anyone, in a sticky folder", fs::perms::all | fs::perms::sticky_bit, 0, 0666},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchFolder scratch;
    const fs::path folder = scratch / "shared";
    fs::create_directory(folder);
    fs::permissions(folder, c.folderRights);
    const fs::path path = folder / "shared.vyx";
    WriteBytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const std::string before = Rights(path);
    EXPECT_EQ(AsOrdinaryUser(scratch.Path(), [&] { return EditAndSave(path); }), "saved");
    EXPECT_EQ(ReadBytes(path), kSaved);
    EXPECT_EQ(Rights(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  }
}

#else

TEST(FileRightsOnWindows, PosixCasesAreLeftOut) {
  GTEST_SKIP() << "owners, access lists and attributes of Linux; ReplaceFileW keeps Windows' own";
}

#endif

}  // namespace
}  // namespace vyx::testing
