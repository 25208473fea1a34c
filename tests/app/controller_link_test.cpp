// Requests to the controller as this program posts them: the tool number
// and the code packed into WParam, and, through the window layer, nothing
// posted while no controller window is known; the main window registered
// with the shared library and forgotten at shut-down.
#include <gtest/gtest.h>

#include <memory>

#include "app/suite_link.h"
#include "platform/rt/globals.h"
#include "platform/services/bug_report.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"

namespace qm::app {
namespace {

using namespace qm::platform;

class ControllerLink : public ::testing::Test {
 protected:
  void TearDown() override {
    SetControllerLink(nullptr);
    global_own_HWnd = 0;
    current_tool_var = tool_type::KeyWordsTool;
  }
};

TEST_F(ControllerLink, PacksTheToolNumberAboveTheCode) {
  EXPECT_EQ(ControllerRequestWParam(50), 0x00020032u);
  current_tool_var = static_cast<tool_type>(0xFF);
  EXPECT_EQ(ControllerRequestWParam(0x12345), 0x00FF2345u) << "only the low bits of each travel";
}

TEST_F(ControllerLink, TheWindowLinkFindsNoControllerHere) {
  TApplication application;
  InstallWindowControllerLink();
  global_own_HWnd = 77;
  EXPECT_FALSE(PostRequestToController(50));
  EXPECT_FALSE(AnnounceToController());
}

TEST_F(ControllerLink, TheMainWindowIsRegisteredAndForgotten) {
  ForgetToolWindows();
  global_own_HWnd = 4242;
  SetBugReportStep(u"Opening", u"OpenFileAndShow");
  RegisterToolWindow();
  EXPECT_EQ(GetActiveMainToolWindow(2), 4242);
  EXPECT_EQ(GetToolsOpen(2), 1);
  UnregisterToolWindow();
  EXPECT_EQ(global_own_HWnd, 0);
  EXPECT_EQ(GetActiveMainToolWindow(2), 0);
  EXPECT_EQ(GetToolsOpen(2), 0);
  EXPECT_EQ(BugReportStep().caption, u"");
  EXPECT_EQ(BugReportStep().routine, u"");
}

TEST_F(ControllerLink, TheTypingModeFollowsTheCheckedMenuItems) {
  UseSettingsInMemory();
  EXPECT_EQ(CurrentTypingMode(), 2);
  SetMenuItemChecked(177, true);
  EXPECT_EQ(CurrentTypingMode(), 1);
  SetMenuItemChecked(176, true);
  EXPECT_EQ(CurrentTypingMode(), 0);
}

}  // namespace
}  // namespace qm::app
