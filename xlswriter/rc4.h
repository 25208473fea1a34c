// The RC4 stream cipher: the key schedule and the keystream XOR.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qm::xlswriter {

struct TRC4Key {
  std::array<uint8_t, 256> State{};
  uint8_t x = 0;
  uint8_t y = 0;
};

// The key schedule over Key (1 to 256 bytes; an empty key throws
// std::invalid_argument); x and y start at 0.
void RC4Init(std::span<const uint8_t> Key, TRC4Key& RC4Key);
// XORs Buffer with the keystream in place; the keystream runs on across
// calls, so one pass over n bytes equals any split of them.
void RC4Crypt(std::span<uint8_t> Buffer, TRC4Key& RC4Key);

}  // namespace qm::xlswriter
