// Checksums of element data: the reflected CRC-32 step, upper-case hex
// digits, and TLaneCrc, which keeps one CRC-32 register per byte position of
// an element so that each register sees one "lane" of the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::numeric {

// One byte into a CRC-32 register (reflected, polynomial EDB88320).
uint32_t CRC32Step(uint8_t Value, uint32_t Crc);

// The N lowest hexadecimal digits of Value, upper case, most significant
// first; N is clamped into 1 .. 8.
std::string HexDigits(uint32_t Value, int N);

class TLaneCrc {
public:
  explicit TLaneCrc(std::size_t Lanes) : fRegisters(Lanes, 0xFFFFFFFFu) {}

  // Feeds the little-endian bytes of one element, byte k into register k.
  void AddElement(double Value);
  void AddElement(int32_t Value);

  // Each register complemented, as 8 hex digits, joined in register order.
  std::string Result() const;

private:
  void AddBytes(uint64_t LittleEndianBits);
  std::vector<uint32_t> fRegisters;
};

}  // namespace qm::numeric
