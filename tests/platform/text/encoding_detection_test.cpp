// Telling UTF-16 without a mark from 8-bit text, and the UTF-8 signature.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/text/encoding_detection.h"

namespace qm::platform {
namespace {

// Byte strings built from UTF-16 literals are put to the encoding detectors. LittleEndianBytes
// writes each unit low byte first, so U+03B1 becomes B1 03, and Swapped exchanges the two bytes of
// each pair. One table therefore drives both IsTextUnicode and IsTextReverseUnicode. The UTF-8
// signature is tested apart from it, on literal bytes.
std::string LittleEndianBytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The same units, each high byte first.
std::string Swapped(const std::string& bytes) {
  // With an odd length the last byte has no partner and stays in place. Writing the bound as i + 1
  // < size also keeps an empty string out of the loop without an unsigned underflow.
  std::string swapped = bytes;
  for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  return swapped;
}

// The bytes are in low-byte-first order; unicode is the answer expected for them and, from the
// reverse detector, for their swapped form.
struct DetectionCase {
  const char* what;
  std::string bytes;
  bool unicode;
};

void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.what; }

class Utf16Detection : public ::testing::TestWithParam<DetectionCase> {};

// Each case is tested in both byte orders, and UTF-16 in one order is
// never taken for the other.
TEST_P(Utf16Detection, IsConservative) {
  const DetectionCase& c = GetParam();
  EXPECT_EQ(IsTextUnicode(c.bytes), c.unicode);
  EXPECT_EQ(IsTextReverseUnicode(Swapped(c.bytes)), c.unicode);
  // Only a text recognised in its own order is also checked against the opposite detector.
  if (c.unicode) {
    EXPECT_FALSE(IsTextReverseUnicode(c.bytes));
    EXPECT_FALSE(IsTextUnicode(Swapped(c.bytes)));
  }
}

// Greek units such as B1 03 contain no zero byte, so that short text is accepted only with its
// line break, 0D 00 0A 00. In the odd-offset case the added x and y keep the length even at 86
// bytes, while the line break starts at byte 81, across the unit boundaries. The text with
// embedded zeros needs its explicit length 5, or it would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Detection,
    ::testing::Values(
        DetectionCase{"latin utf-16", LittleEndianBytes(u"Hello, world"), true},
        DetectionCase{"greek utf-16 with a line break",
                      LittleEndianBytes(u"αβγ\r\nδεζ"), true},
        DetectionCase{"greek utf-16 without line breaks",
                      LittleEndianBytes(u"αβγδεζ"), false},
        DetectionCase{"plain ascii", "Hello, world", false},
        DetectionCase{"western 8-bit", "caf\xE9 cr\xE8me", false},
        DetectionCase{"too short", LittleEndianBytes(u"a"), false},
        DetectionCase{"odd byte count", std::string("a\0b\0c", 5), false},
        DetectionCase{"binary zeros", std::string(16, '\0'), false},
        // Long enough to be counted eight bytes at a time, with a tail.
        DetectionCase{"long latin utf-16", LittleEndianBytes(std::u16string(501, u'a') + u"\r\n"), true},
        DetectionCase{"long greek utf-16 with a line break far in",
                      LittleEndianBytes(std::u16string(301, u'\u03B1') + u"\r\n" + std::u16string(9, u'\u03B2')),
                      true},
        DetectionCase{"long 8-bit text with a stray zero byte", std::string(500, 'a') + '\0' + std::string(99, 'b'),
                      false},
        DetectionCase{"utf-16 line break at an odd offset",
                      "x" + LittleEndianBytes(std::u16string(40, u'\u03B1') + u"\r\n") + "y", false},
        DetectionCase{"empty", "", false}));

// All three bytes must be there and must come first; no text need follow them. The hex escape \xBF
// ends before the t only because t is not a hex digit.
TEST(Utf8Signature, IsTheThreeLeadingBytes) {
  EXPECT_TRUE(IsUTF8Signature("\xEF\xBB\xBFtext"));
  EXPECT_TRUE(IsUTF8Signature("\xEF\xBB\xBF"));
  EXPECT_FALSE(IsUTF8Signature("\xEF\xBB"));
  EXPECT_FALSE(IsUTF8Signature("text\xEF\xBB\xBF"));
}

}  // namespace
}  // namespace qm::platform
