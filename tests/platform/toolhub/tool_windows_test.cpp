// The tool windows the shared library keeps, and the last-file settings.
#include <gtest/gtest.h>

#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"

namespace qm::platform {
namespace {

TEST(ToolWindows, RegisteredWindowsAreCountedAndForgotten) {
  ForgetToolWindows();
  SetupToolhubSharing(2);
  EXPECT_EQ(SharingTool(), 2);
  SetNewWnd(2, 10);
  SetNewWnd(2, 10);
  SetNewWnd(2, 11);
  SetNewWnd(2, 0);
  SetActiveMainToolWindow(2, 11);
  SetActiveChildToolWindow(2, 12);
  EXPECT_EQ(GetToolsOpen(2), 2);
  EXPECT_EQ(GetToolsOpen(1), 0);
  EXPECT_EQ(GetActiveMainToolWindow(2), 11);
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
