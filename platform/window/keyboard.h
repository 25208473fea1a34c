// Keys and mouse buttons as the window layer hands them to controls: the
// virtual-key numbers of the keys the program's windows react to, and the
// shift state that comes with a key or a mouse action.
#pragma once

#include <cstdint>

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
// Digits and letters are their own characters: '0'..'9', 'A'..'Z'.
inline constexpr uint16_t VK_NUMPAD0 = 0x60;

// Keys held down with a key or a mouse action, and the double click.
struct TShiftState {
  bool ssShift = false;
  bool ssAlt = false;
  bool ssCtrl = false;
  bool ssDouble = false;
  bool operator==(const TShiftState&) const = default;
};

inline constexpr TShiftState kNoShift{};
inline constexpr TShiftState kShift{.ssShift = true};
inline constexpr TShiftState kCtrl{.ssCtrl = true};
inline constexpr TShiftState kCtrlShift{.ssShift = true, .ssCtrl = true};

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

}  // namespace qm::platform
