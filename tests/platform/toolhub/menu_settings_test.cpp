// Menu settings by command number: shortcuts over the suite's defaults, the
// pop-up menu's commands and the help mode, in memory and after a save.
#include <gtest/gtest.h>

#include "platform/toolhub/menu_shortcut_defaults.h"
#include "platform/toolhub/toolhub.h"
#include "tests/platform/rt/temp_folder.h"

namespace qm::platform {
namespace {

constexpr uint16_t kCtrl = 0x4000;

class MenuSettingsTest : public testing::TTempFolderTest {
protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    SetSettingsFolder(fFolder);
  }
  void TearDown() override {
    UseSettingsInMemory();
    TTempFolderTest::TearDown();
  }
};

TEST_F(MenuSettingsTest, ShortcutsStartAtTheDefaultsAndKeepWhatTheUserGave) {
  EXPECT_EQ(GetMenuShortcut(8, 0), kCtrl | 'N');
  EXPECT_EQ(GetMenuShortcut(12, 0), 0);
  EXPECT_EQ(DefaultMenuShortcut(200), 0);
  SetMenuShortcut(8, 0, kCtrl | 'Q');
  SetMenuShortcut(22, 0, 0);  // the user took Copy's shortcut away
  SetMenuShortcut(12, 0, 0x2E);
  ASSERT_TRUE(SaveSettings());
  SetSettingsFolder(fFolder);
  const auto shortcuts = GetMenuCurrentShortcuts();
  EXPECT_EQ(shortcuts[8], kCtrl | 'Q');
  EXPECT_EQ(shortcuts[22], 0);
  EXPECT_EQ(shortcuts[12], 0x2E);
  EXPECT_EQ(shortcuts[3], kCtrl | 'O');
}

TEST_F(MenuSettingsTest, CheckMarksPopupCommandsAndHelpModeSurviveASave) {
  EXPECT_EQ(GetQMHelpAccessMode(), 1);
  // The status bar (80) and main tool bar (81) show until hidden; the
  // ruler (46) is off until set.
  EXPECT_TRUE(GetAllMenuCheckStates()[80]);
  EXPECT_FALSE(GetAllMenuCheckStates()[46]);
  SetMenuItemChecked(80, false);
  SetMenuItemChecked(46, true);
  SetPopupMenuTagInUse(22, true);
  SetPopupMenuTagInUse(11, true);
  SetQMHelpAccessMode(0);
  ASSERT_TRUE(SaveSettings());
  SetSettingsFolder(fFolder);
  EXPECT_FALSE(GetAllMenuCheckStates()[80]);
  EXPECT_TRUE(GetAllMenuCheckStates()[81]);
  EXPECT_TRUE(GetAllMenuCheckStates()[46]);
  EXPECT_TRUE(GetPopupMenuTagInUse(22));
  EXPECT_EQ(GetQMHelpAccessMode(), 0);
  ClearPopupMenuTagsInUse();
  EXPECT_FALSE(GetPopupMenuTagInUse(22));
  EXPECT_FALSE(GetPopupMenuTagInUse(11));
}

}  // namespace
}  // namespace qm::platform
