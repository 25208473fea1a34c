// RC4 as published: key-scheduling, then the pseudo-random generation.
#include "xlswriter/rc4.h"

#include <stdexcept>
#include <utility>

namespace qm::xlswriter {

void RC4Init(std::span<const uint8_t> Key, TRC4Key& RC4Key) {
  if (Key.empty()) throw std::invalid_argument("RC4 key is empty");
  for (size_t i = 0; i < 256; ++i) RC4Key.State[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (size_t i = 0; i < 256; ++i) {
    // The key index wraps, so a short key repeats across all 256 steps: with 5 bytes, step 7 adds
    // Key[2]. An empty key would make this a modulo by zero.
    j = static_cast<uint8_t>(j + RC4Key.State[i] + Key[i % Key.size()]);
    std::swap(RC4Key.State[i], RC4Key.State[j]);
  }
  RC4Key.x = 0;
  RC4Key.y = 0;
}

void RC4Crypt(std::span<uint8_t> Buffer, TRC4Key& RC4Key) {
  auto& state = RC4Key.State;
  for (uint8_t& byte : Buffer) {
    RC4Key.x = static_cast<uint8_t>(RC4Key.x + 1);
    RC4Key.y = static_cast<uint8_t>(RC4Key.y + state[RC4Key.x]);
    std::swap(state[RC4Key.x], state[RC4Key.y]);
    // XOR undoes itself, so the same pass from a freshly initialised key restores the bytes.
    byte ^= state[static_cast<uint8_t>(state[RC4Key.x] + state[RC4Key.y])];
  }
}

}  // namespace qm::xlswriter
