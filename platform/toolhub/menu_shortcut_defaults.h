// The shortcuts the suite gives its menu commands before the user changes
// any: one 16-bit shortcut per command number (the key code in the low byte,
// 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt above it; 0 none).
#pragma once

#include <cstdint>

namespace qm::platform {

inline constexpr int32_t kMenuTagCount = 200;

// The default shortcut of the command numbered tag; 0 when it has none or
// tag lies outside 0 .. kMenuTagCount - 1.
uint16_t DefaultMenuShortcut(int32_t tag);

}  // namespace qm::platform
