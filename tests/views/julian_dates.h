// Dates as the grids hold them: Julian day numbers with the library's offset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/rt/datetime.h"

namespace qm::views::testing {

inline double JulianOf(int32_t year, int32_t month, int32_t day) {
  platform::TDateTime value = 0;
  EXPECT_TRUE(platform::TryEncodeDateTime({.year = year, .month = month, .day = day}, value));
  return platform::DateTimeToJulianAddingConst(value);
}

}  // namespace qm::views::testing
