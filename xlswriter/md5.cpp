// MD5 (RFC 1321): the four rounds of sixteen steps over 64-byte blocks.
#include "xlswriter/md5.h"

#include <algorithm>
#include <bit>

namespace qm::xlswriter {

namespace {

// Per-step shift amounts and sine-derived constants of RFC 1321.
constexpr std::array<int, 64> kShifts = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a,
    0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340,
    0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8,
    0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92,
    0xffeff47d, 0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t LittleEndianWord(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) |
         (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) |
         (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

std::array<uint8_t, 16> TMD5Digest::Bytes() const {
  std::array<uint8_t, 16> bytes{};
  const uint32_t words[4] = {A, B, C, D};
  for (size_t i = 0; i < 16; ++i) {
    bytes[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
  }
  return bytes;
}

TMD5Digest TMD5Digest::FromBytes(std::span<const uint8_t, 16> bytes) {
  return {LittleEndianWord(&bytes[0]), LittleEndianWord(&bytes[4]),
          LittleEndianWord(&bytes[8]), LittleEndianWord(&bytes[12])};
}

void MD5Init(TMD5Context& Context) {
  Context = TMD5Context{};
  Context.State = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
}

void MD5Update(TMD5Context& Context, std::span<const uint8_t> Data) {
  size_t pending = static_cast<size_t>((Context.BitCount / 8) % 64);
  Context.BitCount += static_cast<uint64_t>(Data.size()) * 8;
  while (!Data.empty()) {
    const size_t take = std::min(Data.size(), 64 - pending);
    std::copy_n(Data.begin(), take, Context.Buffer.begin() + pending);
    Data = Data.subspan(take);
    pending += take;
    if (pending == 64) {
      MD5Transform(Context, Context.Buffer);
      pending = 0;
    }
  }
}

void MD5Transform(TMD5Context& Context, std::span<const uint8_t, 64> Block) {
  uint32_t words[16];
  for (size_t i = 0; i < 16; ++i) words[i] = LittleEndianWord(&Block[4 * i]);

  uint32_t a = Context.State[0], b = Context.State[1], c = Context.State[2],
           d = Context.State[3];
  for (int step = 0; step < 64; ++step) {
    uint32_t mix;
    int word;
    switch (step / 16) {
      case 0:
        mix = (b & c) | (~b & d);
        word = step;
        break;
      case 1:
        mix = (d & b) | (~d & c);
        word = (5 * step + 1) % 16;
        break;
      case 2:
        mix = b ^ c ^ d;
        word = (3 * step + 5) % 16;
        break;
      default:
        mix = c ^ (b | ~d);
        word = (7 * step) % 16;
        break;
    }
    const uint32_t rotated =
        std::rotl(a + mix + kSines[step] + words[word], kShifts[step]);
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  Context.State[0] += a;
  Context.State[1] += b;
  Context.State[2] += c;
  Context.State[3] += d;
}

TMD5Digest MD5Digest(const TMD5Context& Context) {
  return {Context.State[0], Context.State[1], Context.State[2],
          Context.State[3]};
}

}  // namespace qm::xlswriter
