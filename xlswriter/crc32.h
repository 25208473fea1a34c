// CRC-32 with the reflected polynomial 0xEDB88320, the hash of the library's
// hash tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qm::xlswriter {

// Crc updated with Data, byte by byte:
//   Crc := T[(Crc XOR byte) AND 0xFF] XOR (Crc >> 8).
// There is no inversion of its own: a caller wanting the common CRC-32
// starts from 0xFFFFFFFF and inverts the result.
uint32_t CRC32Update(uint32_t Crc, std::span<const uint8_t> Data);
uint32_t CRC32Update(uint32_t Crc, std::string_view Data);

}  // namespace qm::xlswriter
