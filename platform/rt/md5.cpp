// MD5 (RFC 1321): four rounds of sixteen steps over 64-byte blocks of
// little-endian words, and the padding that ends a message.
#include "platform/rt/md5.h"

#include <algorithm>
#include <bit>

namespace qm::platform {
namespace {

// The shift of each step repeats every four steps within a round.
constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// floor(abs(sin(step + 1)) * 2^32)
constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The length in bits takes the last eight bytes of the last block.
constexpr std::size_t kLengthOffset = 56;

uint32_t LoadLittleEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

}  // namespace

void Md5Transform(TMd5State& state, std::span<const uint8_t, 64> block) {
  uint32_t words[16];
  for (std::size_t i = 0; i < 16; ++i) words[i] = LoadLittleEndian32(block.data() + 4 * i);

  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    uint32_t mix;
    int word;
    switch (round) {
      case 0: mix = (b & c) | (~b & d); word = step; break;
      case 1: mix = (d & b) | (~d & c); word = (5 * step + 1) % 16; break;
      case 2: mix = b ^ c ^ d; word = (3 * step + 5) % 16; break;
      default: mix = c ^ (b | ~d); word = (7 * step) % 16; break;
    }
    const uint32_t rotated = std::rotl(a + mix + kSines[step] + words[word], kShifts[round * 4 + step % 4]);
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

std::array<uint8_t, 16> Md5Bytes(const TMd5State& state) {
  std::array<uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)));
  return bytes;
}

void TMd5Hasher::Update(std::span<const uint8_t> data) {
  std::size_t pending = static_cast<std::size_t>(fLength % 64);
  fLength += data.size();
  while (!data.empty()) {
    const std::size_t take = std::min(data.size(), fPending.size() - pending);
    std::copy_n(data.begin(), take, fPending.begin() + pending);
    data = data.subspan(take);
    pending += take;
    if (pending == fPending.size()) {
      Md5Transform(fState, fPending);
      pending = 0;
    }
  }
}

TMd5State TMd5Hasher::Finish() {
  const uint64_t bitLength = fLength * 8;
  // The 0x80 marker always goes in; the zeros after it run up to the length
  // field, into a second block when fewer than eight bytes are left.
  static constexpr std::array<uint8_t, 64> kPadding = {0x80};
  const std::size_t pending = static_cast<std::size_t>(fLength % 64);
  const std::size_t paddingLength = pending < kLengthOffset ? kLengthOffset - pending : 64 + kLengthOffset - pending;
  Update(std::span(kPadding).first(paddingLength));

  std::array<uint8_t, 8> lengthBytes{};
  for (std::size_t i = 0; i < lengthBytes.size(); ++i) lengthBytes[i] = static_cast<uint8_t>(bitLength >> (8 * i));
  Update(lengthBytes);

  const TMd5State digest = fState;
  *this = TMd5Hasher{};
  return digest;
}

}  // namespace qm::platform
