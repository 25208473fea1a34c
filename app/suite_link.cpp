// The main window's registration and the window-layer controller link.
#include "app/suite_link.h"

#include <memory>
#include <string>

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/tool_programs.h"
#include "platform/services/bug_report.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"

namespace qm::app {

namespace {

// Ties this program's main window and its controller requests to the shared window tables.
// Registering and unregistering both read current_tool_var and global_own_HWnd, so the handle must
// be set before RegisterToolWindow and still be there when UnregisterToolWindow runs. Requests to
// the controller pass through the installed link, which looks up the controller's window each time
// it is asked for it.
class TWindowControllerLink final : public platform::TControllerLink {
 public:
  std::intptr_t ControllerWindow() override { return platform::GetShellWnd(); }
  bool Post(std::intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    return platform::PostMessageW(window, message, wparam, lparam);
  }
};

int32_t ThisToolNumber() { return static_cast<int32_t>(platform::current_tool_var); }

}  // namespace

void InstallWindowControllerLink() { platform::SetControllerLink(std::make_unique<TWindowControllerLink>()); }

void RegisterToolWindow() {
  platform::SetNewWnd(ThisToolNumber(), platform::global_own_HWnd);
  platform::SetActiveMainToolWindow(ThisToolNumber(), platform::global_own_HWnd);
}

void UnregisterToolWindow() {
  if (platform::keeping_log) {
    const std::string line = "unsetting " + platform::GetShortToolFilename(platform::current_tool_var) +
                             " main window " + std::to_string(platform::global_own_HWnd);
    platform::AddToLogFile(std::string_view(line), true);
  }
  // The list window's units end before the shared ones they use.
  platform::LogUnitQuit("multi_tool_base");
  platform::LogUnitQuit("qumark_minimal");
  // A zero handle means there is no window to withdraw; the quit lines above are logged either
  // way.
  if (platform::global_own_HWnd != 0 && platform::current_tool_var != platform::tool_type::Controller)
    platform::UnSetWnd(ThisToolNumber(), platform::global_own_HWnd);
  // Cleared only now, since the log line and UnSetWnd both need the handle. A second call then
  // finds 0 and skips UnSetWnd.
  platform::global_own_HWnd = 0;
  platform::ClearBugReportStep();
}

uint8_t CurrentTypingMode() {
  constexpr int32_t kTypeInTag = 176;
  constexpr int32_t kSetCategoriesTag = 177;
  // Type-in is tested first, so it wins when both items are checked.
  if (platform::GetMenuItemChecked(kTypeInTag)) return 0;
  return platform::GetMenuItemChecked(kSetCategoriesTag) ? 1 : 2;
}

}  // namespace qm::app
