// Workbook encryption keys and the FILEPASS verifier, checked against a
// reader written here from the published scheme with plain MD5 of whole
// messages (so the hand-built padded blocks of the library are checked too).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/xlswriter/crypto_test_support.h"
#include "xlswriter/xls_crypto.h"
#include "xlswriter/xls_error.h"

namespace qm::xlswriter {
namespace {

using testing::Hex;
using testing::MD5Of;

// A password and a salt give a key digest, and that digest with a block number gives an RC4 key;
// the tests run this chain through the library and through the Reference functions and demand
// equal results. MakeFilePass fills salt, verifier, hash and digest, and CheckFilePassword later
// needs the first three and the password to arrive at the same digest. The fixed salt serves the
// tests that need a repeatable digest, while the FILEPASS tests take whatever salt MakeFilePass
// hands out.
constexpr TFilePassBytes kSalt = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                                  0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};

// Each unit goes out low byte first whatever the byte order of the machine, so u"A" gives 41 00
// and U+65E5 gives E5 65.
std::vector<uint8_t> UTF16LE(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

// The published derivation: 16 times the first 5 bytes of the password's
// MD5 and the salt, hashed.
TMD5Digest ReferenceKeyDigest(std::u16string_view password,
                              std::span<const uint8_t, 16> salt) {
  const auto hash = MD5Of(UTF16LE(password)).Bytes();
  // The sequence grows to 16 * (5 + 16) = 336 bytes, which spans several MD5 blocks; MD5Of pads it
  // as one message.
  std::vector<uint8_t> sequence;
  for (int i = 0; i < 16; ++i) {
    sequence.insert(sequence.end(), hash.begin(), hash.begin() + 5);
    sequence.insert(sequence.end(), salt.begin(), salt.end());
  }
  return MD5Of(sequence);
}

// The RC4 key is the whole 16-byte MD5 of nine bytes: five from the digest and four from the block
// number, low byte first. Block 70000 (0x11170) adds 70 11 01 00.
TRC4Key ReferenceBlockKey(const TMD5Digest& digest, uint32_t block) {
  const auto bytes = digest.Bytes();
  std::vector<uint8_t> data(bytes.begin(), bytes.begin() + 5);
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(block >> (8 * i)));
  TRC4Key key;
  RC4Init(MD5Of(data).Bytes(), key);
  return key;
}

class KeyDigestTest : public ::testing::TestWithParam<std::u16string> {};

TEST_P(KeyDigestTest, FollowsThePublishedDerivation) {
  EXPECT_EQ(MakeKeyDigest(GetParam(), kSalt), ReferenceKeyDigest(GetParam(), kSalt));
}

TEST_P(KeyDigestTest, FilePassOpensWithItsPasswordOnly) {
  TFilePassBytes salt, verifier, hash;
  TMD5Digest made;
  MakeFilePass(GetParam(), salt, verifier, hash, made);
  EXPECT_EQ(made, ReferenceKeyDigest(GetParam(), salt));

  TMD5Digest checked;
  EXPECT_TRUE(CheckFilePassword(GetParam(), salt, verifier, hash, checked));
  EXPECT_EQ(checked, made);
  // The added U+0001 makes the password differ even when the right one is empty, and cutting to 14
  // characters keeps the result within the limit of 15, so the check returns false instead of
  // throwing.
  const std::u16string wrong = u"\u0001" + GetParam().substr(0, 14);
  EXPECT_FALSE(CheckFilePassword(wrong, salt, verifier, hash, checked));
  // A failed check also writes its last argument: checked held the right digest before the call
  // and must not hold it afterwards.
  EXPECT_NE(checked, made);
}

// What any reader of the scheme does: decrypt the verifier and then its hash
// with the keystream of block 0 and compare the hash with the verifier's MD5.
TEST_P(KeyDigestTest, FilePassSatisfiesAnOutsideReader) {
  TFilePassBytes salt, verifier, hash;
  TMD5Digest digest;
  MakeFilePass(GetParam(), salt, verifier, hash, digest);
  TRC4Key key = ReferenceBlockKey(ReferenceKeyDigest(GetParam(), salt), 0);
  // Both calls share one key state, so the verifier uses keystream bytes 0-15 and the hash bytes
  // 16-31. Swapping the calls or setting up the key anew between them would decrypt to other
  // bytes.
  RC4Crypt(verifier, key);
  RC4Crypt(hash, key);
  EXPECT_EQ(Hex(MD5Of(verifier).Bytes()), Hex(hash));
}

// The list covers both ends of the allowed length, 0 and 15 characters, and units above 0xFF,
// whose high byte must reach the hash.
INSTANTIATE_TEST_SUITE_P(Passwords, KeyDigestTest,
                         ::testing::Values(u"", u"a", u"Secret",
                                           u"\u00C5ngstr\u00F6m\u65E5",
                                           u"fifteen chars!!",
                                           std::u16string(kDefaultEncryptionPassword)));

// The password is the same in both calls, so the differences can come only from newly drawn
// values. Each set must still open with that password.
TEST(FilePassTest, TwoSavesDrawDifferentSaltsAndVerifiers) {
  TFilePassBytes salt1, verifier1, hash1, salt2, verifier2, hash2;
  TMD5Digest digest1, digest2;
  MakeFilePass(u"pw", salt1, verifier1, hash1, digest1);
  MakeFilePass(u"pw", salt2, verifier2, hash2, digest2);
  EXPECT_NE(salt1, salt2);
  EXPECT_NE(verifier1, verifier2);
  EXPECT_NE(hash1, hash2);
  EXPECT_NE(digest1, digest2);
  TMD5Digest checked;
  EXPECT_TRUE(CheckFilePassword(u"pw", salt1, verifier1, hash1, checked));
  EXPECT_TRUE(CheckFilePassword(u"pw", salt2, verifier2, hash2, checked));
}

TEST(FilePassTest, TheVerifierIsNotTheSalt) {
  TFilePassBytes salt, verifier, hash;
  TMD5Digest digest;
  MakeFilePass(u"pw", salt, verifier, hash, digest);
  EXPECT_NE(salt, verifier);
}

TEST(FilePassTest, SixteenCharactersAreRefusedBeforeAnythingIsMade) {
  // The arrays start as zeros so that the later comparison shows whether the refused call wrote to
  // the salt.
  TFilePassBytes salt{}, verifier{}, hash{};
  TMD5Digest digest;
  const std::u16string tooLong(16, u'p');
  try {
    MakeFilePass(tooLong, salt, verifier, hash, digest);
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "File protection password must have 0-15 characters.");
  }
  EXPECT_EQ(salt, TFilePassBytes{});
  EXPECT_THROW(CheckFilePassword(tooLong, salt, verifier, hash, digest), Exception);
  EXPECT_THROW(PasswordBlock(tooLong), Exception);
}

