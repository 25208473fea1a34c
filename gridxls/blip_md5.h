// TMd5Stream: a write-only stream that computes the MD5 digest (RFC 1321)
// of everything written to it. Pictures stored in a workbook are known by
// the digest of their bytes, so that a picture added twice is stored once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/rt/md5.h"
#include "platform/rt/stream.h"

namespace qm::gridxls {

// The state words A, B, C, D; the digest's bytes are their bytes, low
// byte of A first.
struct TMd5Digest {
  std::array<uint32_t, 4> Words{};
  std::array<uint8_t, 16> Bytes() const;
};

class TMd5Stream : public platform::TStream {
 public:
  TMd5Stream() { Init(); }

  // Reads nothing: the stream only takes bytes in.
  bool Read(void* buffer, std::size_t n) override;
  bool Write(const void* buffer, std::size_t n) override;
  // The number of bytes taken since the last digest.
  int64_t Position() const override;
  bool Seek(int64_t position) override;
  int64_t Size() const override { return Position(); }

  void WriteByte(uint8_t b);
  // The digest of the message written so far; the stream then starts a new one.
  TMd5Digest GetDigest();
  // The 16 digest bytes as 8-bit characters.
  std::string GetDigestString();
  void Init();

 private:
  platform::TMd5Hasher Hasher;
};

}  // namespace qm::gridxls
