// A bitmap saved as a JPEG picture, the form in which a grid cell's drawn
// pictures go into a workbook.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/bitmap.h"

namespace qm::gridxls {

// The JPEG file of Bitmap at the encoder's default settings (quality 75).
// An empty bitmap, or one the encoder refuses, raises a message saying so.
std::vector<uint8_t> JpegFromBitmap(const platform::TBitmap& Bitmap);

}  // namespace qm::gridxls
