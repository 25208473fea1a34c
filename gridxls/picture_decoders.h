// Reading picture files far enough to know they are whole: PNG and JPEG
// pictures are decoded row by row, bitmaps and metafiles have their
// headers and the extent of their data checked. Each gives the picture's
// size in pixels (0 x 0 for a metafile that does not state one) and raises
// the engine's exception with a message naming the kind and the fault when
// the data are not a picture of that kind. PNG, JPEG and bitmap pictures
// can also be decoded to their pixels, for drawing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ui/bitmap.h"

namespace qm::gridxls {

// The first word of a placeable metafile's header, little-endian.
inline constexpr uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;
// The file header a bitmap file carries before its DIB.
inline constexpr std::size_t kBmpFileHeaderSize = 14;

struct TPictureSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

TPictureSize PngPictureSize(std::span<const uint8_t> Data);
TPictureSize JpegPictureSize(std::span<const uint8_t> Data);
// A device-independent bitmap as a workbook stores it: the information
// header, the colour table and the pixels, without a file header.
TPictureSize DibPictureSize(std::span<const uint8_t> Data);
// A bitmap file: the 14-byte file header ("BM"), then a device-independent
// bitmap. The header's size and offset fields are not relied on.
TPictureSize BmpPictureSize(std::span<const uint8_t> Data);
// A Windows metafile, with or without the 22-byte placeable header.
TPictureSize WmfPictureSize(std::span<const uint8_t> Data);
TPictureSize EmfPictureSize(std::span<const uint8_t> Data);

// The pixels of a picture, for drawing it, with the same checks; a
// transparent part of a PNG picture shows white. A bitmap with compressed
// pixels cannot be drawn, nor a picture of more than 2^26 pixels.
platform::TBitmap PngPixels(std::span<const uint8_t> Data);
platform::TBitmap JpegPixels(std::span<const uint8_t> Data);
platform::TBitmap DibPixels(std::span<const uint8_t> Data);

}  // namespace qm::gridxls
