// A user's file is read only when it is a regular file of a sane size:
// what a name may lead to otherwise (nothing, a named pipe, a device, a
// folder, a file too large) is told apart, and nothing waits or is read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/rt/user_files.h"
#include "temp_folder.h"

namespace qm::platform {
namespace {

using UserFileTest = testing::TTempFolderTest;

TEST_F(UserFileTest, OnlyARegularFileOfASaneSizeIsRead) {
  std::ofstream(PathOf("list.txt"), std::ios::binary) << "&amp; 38\n";
  ASSERT_EQ(::mkfifo(PathOf("pipe.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", PathOf("zero.txt"));
  std::filesystem::create_symlink(PathOf("nowhere.txt"), PathOf("dangling.txt"));
  std::filesystem::create_directory(PathOf("folder.txt"));
  std::ofstream(PathOf("large.txt"), std::ios::binary) << std::string(101, 'x');

  struct TCase {
    const char* name;
    TUserFileRead read;
    std::string why;  // "" when read or missing
  };
  const TCase cases[] = {
      {"list.txt", TUserFileRead::Read, ""},
      {"missing.txt", TUserFileRead::Missing, ""},
      {"dangling.txt", TUserFileRead::Missing, ""},
      {"pipe.txt", TUserFileRead::Refused, " is a named pipe, not a file"},
      {"zero.txt", TUserFileRead::Refused, " is a character device, not a file"},
      {"folder.txt", TUserFileRead::Refused, " is a folder, not a file"},
      {"large.txt", TUserFileRead::Refused, " is 101 bytes, more than the 100 bytes such a file may be"},
  };
  for (const TCase& c : cases) {
    std::string bytes = "left over";
    std::string why;
    EXPECT_EQ(ReadUserFile(PathOf(c.name), bytes, why, 100), c.read) << c.name;
    EXPECT_EQ(why, c.why.empty() ? "" : PathOf(c.name) + c.why) << c.name;
    EXPECT_EQ(bytes, c.read == TUserFileRead::Read ? "&amp; 38\n" : "") << c.name;
  }
}

}  // namespace
}  // namespace qm::platform
