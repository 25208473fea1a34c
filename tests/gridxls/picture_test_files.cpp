// Metafiles and bitmaps built byte by byte for the picture tests.
#include "picture_test_files.h"

namespace qm::gridxls::test {

namespace {

void Put16(std::vector<uint8_t>& Out, uint32_t Value) {
  Out.push_back(static_cast<uint8_t>(Value));
  Out.push_back(static_cast<uint8_t>(Value >> 8));
}

// Low half first, so 0x464D4520 is stored as 20 45 4D 46, a space and "EMF".
void Put32(std::vector<uint8_t>& Out, uint32_t Value) {
  Put16(Out, Value & 0xFFFF);
  Put16(Out, Value >> 16);
}

}  // namespace

std::vector<uint8_t> WmfFile(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom, uint16_t PerInch) {
  std::vector<uint8_t> out;
  // The placeable header is optional: with PerInch 0 it is left out and the four bounds go unused.
  if (PerInch != 0) {
    const uint16_t words[] = {0xCDD7, 0x9AC6, 0, static_cast<uint16_t>(Left), static_cast<uint16_t>(Top),
                              static_cast<uint16_t>(Right), static_cast<uint16_t>(Bottom), PerInch, 0, 0};
    // The checksum is the exclusive or of the ten words before it.
    uint16_t checksum = 0;
    for (uint16_t w : words) {
      Put16(out, w);
      checksum ^= w;
    }
    Put16(out, checksum);
  }
  // The header (9 words) and the end-of-file record (3 words).
  Put16(out, 1);
  Put16(out, 9);
  Put16(out, 0x0300);
  // Sizes count 16-bit words, not bytes: 9 for the header and 3 for the end record make 12.
  Put32(out, 12);
  Put16(out, 0);
  Put32(out, 3);
  Put16(out, 0);
  Put32(out, 3);
  Put16(out, 0);
  return out;
}

std::vector<uint8_t> EmfFile(int32_t Width, int32_t Height) {
  std::vector<uint8_t> out;
  Put32(out, 1);
  Put32(out, 88);
  // Bounds are inclusive pixels, the frame below hundredths of a millimetre: width 10 gives 0 to 9
  // and 260.
  for (int32_t v : {0, 0, Width - 1, Height - 1}) Put32(out, static_cast<uint32_t>(v));
  for (int32_t v : {0, 0, Width * 26, Height * 26}) Put32(out, static_cast<uint32_t>(v));
  Put32(out, 0x464D4520);
  Put32(out, 0x10000);
  // The whole file in bytes, 88 for the header and 20 for the end record, followed by the count of
  // records.
  Put32(out, 108);
  Put32(out, 2);
  Put16(out, 1);
  Put16(out, 0);
  for (uint32_t v : {0u, 0u, 0u, 1024u, 768u, 320u, 240u}) Put32(out, v);
  // EMR_EOF.
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(out, v);
  return out;
}

std::vector<uint8_t> Dib24(int32_t Width, int32_t Height) {
  // Rows are padded to four bytes: width 3 needs 9 and takes 12.
  const uint32_t rowBytes = (static_cast<uint32_t>(Width) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out;
  for (uint32_t v : {40u, static_cast<uint32_t>(Width), static_cast<uint32_t>(Height)}) Put32(out, v);
  Put16(out, 1);
  Put16(out, 24);
  for (uint32_t v : {0u, rowBytes * static_cast<uint32_t>(Height), 2834u, 2834u, 0u, 0u}) Put32(out, v);
  // The pattern fills padding too and wraps at a byte, so index 37 gives 259 - 256 = 3.
  for (uint32_t i = 0; i < rowBytes * static_cast<uint32_t>(Height); ++i) out.push_back(static_cast<uint8_t>(i * 7));
  return out;
}

}  // namespace qm::gridxls::test
