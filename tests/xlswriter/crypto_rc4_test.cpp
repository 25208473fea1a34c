// RC4 against published test vectors.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/xlswriter/crypto_test_support.h"
#include "xlswriter/rc4.h"

namespace qm::xlswriter {
namespace {

using testing::Bytes;
using testing::Hex;

// RC4Init turns key bytes into a TRC4Key, and RC4Crypt then changes a buffer in place and moves
// that state forward. Each vector is run in one call, in two calls on one state, and there and
// back with the key set up again. Cipher texts are compared as lower-case hex.
struct TRC4Case {
  std::vector<uint8_t> key;
  std::vector<uint8_t> plain;
  const char* cipher;
};

class RC4VectorTest : public ::testing::TestWithParam<TRC4Case> {};

TEST_P(RC4VectorTest, EncryptsToThePublishedBytes) {
  TRC4Key key;
  RC4Init(GetParam().key, key);
  std::vector<uint8_t> buffer = GetParam().plain;
  RC4Crypt(buffer, key);
  EXPECT_EQ(Hex(buffer), GetParam().cipher);
}

TEST_P(RC4VectorTest, TheKeystreamRunsOnAcrossCalls) {
  TRC4Key key;
  RC4Init(GetParam().key, key);
  std::vector<uint8_t> buffer = GetParam().plain;
  // Odd lengths split unevenly, "Plaintext" into 4 and 5 bytes; the second call must go on at the
  // keystream byte where the first one stopped.
  const size_t half = buffer.size() / 2;
  RC4Crypt(std::span(buffer).first(half), key);
  RC4Crypt(std::span(buffer).subspan(half), key);
  EXPECT_EQ(Hex(buffer), GetParam().cipher);
}

TEST_P(RC4VectorTest, DecryptingWithTheSameKeyGivesThePlainText) {
  TRC4Key key;
  RC4Init(GetParam().key, key);
  std::vector<uint8_t> buffer = GetParam().plain;
  RC4Crypt(buffer, key);
  // The first pass has moved the state on, so the key is set up again; without this the second
  // pass would use later keystream bytes and not restore the text.
  RC4Init(GetParam().key, key);
  RC4Crypt(buffer, key);
  EXPECT_EQ(buffer, GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Published, RC4VectorTest,
    ::testing::Values(
        TRC4Case{Bytes("Key"), Bytes("Plaintext"), "bbf316e8d940af0ad3"},
        TRC4Case{Bytes("Wiki"), Bytes("pedia"), "1021bf0420"},
        TRC4Case{Bytes("Secret"), Bytes("Attack at dawn"),
                 "45a01f645fc35b383552544b9bf5"},
        // A 40-bit key, first 16 keystream bytes (RFC 6229).
        TRC4Case{{0x01, 0x02, 0x03, 0x04, 0x05},
                 std::vector<uint8_t>(16, 0),
                 "b2396305f03dc027ccc3524a0a1118a8"}));

// RC4 key setup repeats the key bytes cyclically, which is impossible with none, so an empty key
// must raise an error.
TEST(RC4Test, AnEmptyKeyIsRefused) {
  TRC4Key key;
  EXPECT_THROW(RC4Init({}, key), std::invalid_argument);
}

}  // namespace
}  // namespace qm::xlswriter
