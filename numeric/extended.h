// The 10-byte 80-bit extended real of the binary element streams: sign and a
// 15-bit exponent (bias 16383) in the top two bytes, a 64-bit significand
// with an explicit integer bit below them, all little-endian.
#pragma once

#include <array>
#include <cstdint>

namespace qm::numeric {

using TExtendedBytes = std::array<uint8_t, 10>;

// Exact for every double, including subnormals, infinities and NaN.
TExtendedBytes DoubleToExtended(double Value);
// Rounds to the nearest double; values beyond the double range become
// infinite or zero.
double ExtendedToDouble(const TExtendedBytes& Bytes);

}  // namespace qm::numeric
