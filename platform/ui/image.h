// TImage: a picture in memory, drawn through its canvas at screen
// resolution and saved as PNG.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/cairo_picture.h"

namespace qm::platform {

class TImage final : public TCairoPicture {
public:
  // A white picture; EDrawingError when one that large cannot be made.
  TImage(int32_t width, int32_t height);

  // False when the file could not be written; an older file stays.
  bool SaveToPng(const std::string& path) const;
};

}  // namespace qm::platform
