// The pixels of a whole picture, for tests that check what was drawn.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/image.h"

namespace qm::views::testing {

// Pure colours that drawing tests paint with and look for.
inline constexpr platform::TColor kRed = 0x0000FF;
inline constexpr platform::TColor kBlue = 0xFF0000;

inline platform::TBitmap PixelsOf(platform::TImage& image) {
  platform::TBitmap all;
  EXPECT_TRUE(platform::CopyCanvasRectToBitmap(image.Canvas(), 0, 0, image.Width(), image.Height(), all));
  return all;
}

}  // namespace qm::views::testing
