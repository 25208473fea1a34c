// Numbers inside formula text: always "." as decimal separator and no
// thousands separator, whatever the user's locale, so that a formula reads
// the same on every machine.
#pragma once

#include <string>
#include <string_view>

namespace qm::gridxls {

// The general form with 15 significant digits ("0.5", "3", "1E+20"); a value
// that 15 digits cannot carry exactly gets the shortest digits that read
// back to it.
std::u16string FormulaFloatToText(double Value);

// Reads digits with an optional "." and an optional exponent ("1E3"); any
// other text raises the conversion error "'<text>' is not a valid floating
// point value".
double FormulaTextToFloat(std::u16string_view Text);

}  // namespace qm::gridxls
