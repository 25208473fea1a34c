// The MD5 digest against the test suite of RFC 1321, and the padding at
// the block edges.
#include <gtest/gtest.h>

#include <string>

#include "gridxls/blip_md5.h"

namespace qm::gridxls {
namespace {

// Messages are fed to the MD5 stream and the digest is compared as lower-case hex text, which Hex
// builds. The same table of messages runs through two tests: one writes the message in a single
// call, the other byte by byte on a stream that has already finished another message.
std::string Hex(const TMd5Digest& digest) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest.Bytes()) {
    // The high half of the byte comes first, so 0xD4 becomes "d4".
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

struct TDigestCase {
  std::string message;
  const char* digest;
};

class Md5Digest : public ::testing::TestWithParam<TDigestCase> {};

TEST_P(Md5Digest, MatchesTheReferenceDigest) {
  TMd5Stream md5;
  md5.Write(GetParam().message.data(), GetParam().message.size());
  EXPECT_EQ(Hex(md5.GetDigest()), GetParam().digest);
}

TEST_P(Md5Digest, StartsANewMessageAfterEachDigest) {
  TMd5Stream md5;
  md5.Write("something else", 14);
  // The digest is dropped on purpose: asking for it ends the first message, and the bytes that
  // follow must count as a new one.
  md5.GetDigest();
  for (char c : GetParam().message) md5.WriteByte(static_cast<uint8_t>(c));
  EXPECT_EQ(Hex(md5.GetDigest()), GetParam().digest);
}

// Padding adds one byte and an 8-byte length. A message of 55 bytes therefore fills a block
// exactly, 55 + 1 + 8 = 64, while 56 bytes need a second block. The 80-digit message spans two
// blocks before any padding.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5Digest,
    ::testing::Values(
        TDigestCase{"", "d41d8cd98f00b204e9800998ecf8427e"}, TDigestCase{"a", "0cc175b9c0f1b6a831c399e269772661"},
        TDigestCase{"abc", "900150983cd24fb0d6963f7d28e17f72"},
        TDigestCase{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        TDigestCase{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        TDigestCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                    "d174ab98d277d9f5a5611c2c9f419d9f"},
        TDigestCase{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                    "57edf4a22be3c955ac49da2e2107b67a"},
        // Lengths around the 56-byte padding edge and the block size.
        TDigestCase{std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        TDigestCase{std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        TDigestCase{std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        TDigestCase{std::string(64, 'a'), "014842d480b571495a4a0363793f7367"}));

}  // namespace
}  // namespace qm::gridxls
