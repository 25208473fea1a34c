// Messages to the suite's controller program and to this tool's own main
// window. The window layer installs a link that really posts; the default
// link knows of no controller and posts nothing, so requests report
// failure, as they must when no controller runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qm::platform {

// This tool's main window, 0 while there is none.
extern std::intptr_t global_own_HWnd;

class TControllerLink {
 public:
  virtual ~TControllerLink() = default;
  // The controller's main window, 0 when none runs.
  virtual std::intptr_t ControllerWindow() = 0;
  // Queues the message for the window; true when it was queued.
  virtual bool Post(std::intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) = 0;
};

// Installs a link (nullptr restores the default) and returns the previous.
std::unique_ptr<TControllerLink> SetControllerLink(std::unique_ptr<TControllerLink> link);

// Posts the announcement and then the request with code to the controller.
// False, with nothing posted, when there is no controller, no own window,
// or the two are the same window; false too when a post is refused. With
// no controller, a settings-page request opens the page's settings file in
// the editor instead (settings_editor.h).
bool PostRequestToController(int32_t code);
// The same guards and announcement; then the code with a value.
bool PostValueRequestToController(int32_t code, intptr_t value);
// The settings file that a request with code opens in the editor on the
// screen in place of the missing controller; empty when a controller runs,
// the code shows no settings page, or there is no screen to edit on.
std::string SettingsFileOpenedInsteadOf(int32_t code);
// Whether a request would go anywhere: a controller runs and is not this
// window, and this program has a window of its own.
bool ControllerCanBeAsked();
// Posts the announcement alone (this tool's number, its window); false when
// there is no controller or the post is refused.
bool AnnounceToController();
// The WParam of a request: the tool number's low 8 bits in bits 16-23 and
// the code's low 16 bits in bits 0-15.
uintptr_t ControllerRequestWParam(int32_t code);

// Posts to the own main window; false when there is none or it is refused.
bool PostToOwnWindow(uint32_t message, uintptr_t wparam, intptr_t lparam);

}  // namespace qm::platform
