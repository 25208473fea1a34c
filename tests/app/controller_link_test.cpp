// Requests to the controller as this program posts them: the tool number
// and the code packed into WParam, the announcement first, and nothing at
// all when the controller is unknown or is this program's own window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/suite_link.h"
#include "platform/rt/globals.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/window/application.h"

namespace qm::app {
namespace {

using namespace qm::platform;
using ::testing::ElementsAre;

struct TPost {
  std::intptr_t window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
  bool operator==(const TPost&) const = default;
};

class TRecordingLink final : public TControllerLink {
 public:
  TRecordingLink(std::intptr_t controller, std::vector<TPost>& posts) : fController(controller), fPosts(posts) {}
  std::intptr_t ControllerWindow() override { return fController; }
  bool Post(std::intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    fPosts.push_back({window, message, wparam, lparam});
    return true;
  }

 private:
  std::intptr_t fController;
  std::vector<TPost>& fPosts;
};

class ControllerLink : public ::testing::Test {
 protected:
  void TearDown() override {
    SetControllerLink(nullptr);
    global_own_HWnd = 0;
    current_tool_var = tool_type::KeyWordsTool;
  }
  void Link(std::intptr_t controller) { SetControllerLink(std::make_unique<TRecordingLink>(controller, fPosts)); }
  std::vector<TPost> fPosts;
};

TEST_F(ControllerLink, PacksTheToolNumberAboveTheCode) {
  Link(900);
  global_own_HWnd = 77;
  EXPECT_EQ(ControllerRequestWParam(50), 0x00020032u);
  EXPECT_TRUE(PostRequestToController(50));
  EXPECT_TRUE(PostValueRequestToController(1230, 4));
  EXPECT_THAT(fPosts, ElementsAre(TPost{900, 0x4E4, 2, 77}, TPost{900, 0x401, 0x00020032, 77},
                                  TPost{900, 0x4E4, 2, 77}, TPost{900, 0x402, 0x000204CE, 4}));
}

TEST_F(ControllerLink, KeepsOnlyTheLowBitsOfToolAndCode) {
  current_tool_var = static_cast<tool_type>(0x1FF & 0xFF);
  EXPECT_EQ(ControllerRequestWParam(0x12345), 0x00FF2345u);
}

TEST_F(ControllerLink, PostsNothingWithoutAControllerOrToItself) {
  struct TCase {
    const char* what;
    std::intptr_t controller, own;
  };
  const TCase cases[] = {{"no controller", 0, 77}, {"no own window", 900, 0}, {"the controller is this window", 77, 77}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Link(c.controller);
    global_own_HWnd = c.own;
    EXPECT_FALSE(PostRequestToController(50));
    EXPECT_FALSE(PostValueRequestToController(1230, 1));
  }
  EXPECT_TRUE(fPosts.empty());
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
  RegisterToolWindow();
  EXPECT_EQ(GetActiveMainToolWindow(2), 4242);
  EXPECT_EQ(GetToolsOpen(2), 1);
  UnregisterToolWindow();
  EXPECT_EQ(global_own_HWnd, 0);
  EXPECT_EQ(GetActiveMainToolWindow(2), 0);
  EXPECT_EQ(GetToolsOpen(2), 0);
}

}  // namespace
}  // namespace qm::app
