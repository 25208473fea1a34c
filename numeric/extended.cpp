// Conversion between doubles and the 80-bit extended form, by bit packing so
// that it does not depend on the compiler's long double.
#include "numeric/extended.h"

#include <bit>
#include <cmath>
#include <limits>

namespace qm::numeric {

namespace {

constexpr int kExtendedBias = 16383;
constexpr uint16_t kExtendedMaxExponent = 0x7FFF;

}  // namespace

TExtendedBytes DoubleToExtended(double Value) {
  uint16_t signAndExponent = std::signbit(Value) ? 0x8000 : 0;
  uint64_t significand = 0;
  if (std::isnan(Value)) {
    signAndExponent |= kExtendedMaxExponent;
    significand = 0xC000000000000000ull;
  } else if (std::isinf(Value)) {
    signAndExponent |= kExtendedMaxExponent;
    significand = 0x8000000000000000ull;
  } else if (Value != 0.0) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(Value), &exponent);  // [0.5, 1)
    // 2^64 * fraction has its top bit set and fits the 53 significant bits.
    significand = static_cast<uint64_t>(std::ldexp(fraction, 64));
    signAndExponent |= static_cast<uint16_t>(exponent - 1 + kExtendedBias);
  }
  TExtendedBytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(significand >> (8 * i));
  bytes[8] = static_cast<uint8_t>(signAndExponent & 0xFF);
  bytes[9] = static_cast<uint8_t>(signAndExponent >> 8);
  return bytes;
}

double ExtendedToDouble(const TExtendedBytes& Bytes) {
  uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= static_cast<uint64_t>(Bytes[i]) << (8 * i);
  const uint16_t signAndExponent = static_cast<uint16_t>(Bytes[8] | (Bytes[9] << 8));
  const bool negative = (signAndExponent & 0x8000) != 0;
  const int exponent = signAndExponent & kExtendedMaxExponent;
  double magnitude;
  if (exponent == kExtendedMaxExponent) {
    const bool isInfinity = (significand << 1) == 0;
    magnitude = isInfinity ? std::numeric_limits<double>::infinity()
                           : std::numeric_limits<double>::quiet_NaN();
  } else {
    // A zero exponent holds subnormals, scaled as if the exponent were 1.
    const int unbiased = (exponent == 0 ? 1 : exponent) - kExtendedBias;
    // Split the scaling so that no intermediate leaves the double range early.
    magnitude = std::ldexp(std::ldexp(static_cast<double>(significand), -63), unbiased);
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace qm::numeric
