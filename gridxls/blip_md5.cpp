// The picture digest stream: a TStream face on the runtime layer's MD5 hasher.
#include "gridxls/blip_md5.h"

namespace qm::gridxls {

// Passes bytes on to the runtime's MD5 hasher and keeps none of them, so Read succeeds just for
// zero bytes and Seek just for the current position. Position and Size both come from the hasher's
// length.
std::array<uint8_t, 16> TMd5Digest::Bytes() const { return platform::Md5Bytes(Words); }

void TMd5Stream::Init() { Hasher = platform::TMd5Hasher{}; }

bool TMd5Stream::Read(void*, std::size_t n) { return n == 0; }

bool TMd5Stream::Write(const void* buffer, std::size_t n) {
  Hasher.Update({static_cast<const uint8_t*>(buffer), n});
  return true;
}

int64_t TMd5Stream::Position() const { return static_cast<int64_t>(Hasher.Length()); }

bool TMd5Stream::Seek(int64_t position) { return position == Position(); }

void TMd5Stream::WriteByte(uint8_t b) { Hasher.Update({&b, 1}); }

TMd5Digest TMd5Stream::GetDigest() { return TMd5Digest{Hasher.Finish()}; }

std::string TMd5Stream::GetDigestString() {
  // Ends the message as GetDigest does, so call one or the other for a given message, not both.
  const auto bytes = GetDigest().Bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace qm::gridxls
