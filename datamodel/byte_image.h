// Little-endian reading and writing of scalars inside a fixed-size byte
// block, for records whose on-disk image is built field by field.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace qm::datamodel {

// Holds a zero-filled block of N bytes and moves scalars in and out of it at byte offsets the
// caller chooses. Signed integers and floats pass through unsigned bit patterns, so two private
// routines settle the byte order for both directions, whatever the machine's own. Access goes
// through at(), so an offset outside the block throws.
template <std::size_t N>
class TByteImage {
public:
  std::array<uint8_t, N> bytes{};

  void PutByte(std::size_t at, uint8_t v) { bytes.at(at) = v; }
  void PutInt16(std::size_t at, int16_t v) { PutUnsigned(at, static_cast<uint16_t>(v), 2); }
  void PutInt32(std::size_t at, int32_t v) { PutUnsigned(at, static_cast<uint32_t>(v), 4); }
  void PutFloat(std::size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutUnsigned(at, bits, 4);
  }

  uint8_t GetByte(std::size_t at) const { return bytes.at(at); }
  int16_t GetInt16(std::size_t at) const { return static_cast<int16_t>(GetUnsigned(at, 2)); }
  int32_t GetInt32(std::size_t at) const { return static_cast<int32_t>(GetUnsigned(at, 4)); }
  float GetFloat(std::size_t at) const {
    uint32_t bits = GetUnsigned(at, 4);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

private:
  void PutUnsigned(std::size_t at, uint32_t v, std::size_t width) {
    // The lowest byte goes first: 0x1234 with width 2 is stored as 0x34, 0x12.
    for (std::size_t i = 0; i < width; ++i) bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
  }
  uint32_t GetUnsigned(std::size_t at, std::size_t width) const {
    uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(bytes.at(at + i)) << (8 * i);
    return v;
  }
};

}  // namespace qm::datamodel
