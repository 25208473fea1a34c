// Column widths as the columns dialog shows them (inches or centimetres)
// and as the grid keeps them (screen pixels).
#pragma once

#include <cstdint>

namespace qm::views {

enum class TColumnWidthUnits : uint8_t { Inches = 0, Centimetres = 1 };

inline constexpr double inch_to_cm = 2.54;

// The pixels of a shown width: rounded to the nearest, halves to even.
int16_t WidthInPixels(double shown, TColumnWidthUnits units, int32_t pixels_per_inch);

// The shown width of a column pixels wide (a hidden column's negative
// width shows as its size).
double ShownWidth(int32_t pixels, TColumnWidthUnits units, int32_t pixels_per_inch);

// A shown width converted when the user switches units.
double ConvertedWidth(double shown, TColumnWidthUnits from, TColumnWidthUnits to);

}  // namespace qm::views
