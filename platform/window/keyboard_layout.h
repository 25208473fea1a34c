// Switching the desktop's keyboard to the layout the settings name. A
// screen that can do it installs a switcher; without one (no screen, or a
// desktop that keeps the choice to itself) the answer is that it cannot
// be done.
#pragma once

#include <functional>
#include <string>

namespace qm::platform {

enum class TLayoutSwitch {
  Switched,
  NotConfigured,  // the desktop has no such layout among its own
  NotPossible,    // the desktop lets no program choose
};

using TKeyboardLayoutSwitcher = std::function<TLayoutSwitch(const std::string& layout)>;

// Installs the switcher (an empty one: none) and returns the previous one.
TKeyboardLayoutSwitcher SetKeyboardLayoutSwitcher(TKeyboardLayoutSwitcher switcher);
TLayoutSwitch SwitchKeyboardLayout(const std::string& layout);

}  // namespace qm::platform
