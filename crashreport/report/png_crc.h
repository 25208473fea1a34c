// The CRC-32 that closes every PNG chunk: reflected polynomial 0xEDB88320,
// start value all ones, result complemented. Its 256-entry table is built
// the first time a checksum is asked for and kept for the process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::crashreport {

inline constexpr uint32_t kPngCrcStart = 0xFFFFFFFFu;

// Runs n more bytes through a checksum in progress (not yet complemented).
uint32_t UpdatePngCrc(uint32_t crc, const uint8_t* data, std::size_t n);

// The finished checksum of one block of bytes.
uint32_t PngCrc(const uint8_t* data, std::size_t n);

}  // namespace qm::crashreport
