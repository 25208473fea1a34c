// Little-endian integers as the bytes a record body holds.
#pragma once

#include <cstdint>
#include <string>

namespace qm::xlswriter::testing {

inline std::string U8(uint8_t V) { return std::string(1, static_cast<char>(V)); }
inline std::string U16(uint16_t V) { return U8(static_cast<uint8_t>(V & 0xFF)) + U8(static_cast<uint8_t>(V >> 8)); }
inline std::string U32(uint32_t V) {
  return U16(static_cast<uint16_t>(V & 0xFFFF)) + U16(static_cast<uint16_t>(V >> 16));
}

}  // namespace qm::xlswriter::testing
