// MD5 as RFC 1321 publishes it: 64-byte blocks, little-endian words, the
// message padded with 0x80, zeros and its length in bits.
#include "crashreport/capture/checksum_md5.h"

#include <bit>
#include <cstring>

namespace qm::crashreport {
namespace {

constexpr std::array<uint32_t, 64> kSineTable = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

uint32_t LoadLittleEndian32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

}  // namespace

void MD5Transform(TMD5State& state, std::span<const uint8_t, 64> block) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) words[i] = LoadLittleEndian32(block.data() + 4 * i);

  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    uint32_t mix;
    int wordIndex;
    switch (round) {
      case 0: mix = (b & c) | (~b & d); wordIndex = step; break;
      case 1: mix = (d & b) | (~d & c); wordIndex = (5 * step + 1) % 16; break;
      case 2: mix = b ^ c ^ d; wordIndex = (3 * step + 5) % 16; break;
      default: mix = c ^ (b | ~d); wordIndex = (7 * step) % 16; break;
    }
    const uint32_t rotated =
        std::rotl(a + mix + kSineTable[step] + words[wordIndex], kShifts[round * 4 + step % 4]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void MD5Digest(std::span<uint8_t, 16> destination, std::span<const uint8_t> data) {
  TMD5State state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

  std::size_t wholeBlocks = data.size() / 64;
  for (std::size_t i = 0; i < wholeBlocks; ++i)
    MD5Transform(state, data.subspan(i * 64).first<64>());

  // The tail, the 0x80 marker and the bit length fill one block, or two when
  // fewer than 8 bytes are left after the marker.
  uint8_t tail[128] = {};
  const std::size_t tailLength = data.size() - wholeBlocks * 64;
  if (tailLength != 0) std::memcpy(tail, data.data() + wholeBlocks * 64, tailLength);
  tail[tailLength] = 0x80;
  const std::size_t paddedLength = tailLength + 1 + 8 <= 64 ? 64 : 128;
  uint64_t bitLength = uint64_t(data.size()) * 8;
  for (int i = 0; i < 8; ++i) tail[paddedLength - 8 + i] = uint8_t(bitLength >> (8 * i));
  for (std::size_t offset = 0; offset < paddedLength; offset += 64)
    MD5Transform(state, std::span<const uint8_t, 64>(tail + offset, 64));

  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) destination[4 * i + j] = uint8_t(state[i] >> (8 * j));
}

}  // namespace qm::crashreport
