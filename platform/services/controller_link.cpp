// Controller requests through the installed link.
#include "platform/services/controller_link.h"

#include "platform/rt/globals.h"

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

bool PostRequestToController(int32_t code) {
  TControllerLink& link = *InstalledLink();
  const std::intptr_t controller = link.ControllerWindow();
  if (controller == 0 || global_own_HWnd == 0 || controller == global_own_HWnd) return false;
  const auto tool = static_cast<uintptr_t>(current_tool_var);
  const uintptr_t request = ((tool << 16) & 0xFFFFFF) | (static_cast<uint32_t>(code) & 0xFFFF);
  return link.Post(controller, kToolAnnouncementMessage, tool, global_own_HWnd) &&
         link.Post(controller, kControllerRequestMessage, request, global_own_HWnd);
}

bool PostToOwnWindow(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return global_own_HWnd != 0 && InstalledLink()->Post(global_own_HWnd, message, wparam, lparam);
}

}  // namespace qm::platform
