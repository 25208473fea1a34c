// The names of a "JDBG" debug block: plain names packed six bits to a
// character, names that begin with "@", and scrambled names.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qm::crashreport {

// The one-byte constant of scrambled names (first byte 1).
constexpr uint8_t kJdbgScrambleKey = 0xA5;

// The name that starts at `position` of the block; a name runs at most 255
// characters and never past the block's end.
std::string DecodeJdbgName(std::span<const uint8_t> block, std::size_t position);

}  // namespace qm::crashreport
