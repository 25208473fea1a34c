// The pixels of a picture of a form, for tests of what controls paint.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/window/form.h"

namespace qm::platform::testing {

inline TBitmap PixelsOf(TForm& form) {
  const std::unique_ptr<TImage> picture = form.PaintToImage();
  TBitmap bitmap;
  EXPECT_TRUE(CopyCanvasRectToBitmap(picture->Canvas(), 0, 0, form.Width(), form.Height(), bitmap));
  return bitmap;
}

}  // namespace qm::platform::testing
