// The installed keyboard-layout switcher.
#include "platform/window/keyboard_layout.h"

#include <utility>

namespace qm::platform {
namespace {

// Keeps one switcher for the whole program in a function-local static, empty until one is
// installed; requests go to it, and while it is empty they answer NotPossible.
TKeyboardLayoutSwitcher& Installed() {
  static TKeyboardLayoutSwitcher switcher;
  return switcher;
}

}  // namespace

TKeyboardLayoutSwitcher SetKeyboardLayoutSwitcher(TKeyboardLayoutSwitcher switcher) {
  std::swap(Installed(), switcher);
  return switcher;
}

TLayoutSwitch SwitchKeyboardLayout(const std::string& layout) {
  return Installed() ? Installed()(layout) : TLayoutSwitch::NotPossible;
}

}  // namespace qm::platform
