// Paths on the program's own drive stored in the "app_drive$" form and
// found again when the drive is mounted elsewhere.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rt/utf.h"
#include "tests/views/settings_folder.h"
#include "views/app_drive.h"

namespace qm::views {
namespace {

using testing::SettingsFolderTest;

class AppDrive : public SettingsFolderTest {};

TEST_F(AppDrive, PathsOnTheProgramsDriveTravelToAnotherMountPoint) {
  const std::filesystem::path old_drive = fFolder / "stick_here";
  const std::filesystem::path new_drive = fFolder / "stick_there";
  std::filesystem::create_directories(old_drive / "texts");
  std::filesystem::create_directories(new_drive / "texts");
  WriteBytes((new_drive / "texts" / "a.txt").string(), {'a'});

  const std::u16string stored =
      CollapseAppDrive(platform::Utf8ToUtf16((old_drive / "texts").string()), old_drive.string());
  EXPECT_EQ(stored, u"app_drive$texts");
  EXPECT_EQ(ExpandAppDrive(stored, false, new_drive.string()), platform::Utf8ToUtf16((new_drive / "texts").string()));
  EXPECT_EQ(ExpandAppDrive(u"app_drive$texts/a.txt", true, new_drive.string()),
            platform::Utf8ToUtf16((new_drive / "texts" / "a.txt").string()));
  // A file gone from a folder still there gives the folder; a folder gone
  // gives nothing.
  EXPECT_EQ(ExpandAppDrive(u"app_drive$texts/gone.txt", true, new_drive.string()),
            platform::Utf8ToUtf16((new_drive / "texts").string() + "/"));
  EXPECT_EQ(ExpandAppDrive(u"app_drive$gone", false, new_drive.string()), u"");
  EXPECT_EQ(ExpandAppDrive(u"", true, new_drive.string()), u"");
}

TEST(AppDrivePaths, OnlyThePrefixItselfIsCollapsed) {
  EXPECT_EQ(CollapseAppDrive(u"/media/stick/a.txt", "/media/stick"), u"app_drive$a.txt");
  EXPECT_EQ(CollapseAppDrive(u"/media/stickier/a.txt", "/media/stick/"), u"/media/stickier/a.txt");
  EXPECT_EQ(CollapseAppDrive(u"/Media/Stick/a.txt", "/media/stick/"), u"/Media/Stick/a.txt");
  const std::string prefix = AppDrivePrefix();
  EXPECT_EQ(prefix.front(), '/');
  EXPECT_EQ(prefix.back(), '/');
}

}  // namespace
}  // namespace qm::views
