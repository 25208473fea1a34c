// Conversions between shown widths and pixels.
#include "views/column_widths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::views {

namespace {

// Turns widths between the dialog's inches or centimetres and the grid's pixels, with inches as
// the common step: 2.54 centimetres at 96 pixels per inch is 1 inch, so 96 pixels.
double Inches(double shown, TColumnWidthUnits units) {
  return units == TColumnWidthUnits::Centimetres ? shown / inch_to_cm : shown;
}

}  // namespace

int16_t WidthInPixels(double shown, TColumnWidthUnits units, int32_t pixels_per_inch) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double pixels = std::nearbyint(pixels_per_inch * Inches(shown, units));
  // The clamp comes before the cast because a value outside int16_t can't be converted: 400 inches
  // at 96 pixels per inch would be 38400 and is held at 32767.
  return static_cast<int16_t>(std::clamp(pixels, 0.0, double{std::numeric_limits<int16_t>::max()}));
}

double ShownWidth(int32_t pixels, TColumnWidthUnits units, int32_t pixels_per_inch) {
  if (pixels_per_inch <= 0) return 0;
  const double inches = std::abs(static_cast<double>(pixels) / pixels_per_inch);
  return units == TColumnWidthUnits::Centimetres ? inches * inch_to_cm : inches;
}

double ConvertedWidth(double shown, TColumnWidthUnits from, TColumnWidthUnits to) {
  if (from == to) return shown;
  return to == TColumnWidthUnits::Centimetres ? shown * inch_to_cm : shown / inch_to_cm;
}

}  // namespace qm::views
