// Controller requests through the installed link.
#include "platform/services/controller_link.h"

#include "platform/rt/globals.h"
#include "platform/services/message_numbers.h"
#include "platform/services/settings_editor.h"
#include "platform/services/transcript.h"

namespace qm::platform {

std::intptr_t global_own_HWnd = 0;

namespace {

// No controller program runs beside this one (the shared settings' shell
// window is always 0 here), so there is nobody to post to.
class THeadlessControllerLink : public TControllerLink {
 public:
  std::intptr_t ControllerWindow() override { return 0; }
  bool Post(std::intptr_t, uint32_t, uintptr_t, intptr_t) override { return false; }
};

std::unique_ptr<TControllerLink>& InstalledLink() {
  static std::unique_ptr<TControllerLink> link = std::make_unique<THeadlessControllerLink>();
  return link;
}

}  // namespace

std::unique_ptr<TControllerLink> SetControllerLink(std::unique_ptr<TControllerLink> link) {
  if (!link) link = std::make_unique<THeadlessControllerLink>();
  InstalledLink().swap(link);
  return link;
}

namespace {

// The controller's window when a request may go to it: 0 when there is no
// controller, no own window, or the controller is this window.
std::intptr_t RequestTarget(TControllerLink& link) {
  const std::intptr_t controller = link.ControllerWindow();
  if (controller == 0 || global_own_HWnd == 0 || controller == global_own_HWnd) return 0;
  return controller;
}

bool Announce(TControllerLink& link, std::intptr_t controller) {
  return link.Post(controller, QM_ANNOUNCE, static_cast<uintptr_t>(current_tool_var), global_own_HWnd);
}

bool PostWithAnnouncement(uint32_t message, int32_t code, intptr_t lparam) {
  TControllerLink& link = *InstalledLink();
  const std::intptr_t controller = RequestTarget(link);
  return controller != 0 && Announce(link, controller) &&
         link.Post(controller, message, ControllerRequestWParam(code), lparam);
}

}  // namespace

uintptr_t ControllerRequestWParam(int32_t code) {
  const auto tool = static_cast<uintptr_t>(current_tool_var);
  return ((tool & 0xFF) << 16) | (static_cast<uint32_t>(code) & 0xFFFF);
}

bool PostRequestToController(int32_t code) {
  // A settings page the missing controller cannot show is the settings
  // file, opened in the editor; the request itself still fails.
  if (InstalledLink()->ControllerWindow() == 0) EditSettingsOfRequest(code);
  return PostWithAnnouncement(QM_CONTROLLER_REQUEST, code, global_own_HWnd);
}

std::string SettingsFileOpenedInsteadOf(int32_t code) {
  if (InstalledLink()->ControllerWindow() != 0 || !ScreenAvailable()) return {};
  return SettingsFileOfRequest(code);
}

bool PostValueRequestToController(int32_t code, intptr_t value) {
  return PostWithAnnouncement(QM_CONTROLLER_VALUE, code, value);
}

bool ControllerCanBeAsked() { return RequestTarget(*InstalledLink()) != 0; }

bool AnnounceToController() {
  TControllerLink& link = *InstalledLink();
  const std::intptr_t controller = link.ControllerWindow();
  return controller != 0 && Announce(link, controller);
}

bool PostToOwnWindow(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return global_own_HWnd != 0 && InstalledLink()->Post(global_own_HWnd, message, wparam, lparam);
}

}  // namespace qm::platform
