// Character kinds: the bits of a table of characters, surrogate pairs, 8-bit
// text by code page, and the writing-direction classes.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/char_kinds.h"

namespace qm::platform {
namespace {

// Checks how characters are sorted into kinds, from single code points through UTF-16 and 8-bit
// text to the reader call that takes either width. Tables of cases feed one parameterised check
// each, and the remaining tests compare whole result arrays. Such an array has one entry for each
// UTF-16 unit or byte, not for each character, so the caller sizes it from the text before the
// call. Kinds are compared for equality, so an extra bit fails a test just as a missing one does.
constexpr uint16_t kUpperLetter = kCharUpper | kCharAlpha | kCharDefined;
constexpr uint16_t kLowerLetter = kCharLower | kCharAlpha | kCharDefined;
constexpr uint16_t kUncasedLetter = kCharAlpha | kCharDefined;
constexpr uint16_t kPunctuation = kCharPunct | kCharDefined;

// The code point is 32 bits wide so that the table can hold supplementary characters and values
// past Unicode such as 0x110000. An expected value of 0 means that no bit is set, not even
// kCharDefined.
struct KindCase {
  char32_t c;
  uint16_t kinds;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case. The
// longest result, "U+" with eight hex digits and the terminator, takes 11 of the 16 bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c.c));
  *os << text;
}

class CharacterKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(CharacterKinds, HaveTheirBits) {
  const KindCase& c = GetParam();
  EXPECT_EQ(CharKindsOfCodePoint(c.c), c.kinds);
  // The cast would cut a larger value: 0x1D400 would turn into 0xD400, a Hangul syllable with
  // other kinds. The 16-bit form is therefore compared only below 0x10000.
  if (c.c < 0x10000) {
    EXPECT_EQ(CharKindsOf(static_cast<char16_t>(c.c)), c.kinds);
  }
}

// Neighbouring rows pin single bits: tab has kCharBlank and newline does not, and '7' is a hex
// digit while U+0661 is only a digit. U+0000 is a defined control character, unlike the unassigned
// U+0378, which gets 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterKinds,
    ::testing::Values(
        // ASCII letters and digits; A-F and a-f are hex digits too.
        KindCase{U'A', kUpperLetter | kCharHexDigit},
        KindCase{U'a', kLowerLetter | kCharHexDigit},
        KindCase{U'G', kUpperLetter}, KindCase{U'z', kLowerLetter},
        KindCase{U'7', kCharDigit | kCharHexDigit | kCharDefined},
        KindCase{0xFF21, kUpperLetter | kCharHexDigit},  // fullwidth A
        // Latin letters with accents, and the sharp s.
        KindCase{0x00C9, kUpperLetter}, KindCase{0x00E9, kLowerLetter},
        KindCase{0x00DF, kLowerLetter},
        // Combining marks are defined and nothing else, so they continue a
        // word; a spacing vowel sign of Devanagari as well.
        KindCase{0x0301, kCharDefined}, KindCase{0x0308, kCharDefined},
        KindCase{0x0651, kCharDefined}, KindCase{0x093E, kCharDefined},
        // Spaces, blanks and controls.
        KindCase{U' ', kCharSpace | kCharBlank | kCharDefined},
        KindCase{0x00A0, kCharSpace | kCharBlank | kCharDefined},
        KindCase{0x3000, kCharSpace | kCharBlank | kCharDefined},
        KindCase{U'\t', kCharControl | kCharSpace | kCharBlank | kCharDefined},
        KindCase{U'\n', kCharControl | kCharSpace | kCharDefined},
        KindCase{0x0085, kCharControl | kCharSpace | kCharDefined},
        KindCase{0x2028, kCharSpace | kCharDefined},
        KindCase{0, kCharControl | kCharDefined},
        KindCase{0x001B, kCharControl | kCharDefined},
        // Punctuation, symbols, fractions, format and private use.
        KindCase{U',', kPunctuation}, KindCase{U'$', kPunctuation},
        KindCase{U'\'', kPunctuation}, KindCase{0x2019, kPunctuation},
        KindCase{0x00BD, kPunctuation}, KindCase{0x3002, kPunctuation},
        KindCase{0x200D, kPunctuation}, KindCase{0xE000, kPunctuation},
        // CJK, kana, Hangul, right-to-left letters and other digits.
        KindCase{0x4E2D, kUncasedLetter}, KindCase{0x3042, kUncasedLetter},
        KindCase{0xAC00, kUncasedLetter}, KindCase{0x0627, kUncasedLetter},
        KindCase{0x05D0, kUncasedLetter},
        KindCase{0x0661, kCharDigit | kCharDefined},
        // Supplementary letters and symbols.
        KindCase{0x1D400, kUpperLetter}, KindCase{0x20000, kUncasedLetter},
        KindCase{0x1F600, kPunctuation},
        // Unassigned code points, surrogates and values beyond Unicode.
        KindCase{0x0378, 0}, KindCase{0xD800, 0}, KindCase{0xDFFF, 0},
        KindCase{0x110000, 0}));

TEST(CharacterKindsOfText, BothUnitsOfAPairGetThePairsKinds) {
  // Four characters in six units: 'a', D835 DC00, D83D DE00, 'b'. The array is sized by units, so
  // each pair fills two entries with the same value.
  const std::u16string text = u"a\U0001D400\U0001F600b";
  std::vector<uint16_t> kinds(text.size());
  ASSERT_TRUE(GetStringTypeKinds(text, kinds));
  EXPECT_EQ(kinds, (std::vector<uint16_t>{
                       kLowerLetter | kCharHexDigit, kUpperLetter,
                       kUpperLetter, kPunctuation, kPunctuation,
                       kLowerLetter | kCharHexDigit}));
}

TEST(CharacterKindsOfText, UnpairedSurrogatesGetNothing) {
  // The low half stands before the high half, so the two do not form a pair.
  const std::u16string text = {u'x', 0xDC00, 0xD800};
  // Filling with 0xFFFF shows that the zeros are written by the call and are not left over from
  // the vector.
  std::vector<uint16_t> kinds(text.size(), 0xFFFF);
  ASSERT_TRUE(GetStringTypeKinds(text, kinds));
  EXPECT_EQ(kinds, (std::vector<uint16_t>{kLowerLetter, 0, 0}));
}

// A long text is classified as its characters are one by one, whether a
// unit stands among others of the first block (ASCII and Latin-1) or not,
// and wherever a pair or an unpaired surrogate falls.
TEST(CharacterKindsOfText, ALongTextGetsTheKindsOfItsCharactersOneByOne) {
  const std::u16string pieces[] = {u"plain words, ", u"caf\u00E9 ", u"\u03B1\u03B2\u03B3", u"\U0001D400",
                                   std::u16string{0xD800}, std::u16string{0xDC00}, u"\u6F22\u5B57", u"\t\n"};
  std::u16string text;
  // The step visits the pieces in the order 0, 1, 6, 7, 4, 5, 2, 3 and then starts again, so all
  // eight are used. One round is 29 units; 103 rounds give 2987, and the 13 units of the first
  // piece bring the text to exactly 3000.
  for (std::size_t i = 0; text.size() < 3000; i = (i * 5 + 1) % std::size(pieces)) text += pieces[i];
  std::vector<uint16_t> kinds(text.size());
  ASSERT_TRUE(GetStringTypeKinds(text, kinds));
  for (std::size_t i = 0; i < text.size();) {
    // The mask keeps the top six bits, which tell a high half (0xD800) from a low one (0xDC00).
    // The length is tested before the next unit is read. A pair has to be classified whole,
    // because its halves alone would get 0.
    const bool pair = (text[i] & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00;
    const std::size_t units = pair ? 2 : 1;
    std::vector<uint16_t> alone(units);
    ASSERT_TRUE(GetStringTypeKinds(std::u16string_view(text).substr(i, units), alone));
    for (std::size_t k = 0; k < units; ++k) EXPECT_EQ(kinds[i + k], alone[k]) << "at " << i + k;
    i += units;
  }
}

TEST(CharacterKindsOfText, RefusesTooSmallAnArray) {
  std::vector<uint16_t> kinds(2);
  EXPECT_FALSE(GetStringTypeKinds(u"abc", kinds));
  EXPECT_FALSE(GetStringTypeKinds(std::string_view("abc"), 1033, kinds));
}

// The expected kinds are listed byte by byte, so a double-byte character appears twice in them.
struct ByteKindsCase {
  const char* what;
  uint32_t lcid;
  std::string bytes;
  std::vector<uint16_t> kinds;
};

void PrintTo(const ByteKindsCase& c, std::ostream* os) { *os << c.what; }

class CharacterKindsOfBytes : public ::testing::TestWithParam<ByteKindsCase> {};

TEST_P(CharacterKindsOfBytes, FollowTheLanguagesCodePage) {
  const ByteKindsCase& c = GetParam();
  std::vector<uint16_t> kinds(c.bytes.size());
  ASSERT_TRUE(GetStringTypeKinds(std::string_view(c.bytes), c.lcid, kinds));
  EXPECT_EQ(kinds, c.kinds);
}

// The letter after a hex escape matters: 'g' cannot extend "\xC9", but 'a' would extend "\xFA",
// hence the split literals. In the row with the ASCII trail byte, 0x41 after the lead byte 0x83
// takes the kinds of the whole character, while the "A" after it is an upper-case hex digit.
INSTANTIATE_TEST_SUITE_P(
    Pages, CharacterKindsOfBytes,
    ::testing::Values(
        ByteKindsCase{"western", 1033, "\xC9g,",
                      {kUpperLetter, kLowerLetter, kPunctuation}},
        // Taken four bytes at a time, then the rest one by one.
        ByteKindsCase{"western, nine bytes", 1033, "gg,\xC9,\xC9g,\xE9",
                      {kLowerLetter, kLowerLetter, kPunctuation, kUpperLetter, kPunctuation, kUpperLetter,
                       kLowerLetter, kPunctuation, kLowerLetter}},
        ByteKindsCase{"russian", 1049, "\xC4\xE4",
                      {kUpperLetter, kLowerLetter}},
        ByteKindsCase{"japanese double byte", 1041, "\x93\xFA" "a",
                      {kUncasedLetter, kUncasedLetter,
                       kLowerLetter | kCharHexDigit}},
        ByteKindsCase{"japanese ascii trail byte", 1041, "\x83\x41" "A",
                      {kUncasedLetter, kUncasedLetter,
                       kUpperLetter | kCharHexDigit}},
        ByteKindsCase{"unicode only language, bad byte", 1081, "g\x80g",
                      {kLowerLetter, 0, kLowerLetter}}));

TEST(CharacterKindsForReaders, SelectsKindsOrDirections) {
  const std::u16string text = u"a\u05D0 1,+$!\u0661\n\t";
  std::vector<uint16_t> classes(text.size());
  // The first argument goes with the width of the text: true for UTF-16, false for 8-bit text read
  // in the page of the language. The count is in units of that width.
  ASSERT_TRUE(GetStringTypeExNT2000(true, 1033, TStringTypeInfo::CType2,
                                    classes, static_cast<int32_t>(text.size()),
                                    text.data()));
  // Newline and tab share kCharSpace among the kinds but fall into different direction classes
  // here, block and segment separator.
  EXPECT_EQ(classes,
            (std::vector<uint16_t>{
                kBidiLeftToRight, kBidiRightToLeft, kBidiWhiteSpace,
                kBidiEuropeanNumber, kBidiCommonSeparator,
                kBidiEuropeanSeparator, kBidiEuropeanTerminator,
                kBidiOtherNeutral, kBidiArabicNumber, kBidiBlockSeparator,
                kBidiSegmentSeparator}));

  std::vector<uint16_t> kinds(3);
  ASSERT_TRUE(GetStringTypeExNT2000(false, 1033, TStringTypeInfo::CType1,
                                    kinds, 3, "a\xE9 "));
  EXPECT_EQ(kinds, (std::vector<uint16_t>{kLowerLetter | kCharHexDigit,
                                          kLowerLetter,
                                          kCharSpace | kCharBlank |
                                              kCharDefined}));
}

TEST(CharacterKindsForReaders, RefusesBadArguments) {
  std::vector<uint16_t> kinds(4);
  // Each call breaks one argument and keeps the others valid: a null text with a count of 2, then
  // a negative count, then five characters for four entries.
  EXPECT_FALSE(GetStringTypeExNT2000(true, 1033, TStringTypeInfo::CType1,
                                     kinds, 2, nullptr));
  EXPECT_FALSE(GetStringTypeExNT2000(true, 1033, TStringTypeInfo::CType1,
                                     kinds, -1, u"ab"));
  EXPECT_FALSE(GetStringTypeExNT2000(false, 1033, TStringTypeInfo::CType1,
                                     kinds, 5, "abcde"));
}

TEST(CharacterKindsForReaders, ZeroWidthJoinersBecomeWordContinuing) {
  const std::u16string text = u"\u0915\u094D\u200D\u0937 \u200C";
  std::vector<uint16_t> kinds(text.size());
  ASSERT_TRUE(GetStringTypeKinds(text, kinds));
  EXPECT_EQ(kinds[2], kPunctuation);
  // This works on kinds that are already filled in for the same text, so it has to follow
  // GetStringTypeKinds. It turns both joiners from punctuation into kCharDefined alone, the value
  // combining marks have, and leaves the space and the letters as they were.
  SetZeroWidthJoinersToDefined(text, kinds);
  EXPECT_EQ(kinds, (std::vector<uint16_t>{kUncasedLetter, kCharDefined,
                                          kCharDefined, kUncasedLetter,
                                          kCharSpace | kCharBlank |
                                              kCharDefined,
                                          kCharDefined}));
}

}  // namespace
}  // namespace qm::platform
