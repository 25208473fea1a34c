// Colours as settings files hold them. Written as a standard colour's
// name ("clRed", "clBtnFace") or as "$" and eight hexadecimal digits;
// read from either form, from the same with a leading "#", from a
// decimal number, or from three decimal numbers "red.green.blue" (each
// taken modulo 256).
#pragma once

#include <string>

#include "platform/ui/graphics.h"

namespace qm::views {

std::u16string ColourToIniText(platform::TColor colour);
// False, with colour untouched, when the text is none of the forms.
bool ColourFromIniText(const std::u16string& text, platform::TColor& colour);

}  // namespace qm::views
