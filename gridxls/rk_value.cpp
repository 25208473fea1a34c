// RK encoding and decoding.
#include "gridxls/rk_value.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace qm::gridxls {

namespace {

constexpr uint32_t kDividedBy100 = 0x1;
constexpr uint32_t kInteger = 0x2;
// Leaves room for x * 100 in EncodeRK without overflow.
constexpr double kRange = 1e300;
constexpr double kMinInt30 = -536870912.0;
constexpr double kMaxInt30 = 536870911.0;

uint64_t BitsOf(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double DoubleOf(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// The form of y = x * multiplier before the round-trip check.
bool CandidateForm(double y, uint32_t flag, uint32_t& Rk) {
  // The low 34 bits are the 32 an RK drops and the two its flags take, so they must be zero: 1.0
  // gives 0x3FF00000. 524289 needs one mantissa bit too many and takes the integer form, 524289 *
  // 4 + 2 = 2097158.
  const uint64_t bits = BitsOf(y);
  if ((bits & 0x3FFFFFFFFull) == 0) {
    Rk = static_cast<uint32_t>(bits >> 32) + flag;
    return true;
  }
  if (y == std::floor(y) && y >= kMinInt30 && y <= kMaxInt30) {
    Rk = static_cast<uint32_t>(static_cast<int32_t>(y) * 4) + kInteger + flag;
    return true;
  }
  return false;
}

}  // namespace

double DecodeRK(uint32_t Rk) {
  double value;
  if ((Rk & kInteger) != 0) value = static_cast<double>(static_cast<int32_t>(Rk) >> 2);
  else value = DoubleOf(static_cast<uint64_t>(Rk & ~uint32_t{3}) << 32);
  return (Rk & kDividedBy100) != 0 ? value / 100 : value;
}

bool EncodeRK(double x, uint32_t& Rk) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(x >= -kRange && x <= kRange)) return false;
  if (x == 0) x = 0;  // negative zero
  // The undivided form is tried first. 0.1 has none, but 0.1 * 100 is 10.0, which gives
  // 0x40240001, and 10 / 100 decodes to the same bits as 0.1.
  for (const uint32_t flag : {uint32_t{0}, kDividedBy100}) {
    const double y = flag != 0 ? x * 100 : x;
    uint32_t candidate;
    if (CandidateForm(y, flag, candidate) && BitsOf(DecodeRK(candidate)) == BitsOf(x)) {
      Rk = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace qm::gridxls
