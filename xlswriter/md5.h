// The MD5 message digest of RFC 1321, as the workbook encryption uses it.
//
// There is no finalisation step: every caller builds its own last block
// (0x80 after the data, zero bytes, the bit count from byte 56 on) and passes
// it through MD5Update, then reads the state with MD5Digest.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/rt/md5.h"

namespace qm::xlswriter {

struct TMD5Digest {
  uint32_t A = 0;
  uint32_t B = 0;
  uint32_t C = 0;
  uint32_t D = 0;

  // The four words in little-endian order.
  std::array<uint8_t, 16> Bytes() const;
  static TMD5Digest FromBytes(std::span<const uint8_t, 16> bytes);
  bool operator==(const TMD5Digest&) const = default;
};

struct TMD5Context {
  platform::TMd5Hasher Hasher;
};

void MD5Init(TMD5Context& Context);
void MD5Update(TMD5Context& Context, std::span<const uint8_t> Data);
// Runs one 64-byte block through the state; callers pass it on a block
// boundary, where it is the same as MD5Update with those 64 bytes.
void MD5Transform(TMD5Context& Context, std::span<const uint8_t, 64> Block);
TMD5Digest MD5Digest(const TMD5Context& Context);

}  // namespace qm::xlswriter
