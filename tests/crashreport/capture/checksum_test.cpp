// The identifier CRC and the MD5 digest against published check values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "crashreport/capture/checksum_crc16.h"
#include "crashreport/capture/checksum_md5.h"

namespace qm::crashreport {
namespace {

TEST(Crc16OfText, GivesTheCheckValuesOfTheCrc) {
  struct Case {
    const char* text;
    uint16_t crc;
  };
  const Case cases[] = {{"", 0x0000}, {"abc", 0x9DD6}, {"123456789", 0x31C3}, {"A", 0x58E5}};
  for (const Case& c : cases) EXPECT_EQ(Crc16OfText(c.text), c.crc) << '"' << c.text << '"';
}

TEST(Crc16OfText, ReadsBytesAboveSevenBitsAsUnsigned) {
  // A signed char index would read before the table.
  EXPECT_EQ(Crc16OfText("\xFF"), 0x1EF0);
}

std::string HexOf(const uint8_t (&digest)[16]) {
  std::string hex;
  char pair[3];
  for (uint8_t b : digest) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

// RFC 1321's test suite; the last two cross the one- and two-block padding.
TEST(MD5Digest, MatchesTheTestSuiteOfItsRfc) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    uint8_t digest[16];
    MD5Digest(digest, std::span(reinterpret_cast<const uint8_t*>(c.message.data()), c.message.size()));
    EXPECT_EQ(HexOf(digest), c.digest) << '"' << c.message << '"';
  }
}

TEST(MD5Digest, PadsMessagesAtEveryLengthAroundABlockEnd) {
  // 55 bytes fit the length in the same block, 56 need a second one.
  struct Case {
    std::size_t length;
    const char* digest;
  };
  const Case cases[] = {{55, "ef1772b6dff9a122358552954ad0df65"},
                        {56, "3b0c8ac703f828b04c6c197006d17218"},
                        {64, "014842d480b571495a4a0363793f7367"}};
  for (const Case& c : cases) {
    const std::string message(c.length, 'a');
    uint8_t digest[16];
    MD5Digest(digest, std::span(reinterpret_cast<const uint8_t*>(message.data()), message.size()));
    EXPECT_EQ(HexOf(digest), c.digest) << c.length << " bytes";
  }
}

}  // namespace
}  // namespace qm::crashreport
