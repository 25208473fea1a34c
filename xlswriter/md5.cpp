// MD5 for the workbook encryption: the shared hasher, read without padding.
#include "xlswriter/md5.h"

namespace qm::xlswriter {

namespace {

// Fits the platform's MD5 hasher to a digest of four 32-bit words. Data enters the hasher inside
// the context, and MD5Digest copies out the state as it stands, adding no padding.
uint32_t LittleEndianWord(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) |
         (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) |
         (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

std::array<uint8_t, 16> TMD5Digest::Bytes() const {
  return platform::Md5Bytes({A, B, C, D});
}

TMD5Digest TMD5Digest::FromBytes(std::span<const uint8_t, 16> bytes) {
  // Least significant byte first, the reverse of Bytes(): a span starting 01 00 00 00 gives A = 1.
  return {LittleEndianWord(&bytes[0]), LittleEndianWord(&bytes[4]),
          LittleEndianWord(&bytes[8]), LittleEndianWord(&bytes[12])};
}

// Replacing the whole context drops whatever was hashed before, so one context can serve several
// digests in turn.
void MD5Init(TMD5Context& Context) { Context = TMD5Context{}; }

void MD5Update(TMD5Context& Context, std::span<const uint8_t> Data) {
  Context.Hasher.Update(Data);
}

void MD5Transform(TMD5Context& Context, std::span<const uint8_t, 64> Block) {
  Context.Hasher.Update(Block);
}

TMD5Digest MD5Digest(const TMD5Context& Context) {
  const platform::TMd5State& state = Context.Hasher.State();
  return {state[0], state[1], state[2], state[3]};
}

}  // namespace qm::xlswriter
