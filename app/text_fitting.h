// Long names shown in a narrow place: a file name cut at its start, where
// the folders are, so that the name itself stays readable.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/graphics.h"

namespace qm::app {

// text when it fits width pixels in font; else "..." followed by the
// longest end of text that fits with it (at least one character).
std::u16string ShortenedToWidth(const std::u16string& text, int32_t width, const platform::TFont& font);

}  // namespace qm::app
