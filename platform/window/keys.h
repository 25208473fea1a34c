// Keys as the window layer hands them to forms and controls: virtual key
// codes, the shift state held with them, and shortcuts (a key code with
// shift bits in one 16-bit value, the form menus and the settings keep)
// with their text form ("Ctrl+C", "Shift+Alt+F5").
#pragma once

#include <cstdint>
#include <string>

namespace qm::platform {

inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;  // Page Up
inline constexpr uint16_t VK_NEXT = 0x22;   // Page Down
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_F1 = 0x70;  // F2 .. F12 follow

// Which of Shift, Alt and Ctrl are held (bits that may be combined).
using TShiftState = uint8_t;
inline constexpr TShiftState ssShift = 0x01;
inline constexpr TShiftState ssAlt = 0x02;
inline constexpr TShiftState ssCtrl = 0x04;

// A key code in the low byte with scShift, scCtrl and scAlt above it;
// 0 is no shortcut.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The key a character is typed with on a keyboard, and the shift held
// with it: letters A to Z (Shift for a capital), digits and the space
// bar; no key (0) for any other character, which a control gets as a
// character alone.
struct TTypedKey {
  uint16_t key = 0;
  TShiftState shift = 0;
};
TTypedKey KeyOfCharacter(char16_t c);

TShortCut ShortCut(uint16_t key, TShiftState shift);
// Modifiers in the order Shift, Ctrl, Alt, then the key's name: "Ctrl+F2".
// Empty for 0 and for a key without a name.
std::u16string ShortCutToText(TShortCut shortcut);
// The reverse, ignoring case and spaces around the parts; 0 when the text
// is not a shortcut.
TShortCut TextToShortCut(const std::u16string& text);

}  // namespace qm::platform
