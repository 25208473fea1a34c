// The tool windows the shared library keeps, and the last-file settings.
#include <gtest/gtest.h>

#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"

namespace qm::platform {
namespace {

// The functions under test take no object, so the windows and settings they work on are state
// shared by the whole process. Each test therefore first puts that state in a known condition,
// with ForgetToolWindows for the window lists or UseSettingsInMemory for the settings. Windows and
// most settings are then set for one tool number and read back for it and for another, to show
// that tools don't affect each other.
TEST(ToolWindows, RegisteredWindowsAreCountedAndForgotten) {
  ForgetToolWindows();
  SetupToolhubSharing(2);
  EXPECT_EQ(SharingTool(), 2);
  SetNewWnd(2, 10);
  SetNewWnd(2, 10);
  SetNewWnd(2, 11);
  // Neither the repeated 10 nor the zero handle adds to the count: 10, 10, 11 and 0 leave two
  // windows open.
  SetNewWnd(2, 0);
  SetActiveMainToolWindow(2, 11);
  SetActiveChildToolWindow(2, 12);
  EXPECT_EQ(GetToolsOpen(2), 2);
  EXPECT_EQ(GetToolsOpen(1), 0);
  EXPECT_EQ(GetActiveMainToolWindow(2), 11);
  // Removing 11 also clears the active main window, because that was 11. The active child, 12, was
  // never registered and stays as it was.
  UnSetWnd(2, 11);
  EXPECT_EQ(GetToolsOpen(2), 1);
  EXPECT_EQ(GetActiveMainToolWindow(2), 0) << "the active window went";
  EXPECT_EQ(GetActiveChildToolWindow(2), 12);
  ForgetToolWindows();
  EXPECT_EQ(GetToolsOpen(2), 0);
}

TEST(ToolWindows, NoControllerIsEverReadyHere) { EXPECT_FALSE(GetQShellInitialised()); }

TEST(LastFile, IsKeptPerToolAndReopenedOnlyWhenAsked) {
  UseSettingsInMemory();
  EXPECT_FALSE(GetRetrieveLastFile());
  EXPECT_EQ(GetLastFileName(2), "");
  SetLastFileName(2, "/data/a.qkw");
  SetRetrieveLastFile(true);
  EXPECT_EQ(GetLastFileName(2), "/data/a.qkw");
  EXPECT_EQ(GetLastFileName(0), "");
  EXPECT_TRUE(GetRetrieveLastFile());
  SetAllDefaults();
  EXPECT_FALSE(GetRetrieveLastFile());
  EXPECT_EQ(GetLastFileName(2), "");
}

}  // namespace
}  // namespace qm::platform

namespace qm::platform {
namespace {

TEST(ListWindowSettings, MenusShortcutsAndPopupTags) {
  UseSettingsInMemory();
  SetMenuItemChecked(176, true);
  SetMenuShortcut(12, 0, 0x4053);
  SetPopupMenuTagInUse(30, true);
  const auto checked = GetAllMenuCheckStates();
  EXPECT_TRUE(checked[176]);
  EXPECT_FALSE(checked[177]);
  EXPECT_EQ(GetMenuShortcut(12, 0), 0x4053);
  EXPECT_EQ(GetMenuCurrentShortcuts()[12], 0x4053);
  EXPECT_EQ(GetMenuCurrentShortcuts()[13], 0);
  EXPECT_TRUE(GetPopupMenuTagInUse(30));
  ClearPopupMenuTagsInUse();
  EXPECT_FALSE(GetPopupMenuTagInUse(30));
}

TEST(ListWindowSettings, DefaultsTheWindowsRelyOn) {
  UseSettingsInMemory();
  EXPECT_EQ(GetToolExtension(2), ".qkw");
  EXPECT_EQ(GetToolExtension(0), ".qwl");
  EXPECT_EQ(GetToolExtension(7), "");
  EXPECT_EQ(GetKWDBExtension(), ".kdb");
  EXPECT_EQ(GetChosenTextFiles(2).count, 0);
  SetChosenTextFiles(2, {"", 5});
  // A count without a path is dropped as a whole, so the 5 given here reads back as 0.
  EXPECT_EQ(GetChosenTextFiles(2).count, 0) << "no file, no texts";
  SetChosenTextFiles(2, {"/data/chosen.txt", 5});
  EXPECT_EQ(GetChosenTextFiles(2).path, "/data/chosen.txt");
  EXPECT_EQ(GetChosenTextFiles(2).count, 5);
  EXPECT_EQ(GetChosenTextFiles(1).count, 0);
  EXPECT_EQ(GetGvOfficeStyleNum(), 1);
  EXPECT_TRUE(GetAskWhetherToSaveModifiedData());
  EXPECT_EQ(GetNamesOfFavouriteLanguages(), u"English");
  EXPECT_EQ(GetDefaultMonitor(0), 0);
  EXPECT_EQ(GetHelpfilename(), "");
}

}  // namespace
}  // namespace qm::platform
