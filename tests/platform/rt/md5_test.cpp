// The MD5 hasher against the test suite of RFC 1321, fed whole and in
// uneven pieces, and around the lengths where the padding needs a second
// block.
#include "platform/rt/md5.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

std::string Hex(const TMd5State& state) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : Md5Bytes(state)) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct TMd5Case {
  std::string message;
  const char* digest;
};

// Names each case by its digest: the message may be long or empty.
void PrintTo(const TMd5Case& c, std::ostream* out) { *out << c.digest; }

const TMd5Case kCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    // 55 bytes leave room for the length, 56 and 63 push it into a second
    // block, 64 fill the first block exactly.
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
};

class Md5Hasher : public ::testing::TestWithParam<TMd5Case> {};

TEST_P(Md5Hasher, DigestsTheMessageInOnePiece) {
  TMd5Hasher hasher;
  hasher.Update(BytesOf(GetParam().message));
  EXPECT_EQ(Hex(hasher.Finish()), GetParam().digest);
}

TEST_P(Md5Hasher, DigestsTheMessageInUnevenPieces) {
  const std::span<const uint8_t> message = BytesOf(GetParam().message);
  TMd5Hasher hasher;
  for (std::size_t from = 0, piece = 1; from < message.size(); from += piece, piece = piece % 13 + 1)
    hasher.Update(message.subspan(from, std::min(piece, message.size() - from)));
  EXPECT_EQ(hasher.Length(), message.size());
  EXPECT_EQ(Hex(hasher.Finish()), GetParam().digest);
}

TEST_P(Md5Hasher, StartsANewMessageAfterFinishing) {
  TMd5Hasher hasher;
  hasher.Update(BytesOf("something else"));
  hasher.Finish();
  EXPECT_EQ(hasher.Length(), 0u);
  hasher.Update(BytesOf(GetParam().message));
  EXPECT_EQ(Hex(hasher.Finish()), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Rfc1321, Md5Hasher, ::testing::ValuesIn(kCases));

TEST(Md5Transform, FoldsABlockAsTheHasherDoes) {
  const std::string block(64, 'a');
  TMd5State state = kMd5InitialState;
  Md5Transform(state, BytesOf(block).first<64>());

  TMd5Hasher hasher;
  hasher.Update(BytesOf(block));
  EXPECT_EQ(hasher.State(), state);
  EXPECT_NE(state, kMd5InitialState);
}

}  // namespace
}  // namespace qm::platform
