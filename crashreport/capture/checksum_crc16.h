// The 16-bit CRC that gives every exception its short identifier. Identifiers
// already stored in log files depend on it, so the polynomial, the bit order
// and the absence of a final XOR are fixed: CRC-16 with polynomial 0x1021,
// most significant bit first, register starting at 0 ("123456789" -> 0x31C3).
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::crashreport {

// The CRC of the bytes of a single-byte string; 0 for an empty one.
uint16_t Crc16OfText(std::string_view text);

}  // namespace qm::crashreport
