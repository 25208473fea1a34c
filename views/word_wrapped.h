// Breaking a cell's text into the lines that fit its width, at spaces; a
// word wider than the width stands on a line of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

namespace qm::views {

std::vector<std::u16string> WrappedLines(platform::TCanvas& canvas, const std::u16string& text, int32_t width);

}  // namespace qm::views
