// The library's TEA-family cipher: key derivation, the block round in both
// directions and the chaining mode, against values computed independently
// from the round's definition and frozen here.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "crashreport/capture/cipher_tea.h"

namespace qm::crashreport {
namespace {

using TBlock = std::array<uint8_t, 8>;

// The terminating zero is left out, so the result compares directly with decrypted bytes.
std::vector<uint8_t> Bytes(const char* text) { return {text, text + std::strlen(text)}; }

TEST(TEASetKeyFromPassword, ReadsTheDigestAsBigEndianWords) {
  TEASetKeyFromPassword("secret");
  // The MD5 digest of "secret" begins with the bytes 5e be 22 94, which make the word 0x5ebe2294;
  // read in little-endian order they would give 0x9422be5e.
  EXPECT_EQ(CipherKey(), (TCipherKey{0x5ebe2294, 0xecd0e0f0, 0x8eab7690, 0xd2a6ee69}));
}

TEST(TEAEncryptBlock, GivesTheFrozenCipherTexts) {
  struct Case {
    const char* password;
    TBlock plain;
    TBlock cipher;
  };
  const Case cases[] = {
      {"secret", {0, 1, 2, 3, 4, 5, 6, 7}, {0xc0, 0x61, 0xdc, 0x28, 0x4a, 0x28, 0x84, 0xc7}},
      {"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       {0x30, 0xbe, 0x7f, 0xa3, 0xad, 0x6e, 0xf2, 0x4f}},
  };
  for (const Case& c : cases) {
    // The block calls take no key argument and work with the key set last on this thread, so it
    // has to be set before them.
    TEASetKeyFromPassword(c.password);
    TBlock out{};
    TEAEncryptBlock(c.plain.data(), out.data());
    EXPECT_EQ(out, c.cipher) << "password \"" << c.password << '"';
    TBlock back{};
    TEADecryptBlock(out.data(), back.data());
    EXPECT_EQ(back, c.plain) << "password \"" << c.password << '"';
  }
}

TEST(TEAEncryptBlock, WorksInPlace) {
  TEASetKeyFromPassword("secret");
  TBlock block = {0, 1, 2, 3, 4, 5, 6, 7};
  // Input and output are the same buffer, so the round must have read both halves of the block
  // before it writes either.
  TEAEncryptBlock(block.data(), block.data());
  EXPECT_EQ(block, (TBlock{0xc0, 0x61, 0xdc, 0x28, 0x4a, 0x28, 0x84, 0xc7}));
  TEADecryptBlock(block.data(), block.data());
  EXPECT_EQ(block, (TBlock{0, 1, 2, 3, 4, 5, 6, 7}));
}

// "Hello, World!" chained under "secret": one whole block and a 5-byte tail.
const std::vector<uint8_t> kChainedHello = {0x29, 0xd5, 0x64, 0x44, 0xc5, 0x47, 0xfa,
                                            0x3c, 0x31, 0x71, 0x1b, 0xb5, 0x40};

TEST(TEADecryptCBC, DecryptsWholeBlocksAndTheTail) {
  TEASetKeyFromPassword("secret");
  std::vector<uint8_t> out(kChainedHello.size());
  // The 13 bytes take both rules: the first 8 go through the block rule and the remaining 5
  // through the tail rule, so the output is as long as the input.
  TEADecryptCBC(kChainedHello.data(), out.data(), out.size());
  EXPECT_EQ(out, Bytes("Hello, World!"));
}

TEST(TEADecryptCBC, InPlaceGivesTheSameAsIntoAnotherBuffer) {
  TEASetKeyFromPassword("secret");
  std::vector<uint8_t> buffer = kChainedHello;
  // A cipher byte that is still needed after its place has been overwritten must be kept
  // beforehand, or this result would differ from the one above.
  TEADecryptCBC(buffer.data(), buffer.data(), buffer.size());
  EXPECT_EQ(buffer, Bytes("Hello, World!"));
}

TEST(TEADecryptCBC, UsesOnlyTheRuleThatItsLengthCalls) {
  TEASetKeyFromPassword("secret");
  // n = 0 changes nothing.
  uint8_t untouched[4] = {9, 9, 9, 9};
  TEADecryptCBC(kChainedHello.data(), untouched, 0);
  EXPECT_EQ(untouched[0], 9);

  // n = 5: the tail rule alone, a XOR with the encrypted all-0xFF vector.
  TBlock vector;
  vector.fill(0xFF);
  // The starting vector is encrypted, not decrypted, even though the call under test decrypts. The
  // tail is a plain XOR with these bytes, which works for fewer than 8.
  TEAEncryptBlock(vector.data(), vector.data());
  uint8_t tail[5];
  TEADecryptCBC(kChainedHello.data(), tail, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tail[i], kChainedHello[i] ^ vector[i]) << i;

  // n = 8: the block rule alone, a decrypted block XOR 0xFF.
  uint8_t block[8], expected[8];
  TEADecryptCBC(kChainedHello.data(), block, 8);
  TEADecryptBlock(kChainedHello.data(), expected);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], expected[i] ^ 0xFF) << i;
}

TEST(CipherKey, AnotherThreadsPasswordDoesNotChangeOurKey) {
  TEASetKeyFromPassword("secret");
  std::thread other([] { TEASetKeyFromPassword("something else"); });
  // Joining first makes sure the other password was set before we decrypt; a key shared between
  // threads would spoil the text.
  other.join();
  std::vector<uint8_t> out(kChainedHello.size());
  TEADecryptCBC(kChainedHello.data(), out.data(), out.size());
  EXPECT_EQ(out, Bytes("Hello, World!"));
}

TEST(CipherHelpers, SwapRotateAndXor) {
  EXPECT_EQ(ByteSwap32(0x11223344), 0x44332211u);
  // The top bit comes round to bit 0 and the old bit 0 moves to bit 1, giving 3. A count of 0 is
  // the edge case: a right shift by 32 - 0 would be undefined for a 32-bit value.
  EXPECT_EQ(RotateLeft32(0x80000001, 1), 0x00000003u);
  EXPECT_EQ(RotateLeft32(0x12345678, 0), 0x12345678u);
  uint8_t target[3] = {0xF0, 0x0F, 0xAA};
  const uint8_t source[3] = {0xFF, 0xFF, 0x00};
  XorBytes(target, source, 3);
  EXPECT_EQ(target[0], 0x0F);
  EXPECT_EQ(target[1], 0xF0);
  EXPECT_EQ(target[2], 0xAA);
}

}  // namespace
}  // namespace qm::crashreport
