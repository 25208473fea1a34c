// The RK form of a number: 32 bits that hold either a signed 30-bit integer
// or the top 30 bits of a double, optionally to be divided by 100.
//   bit 0  the number was multiplied by 100
//   bit 1  bits 2-31 are a signed integer; clear: the high bits of a double
#pragma once

#include <cstdint>

namespace qm::gridxls {

// Whether x has an RK form, and that form in Rk. A form is only taken when
// it decodes to exactly x again, so that storing a number as RK never
// changes it; negative zero is taken as zero.
bool EncodeRK(double x, uint32_t& Rk);
double DecodeRK(uint32_t Rk);

}  // namespace qm::gridxls
