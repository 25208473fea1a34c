// Keys between GDK and the window layer: a key event's virtual key code
// and shift state, and a menu shortcut as the accelerator a menu item shows.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "platform/window/keys.h"

namespace qm::platform::gtk {

// 0 for a key the layer has no code for.
uint16_t VirtualKeyOf(guint keyval);
TShiftState ShiftStateOf(guint modifiers);
// False when the shortcut's key has no GDK counterpart.
bool AcceleratorOf(TShortCut shortcut, guint& keyval, GdkModifierType& modifiers);

}  // namespace qm::platform::gtk
