// The MD5 message digest of RFC 1321: the block transform every user of the
// digest shares, and a streaming hasher that adds the padding.
//
// A digest is kept as the four state words A, B, C, D; its sixteen bytes are
// those words in little-endian order, A first (Md5Bytes).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qm::platform {

using TMd5State = std::array<uint32_t, 4>;

inline constexpr TMd5State kMd5InitialState = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// Folds one 64-byte block into the state.
void Md5Transform(TMd5State& state, std::span<const uint8_t, 64> block);

// The sixteen digest bytes of a state.
std::array<uint8_t, 16> Md5Bytes(const TMd5State& state);

// Takes a message in pieces of any size and pads it when it is finished.
class TMd5Hasher {
public:
  void Update(std::span<const uint8_t> data);
  // Appends 0x80, zeros and the message length in bits, returns the final
  // state and starts a new message.
  TMd5State Finish();

  // Bytes taken since the message began.
  uint64_t Length() const { return fLength; }
  // The state after the whole blocks taken so far, unpadded: for callers
  // that build their own last block.
  const TMd5State& State() const { return fState; }

private:
  TMd5State fState = kMd5InitialState;
  uint64_t fLength = 0;
  std::array<uint8_t, 64> fPending{};  // the start of an unfinished block
};

}  // namespace qm::platform
