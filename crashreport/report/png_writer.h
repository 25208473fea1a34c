// The PNG writer of the screenshot: an 8-bit indexed picture written as
//   signature, "IHDR" (width, height, depth 8, colour type 3, no interlace),
//   "PLTE" (always 256 entries), one or more "IDAT" chunks of at most
//   kIdatChunkSize bytes holding the zlib stream of the rows, "IEND".
// Numbers are big-endian; each chunk is its length, its type, its data and
// the CRC-32 of type and data. Each row is the filter byte 0 followed by one
// palette index per pixel, rows from the top of the picture down.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "crashreport/report/png_image.h"
#include "platform/rt/stream.h"

namespace qm::crashreport {

// The size of the compressor's output buffer, and so of every IDAT chunk
// but the last.
inline constexpr uint32_t kIdatChunkSize = 0x3FFFF;

// A picture that cannot be encoded, or a stream that refuses its bytes.
class EPngError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Writes the picture at the stream's position. Throws EPngError when the
// picture is empty or inconsistent, when compression fails or when the
// stream takes fewer bytes than written.
void WritePng(platform::TStream& stream, const TIndexedImage& image);

}  // namespace qm::crashreport
