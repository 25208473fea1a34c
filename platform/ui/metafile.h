// TMetafile: a recording of drawing operations with a fixed extent, which
// can be played back at any size onto another canvas and written as SVG.
// Recordings are what the program copies and prints, so that the output
// stays sharp at the printer's resolution.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/stream.h"
#include "platform/ui/cairo_picture.h"

namespace qm::platform {

class TMetafile final : public TCairoPicture {
public:
  // An empty recording of width x height screen pixels; EDrawingError when
  // it cannot be made.
  TMetafile(int32_t width, int32_t height);

  // False when the file could not be written; an older file stays.
  bool SaveToSvg(const std::string& path) const;
  // False when the SVG could not be drawn or written whole.
  bool WriteSvg(TStream& stream) const;
};

}  // namespace qm::platform
