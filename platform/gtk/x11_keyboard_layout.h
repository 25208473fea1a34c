// The keyboard-layout switcher of an X11 desktop: the XKB group of the
// named layout is locked, when the layout is one of the desktop's groups.
#pragma once

#include <string>

#include "platform/window/keyboard_layout.h"

namespace qm::platform::gtk {

// The layout is named as the desktop's configuration names it ("de") or
// by its group's name ("German"), in any letter case. Not possible on
// another kind of display (Wayland) or without the XKB extension.
TLayoutSwitch SwitchX11KeyboardLayout(const std::string& layout);

}  // namespace qm::platform::gtk
