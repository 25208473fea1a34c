// Base64: round trips of the standard test vectors, padding, lengths, and
// the lenient decoding of texts that are not quite base64.
#include "crashreport/report/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::crashreport {
namespace {

// Pins down the base64 functions by exact strings and byte counts. One parameterised suite runs
// each pair of plain and encoded text through the encoder, the decoder and the length calculation;
// the single tests after it hand the decoder input it must tolerate, such as wrong lengths,
// misplaced padding and foreign characters.
struct Base64Case {
  const char* plain;
  const char* encoded;
};

class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodesAndDecodesBothWays) {
  const Base64Case& c = GetParam();
  EXPECT_EQ(Base64EncodeString(c.plain), c.encoded);
  EXPECT_EQ(Base64DecodeString(c.encoded), c.plain);
  EXPECT_EQ(Base64EncodedLength(static_cast<uint32_t>(std::string(c.plain).size())),
            std::string(c.encoded).size());
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="},
                                           Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{"a", "YQ=="}, Base64Case{"ab", "YWI="},
                                           Base64Case{"abc", "YWJj"}));

// Cutting 0, 1 or 2 bytes leaves 256, 255 and 254, which are 1, 0 and 2 modulo 3, so both padded
// endings and the unpadded one occur.
TEST(Base64, EveryByteValueSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (std::size_t cut = 0; cut < 3; ++cut) {
    const std::string bytes = all.substr(cut);
    EXPECT_EQ(Base64DecodeString(Base64EncodeString(bytes)), bytes) << "cut " << cut;
  }
}

TEST(Base64, FiftySevenBytesGiveOneLineWithoutBreak) {
  // 57 bytes are 19 groups of three and give 76 characters, the MIME line length, where a wrapping
  // encoder would first add a break.
  const std::vector<uint8_t> bytes(57, 0xA5);
  const std::string text = Base64EncodeBuffer(bytes.data(), 57);
  EXPECT_EQ(text.size(), 76u);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64, LengthNotAMultipleOfFourDecodesToNothing) {
  EXPECT_EQ(Base64DecodeString("YWJ"), "");
  EXPECT_EQ(Base64DecodedLength("YWJ", 3), 0u);
  EXPECT_EQ(Base64DecodedLength("", 0), 0u);
}

TEST(Base64, DecodedLengthFollowsThePadding) {
  EXPECT_EQ(Base64DecodedLength("YWJjYWJj", 8), 6u);
  EXPECT_EQ(Base64DecodedLength("YWJjYWI=", 8), 5u);
  EXPECT_EQ(Base64DecodedLength("YWJjYQ==", 8), 4u);
}

TEST(Base64, DecodeBlockDoesNothingOnBadLength) {
  // The values are markers: five characters are no whole number of groups, so the buffer must stay
  // as it was.
  uint8_t out[4] = {1, 2, 3, 4};
  Base64DecodeBlock("YWJjY", 5, out);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[3], 4);
}

// A padding character early in the last group stops the decoding there; the
// bytes the padding count promised but never came keep the "." filler.
TEST(Base64, EarlyPaddingInLastGroupLeavesFillerBytes) {
  EXPECT_EQ(Base64DecodeString("YQ=j"), "a");
  // Y stands for 24, and 24 shifted left by two is 96, the backquote.
  EXPECT_EQ(Base64DecodeString("Y=Jj"), std::string(1, '`') + "..");
}

TEST(Base64, PaddingInsideAnEarlierGroupCountsAsZeroBits) {
  // The explicit length 6 keeps the two zero bytes, at which a plain literal would end.
  EXPECT_EQ(Base64DecodeString("YQ==YWJj"), std::string("a\0\0abc", 6));
}

TEST(Base64, CharactersOutsideTheAlphabetNeverWritePastTheResult) {
  // Eight characters with one padding sign promise 6 - 1 = 5 bytes.
  const std::string decoded = Base64DecodeString("!!!!@@@=");
  EXPECT_EQ(decoded.size(), 5u);
}

}  // namespace
}  // namespace qm::crashreport
