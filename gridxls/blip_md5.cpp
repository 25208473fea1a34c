// The MD5 message digest of RFC 1321.
#include "gridxls/blip_md5.h"

#include <bit>

namespace qm::gridxls {

namespace {

// Per-step shift amounts and the constants floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t Shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::size_t PaddingEnd = 56;

}  // namespace

std::array<uint8_t, 16> TMd5Digest::Bytes() const {
  std::array<uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(Words[i / 4] >> (8 * (i % 4)));
  return bytes;
}

void TMd5Stream::Init() {
  BlockCount = 0;
  BufCount = 0;
  Buffer.fill(0);
  A = 0x67452301;
  B = 0xEFCDAB89;
  C = 0x98BADCFE;
  D = 0x10325476;
}

bool TMd5Stream::Read(void*, std::size_t n) { return n == 0; }

bool TMd5Stream::Write(const void* buffer, std::size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  for (std::size_t i = 0; i < n; ++i) WriteByte(bytes[i]);
  return true;
}

int64_t TMd5Stream::Position() const { return static_cast<int64_t>(BlockCount * 64 + BufCount); }

bool TMd5Stream::Seek(int64_t position) { return position == Position(); }

void TMd5Stream::WriteByte(uint8_t b) {
  Buffer[BufCount++] = b;
  if (BufCount == Buffer.size()) Transform();
}

void TMd5Stream::Transform() {
  uint32_t m[16];
  for (std::size_t i = 0; i < 16; ++i)
    m[i] = uint32_t{Buffer[4 * i]} | uint32_t{Buffer[4 * i + 1]} << 8 | uint32_t{Buffer[4 * i + 2]} << 16 |
           uint32_t{Buffer[4 * i + 3]} << 24;
  uint32_t a = A, b = B, c = C, d = D;
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f = 0;
    uint32_t g = 0;
    switch (i / 16) {
      case 0:
        f = (b & c) | (~b & d);
        g = i;
        break;
      case 1:
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
        break;
    }
    const uint32_t rotated = std::rotl(a + f + Sines[i] + m[g], static_cast<int>(Shifts[i]));
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  A += a;
  B += b;
  C += c;
  D += d;
  ++BlockCount;
  BufCount = 0;
  Buffer.fill(0);
}

TMd5Digest TMd5Stream::GetDigest() {
  const uint64_t bitLength = BlockCount * 512 + uint64_t{BufCount} * 8;
  WriteByte(0x80);
  while (BufCount != PaddingEnd) WriteByte(0);
  for (int i = 0; i < 8; ++i) WriteByte(static_cast<uint8_t>(bitLength >> (8 * i)));
  const TMd5Digest digest{{A, B, C, D}};
  Init();
  return digest;
}

std::string TMd5Stream::GetDigestString() {
  const auto bytes = GetDigest().Bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace qm::gridxls
