// MD5 against the test suite of RFC 1321, with the caller's own padding.
#include <gtest/gtest.h>

#include "tests/xlswriter/crypto_test_support.h"
#include "xlswriter/md5.h"

namespace qm::xlswriter {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::MD5Of;
using testing::Padded;

// The MD5 functions under test take input that is already padded, so each message passes through
// Padded before MD5Init, MD5Update and MD5Digest see it. The suite runs every message once in a
// single update and once in small pieces, and both must give the listed digest. Separate tests
// cover the transform of a single block and the byte order of a digest.
struct TMD5Case {
  const char* message;
  const char* digest;
};

class MD5SuiteTest : public ::testing::TestWithParam<TMD5Case> {};

TEST_P(MD5SuiteTest, DigestOfThePaddedMessage) {
  EXPECT_EQ(Hex(MD5Of(Bytes(GetParam().message)).Bytes()), GetParam().digest);
}

TEST_P(MD5SuiteTest, PiecewiseUpdatesEqualOneUpdate) {
  const std::vector<uint8_t> padded = Padded(Bytes(GetParam().message));
  TMD5Context context;
  MD5Init(context);
  // Seven does not divide 64: nine pieces fill 63 bytes and the tenth begins at the last byte of
  // the block. For the two messages padded to 128 bytes that piece crosses into the next block, so
  // the context must carry a partly filled block between calls.
  for (size_t from = 0; from < padded.size(); from += 7) {
    MD5Update(context, std::span(padded).subspan(
                           from, std::min<size_t>(7, padded.size() - from)));
  }
  EXPECT_EQ(Hex(MD5Digest(context).Bytes()), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc1321, MD5SuiteTest,
    ::testing::Values(
        TMD5Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
        TMD5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
        TMD5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
        TMD5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        TMD5Case{"abcdefghijklmnopqrstuvwxyz",
                 "c3fcd3d76192e4007dfb496cca67e13b"},
        TMD5Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                 "0123456789",
                 "d174ab98d277d9f5a5611c2c9f419d9f"},
        TMD5Case{"1234567890123456789012345678901234567890"
                 "1234567890123456789012345678901234567890",
                 "57edf4a22be3c955ac49da2e2107b67a"}));

// Padded "abc" is exactly 64 bytes, one whole block, so calling the transform directly must leave
// the same state as an update.
TEST(MD5Test, TransformOfOneBlockEqualsUpdate) {
  const std::vector<uint8_t> padded = Padded(Bytes("abc"));
  TMD5Context context;
  MD5Init(context);
  MD5Transform(context, std::span<const uint8_t, 64>(padded.data(), 64));
  EXPECT_EQ(Hex(MD5Digest(context).Bytes()),
            "900150983cd24fb0d6963f7d28e17f72");
}

// Each word is written low byte first: 0x01020304 becomes 04 03 02 01. FromBytes must undo that
// order.
TEST(MD5Test, DigestBytesRoundTrip) {
  const TMD5Digest digest{0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10};
  const auto bytes = digest.Bytes();
  EXPECT_EQ(Hex(bytes), "04030201080706050c0b0a09100f0e0d");
  EXPECT_EQ(TMD5Digest::FromBytes(bytes), digest);
}

}  // namespace
}  // namespace qm::xlswriter