// Two characters are 4 bytes, followed by 0x80, and the count at byte 56 is 4 * 8 = 32 bits. The
// longest password takes 30 bytes or 240 bits, so the count still fits in one byte; the empty one
// has its 0x80 at byte 0.
TEST(FilePassTest, PasswordBlockHoldsTheUTF16BytesAndTheBitCount) {
  const auto block = PasswordBlock(u"Ab");
  EXPECT_EQ(Hex(std::span(block).first(6)), "410062008000");
  EXPECT_EQ(block[56], 32);
  EXPECT_EQ(block[57], 0);
  EXPECT_EQ(PasswordBlock(u"")[0], 0x80);
  EXPECT_EQ(PasswordBlock(std::u16string(15, u'x'))[56], 240);
}

// RC4 combines data and keystream by XOR, so crypting the zeros of fZeros lays the bare keystream
// of a block open for comparison.
class CryptBlockTest : public ::testing::Test {
 protected:
  TMD5Digest fDigest = MakeKeyDigest(u"pw", kSalt);
  std::array<uint8_t, kCryptBlockSize> fZeros{};

  std::array<uint8_t, kCryptBlockSize> Keystream(uint32_t block) {
    std::array<uint8_t, kCryptBlockSize> stream{};
    TRC4Key key;
    CryptBlock(fZeros, stream, block, fDigest, key);
    return stream;
  }
};

TEST_F(CryptBlockTest, EachBlockStartsItsOwnKeystream) {
  const auto block0 = Keystream(0);
  const auto block1 = Keystream(1);
  EXPECT_NE(block0, block1);
  // 70000 does not fit in 16 bits, so it shows that the upper bytes of the block number enter the
  // key too.
  for (uint32_t block : {0u, 1u, 70000u}) {
    TRC4Key reference = ReferenceBlockKey(fDigest, block);
    std::array<uint8_t, kCryptBlockSize> expected{};
    RC4Crypt(expected, reference);
    EXPECT_EQ(Keystream(block), expected) << "block " << block;
  }
}

// The same XOR encrypts and decrypts, provided that digest and block number (3 here) agree. The
// second call passes one array as both source and target, so a byte may be overwritten only once
// it has been read.
TEST_F(CryptBlockTest, CryptingTwiceGivesTheDataBackAlsoInPlace) {
  std::array<uint8_t, kCryptBlockSize> data{};
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  const auto original = data;
  std::array<uint8_t, kCryptBlockSize> encrypted{};
  TRC4Key key;
  CryptBlock(data, encrypted, 3, fDigest, key);
  EXPECT_NE(encrypted, original);
  CryptBlock(encrypted, encrypted, 3, fDigest, key);
  EXPECT_EQ(encrypted, original);
}

}  // namespace
}  // namespace qm::xlswriter
