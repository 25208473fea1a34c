// Numbers as text for the text and XML formats, always with a full stop as
// decimal separator whatever the locale, so that the readers get back what
// the writers wrote.
#pragma once

#include <cstdint>
#include <string>

namespace qm::numeric {

// Fixed-point with Decimals decimals and no padding.
std::string FormatFixed(double Value, int Decimals);
// Scientific form right-aligned in a field of Width characters, with as many
// decimals as the field holds (at least one), e.g. "-1.23456789E+00".
std::string FormatScientific(double Value, int Width);
// The shortest general form with up to 15 significant digits.
std::string FormatGeneral(double Value);
// Value right-aligned in a field of Width characters; wider numbers in full.
std::string FormatInteger(int64_t Value, int Width = 0);

}  // namespace qm::numeric
