// The tests' PNG reader.
#include "png_test_decoder.h"

#include <zlib.h>

namespace qm::crashreport::testing {
namespace {

// Walks a PNG's chunks and inflates the joined IDAT data into rows. Damage is reported through the
// result and not judged here: both checksums are stored for the test to compare, and a bad
// signature returns early with the defaults.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

TDecodedPng DecodePng(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  TDecodedPng png;
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin()))
    return png;
  png.signatureOk = true;
  std::size_t at = 8;
  std::vector<uint8_t> compressed;
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian32(&bytes[at]);
    // The loop condition guarantees at + 12 fits, so the subtraction cannot wrap; a length running
    // past the end stops the walk.
    if (length > bytes.size() - at - 12)
      break;
    TPngChunk chunk;
    chunk.type.assign(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    chunk.data.assign(bytes.begin() + long(at + 8), bytes.begin() + long(at + 8 + length));
    chunk.storedCrc = BigEndian32(&bytes[at + 8 + length]);
    // The checksum covers the type and the data but not the length field, hence length + 4 from at
    // + 4.
    chunk.computedCrc = uint32_t(crc32(0, &bytes[at + 4], uInt(length + 4)));
    if (chunk.type == "IHDR" && length == 13) {
      png.width = BigEndian32(chunk.data.data());
      png.height = BigEndian32(chunk.data.data() + 4);
    }
    if (chunk.type == "IDAT")
      compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
    png.chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  // One filter byte precedes each row of one-byte indices.
  uLongf size = uLongf(png.height) * (png.width + 1);
  png.rows.resize(size);
  png.inflated = uncompress(png.rows.data(), &size, compressed.data(), uLong(compressed.size())) == Z_OK &&
                 size == png.rows.size();
  return png;
}

}  // namespace qm::crashreport::testing
