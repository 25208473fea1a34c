// The 16-bit password hash that the PASSWORD records of protected sheets and
// workbooks carry.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::xlswriter {

// The hash of an 8-bit password: every character rotated left within 15 bits
// by its position (1 for the first), all XORed together, then with the
// length and 0xCE4B. The empty password gives 0xCE4B. More than 15
// characters throw Exception("Sheet protection password must have 0-15
// characters.").
uint16_t ProtectionHash(std::string_view Password);

}  // namespace qm::xlswriter
