// Colours of kept tags: the default pair every new keep tag starts with and
// the colour names a user tag file may give. Colours are 0x00BBGGRR values.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::textinput {

inline constexpr int32_t kDefaultTagForeground = 0x00FF0000;  // blue
inline constexpr int32_t kDefaultTagBackground = 0x00FFFFFF;  // white

// Sets colour from an upper-case name such as "RED" or "LIGHTGRAY"; an
// unknown name leaves colour as it was and gives false.
bool TrySetColourFromName(std::u16string_view name, int32_t& colour);

}  // namespace qm::textinput
