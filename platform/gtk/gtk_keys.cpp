// Key codes both ways.
#include "platform/gtk/gtk_keys.h"

#include <iterator>

namespace qm::platform::gtk {

namespace {

// Translates keys between GDK key values and the layer's virtual key codes, and modifier masks
// into shift flags. Letters, digits and function keys are computed by offset from the start of
// their range; other keys go through one table, searched from the front in either direction.
// Several key values share a code there, so the first row for a code decides which key a shortcut
// shows: Return, not KP_Enter.
struct TKeyPair {
  guint keyval;
  uint16_t vk;
};

// Keys whose codes are not letters, digits or function keys.
constexpr TKeyPair kNamedKeys[] = {
    {GDK_KEY_BackSpace, VK_BACK}, {GDK_KEY_Tab, VK_TAB},         {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},  {GDK_KEY_KP_Enter, VK_RETURN}, {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},    {GDK_KEY_Page_Up, VK_PRIOR},   {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_End, VK_END},        {GDK_KEY_Home, VK_HOME},       {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},          {GDK_KEY_Right, VK_RIGHT},     {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Insert, VK_INSERT},  {GDK_KEY_Delete, VK_DELETE},   {GDK_KEY_KP_Delete, VK_DELETE},
};

constexpr int kFunctionKeys = 12;

}  // namespace

uint16_t VirtualKeyOf(guint keyval) {
  // Folding case gives 'c' and 'C' the same code, 'A' + 2; Shift is reported separately by
  // ShiftStateOf.
  const guint upper = gdk_keyval_to_upper(keyval);
  if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z) return static_cast<uint16_t>('A' + (upper - GDK_KEY_A));
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<uint16_t>('0' + (keyval - GDK_KEY_0));
  if (keyval >= GDK_KEY_F1 && keyval < GDK_KEY_F1 + kFunctionKeys) return static_cast<uint16_t>(VK_F1 + (keyval - GDK_KEY_F1));
  for (const TKeyPair& pair : kNamedKeys)
    if (pair.keyval == keyval) return pair.vk;
  return 0;
}

TShiftState ShiftStateOf(guint modifiers) {
  TShiftState shift = 0;
  if (modifiers & GDK_SHIFT_MASK) shift |= ssShift;
  if (modifiers & GDK_CONTROL_MASK) shift |= ssCtrl;
  if (modifiers & GDK_MOD1_MASK) shift |= ssAlt;
  return shift;
}

bool AcceleratorOf(TShortCut shortcut, guint& keyval, GdkModifierType& modifiers) {
  // The low byte is the key; the modifier flags are tested on the whole value below.
  const uint16_t vk = shortcut & 0xFF;
  keyval = 0;
  if (vk >= 'A' && vk <= 'Z') keyval = GDK_KEY_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') keyval = GDK_KEY_0 + (vk - '0');
  if (vk >= VK_F1 && vk < VK_F1 + kFunctionKeys) keyval = GDK_KEY_F1 + (vk - VK_F1);
  // A key found by range skips the table, and the first match ends the search.
  for (auto it = std::begin(kNamedKeys); keyval == 0 && it != std::end(kNamedKeys); ++it)
    if (it->vk == vk) keyval = it->keyval;
  int mods = 0;
  if (shortcut & scShift) mods |= GDK_SHIFT_MASK;
  if (shortcut & scCtrl) mods |= GDK_CONTROL_MASK;
  if (shortcut & scAlt) mods |= GDK_MOD1_MASK;
  modifiers = static_cast<GdkModifierType>(mods);
  return keyval != 0;
}

}  // namespace qm::platform::gtk
