// Code-page conversion: round trips, what happens to text that does not fit,
// and surrogate pairs.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/code_pages.h"

namespace qm::platform {
namespace {

// A test name from a case description: its words joined in camel case.
std::string NameOf(const char* what) {
  // GoogleTest accepts only letters, digits and underscores in these names and wants them unique
  // within a suite, so two descriptions that differ only in punctuation would clash. "lone high
  // surrogate in UTF-8" becomes "LoneHighSurrogateInUTF8".
  std::string name;
  bool upper = true;
  for (const char* c = what; *c != '\0'; ++c) {
    // std::isalnum is undefined for negative values, which a plain char above 0x7F can have, hence
    // the cast.
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      // Only the first letter of a word is changed, so "CJK" keeps its capitals.
      name += upper ? static_cast<char>(std::toupper(*c)) : *c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

// The bytes must be the form the encoder itself writes, since the text is encoded back and
// compared with them.
struct RoundTripCase {
  uint32_t codePage;
  std::string bytes;
  std::u16string text;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.codePage; }

class CodePageRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CodePageRoundTrip, DecodesAndEncodesBack) {
  const RoundTripCase& c = GetParam();
  std::u16string decoded;
  ASSERT_TRUE(MultiByteToWideChar(c.codePage, c.bytes, decoded));
  EXPECT_EQ(decoded, c.text);
  std::string encoded;
  // The decoded text is encoded, not the expected one, so this step tests the real output of the
  // first. A refused conversion ends the test before its result is used.
  ASSERT_TRUE(WideCharToMultiByte(c.codePage, decoded, encoded));
  EXPECT_EQ(encoded, c.bytes);
}

// In the 932 row the second character is 96 7B, whose trail byte is also the code of '{', so it
// must be taken together with its lead. In the 1258 row \xEA is the letter and \xF2 a tone mark of
// its own. The UTF-8 row mixes sequences of one, two and four bytes.
INSTANTIATE_TEST_SUITE_P(
    SuitePages, CodePageRoundTrip,
    ::testing::Values(
        RoundTripCase{1252, "caf\xE9 \x80 \x93quoted\x94", u"café € “quoted”"},
        RoundTripCase{1250, "\x9Elu\x9Dou\xE8k\xFD", u"žluťoučký"},
        RoundTripCase{1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"},
        RoundTripCase{1253, "\xE1\xE2\xE3", u"αβγ"},
        RoundTripCase{1254, "\xDDstanbul \xFD\xF0", u"İstanbul ığ"},
        RoundTripCase{1255, "\xF9\xEC\xE5\xED", u"שלום"},
        RoundTripCase{1256, "\xD3\xE1\xC7\xE3", u"سلام"},
        RoundTripCase{1257, "\xE0\xE8\xE6", u"ąčę"},
        RoundTripCase{1258, "Vi\xEA\xF2t", u"Việt"},
        RoundTripCase{874, "\xCA\xC7\xD1\xCA\xB4\xD5", u"สวัสดี"},
        RoundTripCase{932, "\x93\xFA\x96\x7B\x8C\xEA abc", u"日本語 abc"},
        RoundTripCase{936, "\xD6\xD0\xCE\xC4", u"中文"},
        RoundTripCase{949, "\xC7\xD1\xB1\xB9", u"한국"},
        RoundTripCase{950, "\xA4\xA4\xA4\xE5", u"中文"},
        RoundTripCase{65001, "gr\xC3\xBC\xC3\x9F \xF0\x9D\x90\x80",
                      u"grüß \U0001D400"},
        RoundTripCase{437, "\x82\x9C\xE6", u"é£µ"}),
    [](const auto& info) {
      // The page number alone makes the name, so a second row for the same page would give a
      // duplicate, which GoogleTest rejects.
      return "CP" + std::to_string(info.param.codePage);
    });

TEST(CodePages, PrecomposedJoinsSeparateAccents) {
  // 1258 writes the tone mark as its own byte; the decoded word is one
  // precomposed letter unless the caller asks for the marks as they stand.
  std::u16string precomposed, separate;
  ASSERT_TRUE(MultiByteToWideChar(1258, "e\xEC", precomposed, true));
  ASSERT_TRUE(MultiByteToWideChar(1258, "e\xEC", separate, false));
  EXPECT_EQ(precomposed, u"é");
  EXPECT_EQ(separate, u"e\u0301");
}

TEST(CodePages, PrecomposedLetterMissingFromPageIsWrittenDecomposed) {
  // ê is in the page and the acute tone mark is a byte of its own.
  std::string bytes;
  ASSERT_TRUE(WideCharToMultiByte(1258, u"ế", bytes));
  EXPECT_EQ(bytes, "\xEA\xEC");
  std::u16string back;
  // Without the last argument the two bytes come back as one letter, so joining is the default.
  ASSERT_TRUE(MultiByteToWideChar(1258, bytes, back));
  EXPECT_EQ(back, u"ế");
}

TEST(CodePages, CompositeCheckMapsLetterAndAccentToOneByte) {
  std::string bytes;
  // The last argument lets the letter and the accent be joined before the lookup. Page 1252 has no
  // byte for U+0301 itself but has é at 0xE9.
  ASSERT_TRUE(WideCharToMultiByte(1252, u"e\u0301", bytes, true));
  EXPECT_EQ(bytes, "\xE9");
}

struct UnfitCase {
  const char* what;
  uint32_t codePage;
  std::u16string text;
  std::string expected;
};

void PrintTo(const UnfitCase& c, std::ostream* os) { *os << c.what; }

class UnmappableCharacters : public ::testing::TestWithParam<UnfitCase> {};

TEST_P(UnmappableCharacters, BecomeTheDocumentedSubstitute) {
  std::string bytes;
  // The call reports success although characters were replaced, so a true result does not mean
  // that nothing was lost.
  ASSERT_TRUE(WideCharToMultiByte(GetParam().codePage, GetParam().text, bytes));
  EXPECT_EQ(bytes, GetParam().expected) << GetParam().what;
}

// There is one substitute for each character, not for each unit: the emoji's pair gives a single
// '?'. UTF-8 has room for U+FFFD, so there a lone surrogate becomes EF BF BD instead of '?'. The
// letter ǘ is replaced whole, even though the Polish page has ü.
INSTANTIATE_TEST_SUITE_P(
    Substitutes, UnmappableCharacters,
    ::testing::Values(
        UnfitCase{"CJK in a Western page", 1252, u"a中b", "a?b"},
        UnfitCase{"Cyrillic in a Western page", 1252, u"Жx", "?x"},
        UnfitCase{"a pair is one character", 1252, u"a\U0001F600b", "a?b"},
        UnfitCase{"Hangul in Shift-JIS", 932, u"x한", "x?"},
        UnfitCase{"Latin letter with two accents in Polish page", 1250,
                  u"ǘ", "?"},
        UnfitCase{"lone high surrogate in UTF-8", 65001, u"a\xD800z",
                  "a\xEF\xBF\xBDz"},
        UnfitCase{"lone low surrogate in a Western page", 1252, u"a\xDC00z",
                  "a?z"}),
    [](const auto& info) { return NameOf(info.param.what); });

struct BadBytesCase {
  const char* what;
  uint32_t codePage;
  std::string bytes;
  std::u16string expected;
};

void PrintTo(const BadBytesCase& c, std::ostream* os) { *os << c.what; }

class InvalidInputBytes : public ::testing::TestWithParam<BadBytesCase> {};

TEST_P(InvalidInputBytes, BecomeReplacementCharacters) {
  std::u16string text;
  // Malformed input is no failure either; the result is true and the damage shows only as U+FFFD
  // in the text.
  ASSERT_TRUE(MultiByteToWideChar(GetParam().codePage, GetParam().bytes, text));
  EXPECT_EQ(text, GetParam().expected) << GetParam().what;
}

// The number of U+FFFD depends on how far a sequence was valid. E6 97 is a correct beginning cut
// short and gives one. C0 can never start a character, so C0 AF gives two, and ED may not be
// followed by A0, so ED A0 80 gives three. The NUL row passes its length of 3, as a plain literal
// would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Replacements, InvalidInputBytes,
    ::testing::Values(
        BadBytesCase{"stray continuation byte", 65001, "a\x80z", u"a\uFFFDz"},
        BadBytesCase{"truncated sequence at the end", 65001, "ab\xE6\x97",
                     u"ab\uFFFD"},
        BadBytesCase{"overlong form", 65001, "\xC0\xAFx", u"\uFFFD\uFFFDx"},
        BadBytesCase{"encoded surrogate", 65001, "\xED\xA0\x80!",
                     u"\uFFFD\uFFFD\uFFFD!"},
        BadBytesCase{"lead byte at the end", 932, "ab\x93", u"ab\uFFFD"},
        BadBytesCase{"unassigned byte of the Hebrew page", 1255, "a\xD9",
                     u"a\uFFFD"},
        BadBytesCase{"unassigned byte of the Baltic page", 1257, "\xA1",
                     u"\uFFFD"},
        BadBytesCase{"NUL passes through", 1252, std::string("a\0b", 3),
                     std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return NameOf(info.param.what); });

TEST(CodePages, ControlCodesReadAsTheCharactersOfTheSameCode) {
  const std::string controls = "\x1A\x1C\x7F";
  // The pages cover single-byte, double-byte and UTF-8 conversion. Three different codes in one
  // string also show a table that exchanges them.
  for (uint32_t page : {437u, 932u, 1252u, 936u, 65001u}) {
    std::u16string text;
    ASSERT_TRUE(MultiByteToWideChar(page, controls, text));
    EXPECT_EQ(text, u"\x1A\x1C\x7F") << page;
    std::string bytes;
    ASSERT_TRUE(WideCharToMultiByte(page, text, bytes));
    EXPECT_EQ(bytes, controls) << page;
  }
}

// A long text of a single-byte page is decoded a block of ASCII at a time:
// it must come out as its bytes decoded one by one, wherever a byte of the
// page's upper half stands.
TEST(CodePages, ALongTextIsDecodedAsItsBytesOneByOne) {
  std::string bytes;
  // The runs of 'a' grow from 0 to 69 and then start again, so the bytes under test fall at
  // changing distances from the start of a block. The whole text is 8536 bytes long.
  for (int b = 0; b < 256; ++b) bytes += std::string(static_cast<std::size_t>(b % 70), 'a') + static_cast<char>(b);
  // These must be single-byte pages, because the loop below decodes each byte by itself and a lead
  // byte alone would be invalid.
  for (uint32_t page : {437u, 1251u, 1252u}) {
    std::u16string whole;
    ASSERT_TRUE(MultiByteToWideChar(page, bytes, whole, false));
    std::u16string one_by_one;
    for (const char byte : bytes) {
      std::u16string alone;
      ASSERT_TRUE(MultiByteToWideChar(page, std::string(1, byte), alone, false));
      one_by_one += alone;
    }
    EXPECT_EQ(whole, one_by_one) << page;
  }
}

TEST(CodePages, SurrogatePairsSurviveUtf8BothWays) {
  // Each of the three pairs becomes four bytes, so 8 units turn into 14 bytes. U+10FFFF is the
  // last code point there is.
  const std::u16string text = u"x\U00010348\U0001F600\U0010FFFFy";
  std::string bytes;
  ASSERT_TRUE(WideCharToMultiByte(kUTF8CodePage, text, bytes));
  std::u16string back;
  ASSERT_TRUE(MultiByteToWideChar(kUTF8CodePage, bytes, back));
  EXPECT_EQ(back, text);
}

TEST(CodePages, SurrogatePairsOfChineseExtensionBSurviveGbk) {
  // A character outside the page is one '?', never two.
  std::string bytes;
  // Four units become five bytes: two for each Chinese character of the page and one for the pair
  // between them.
  ASSERT_TRUE(WideCharToMultiByte(936, u"中\U00020000文", bytes));
  EXPECT_EQ(bytes, "\xD6\xD0?\xCE\xC4");
}

TEST(CodePages, UnsupportedPageIsRefusedByTheWindowsFormsOnly) {
  // The output starts out filled, so finding it empty shows that a refused call clears it.
  std::u16string text = u"left";
  EXPECT_FALSE(IsSupportedCodePage(12345));
  EXPECT_FALSE(MultiByteToWideChar(12345, "abc", text));
  EXPECT_TRUE(text.empty());
  std::string bytes = "left";
  EXPECT_FALSE(WideCharToMultiByte(12345, u"abc", bytes));
  EXPECT_TRUE(bytes.empty());
  // The conversions later code calls fall back to the default page.
  EXPECT_EQ(ConvertedToWideString(12345, "caf\xE9"), u"café");
  EXPECT_EQ(ConvertedToAnsiString(12345, u"café"), "caf\xE9");
}

TEST(CodePages, EmptyTextConvertsToEmptyText) {
  EXPECT_EQ(ConvertedToWideString(932, ""), u"");
  EXPECT_EQ(ConvertedToAnsiString(65001, u""), "");
}

TEST(CodePages, SingleByteAndMultiBytePagesAreTold) {
  for (uint32_t page : {874u, 1250u, 1252u, 1258u, 437u})
    EXPECT_TRUE(IsSingleByteCodePage(page)) << page;
  // The last entry is the unsupported page, so a false result alone does not prove that a page is
  // multi-byte.
  for (uint32_t page : {932u, 936u, 949u, 950u, 65001u, 12345u})
    EXPECT_FALSE(IsSingleByteCodePage(page)) << page;
}

TEST(CodePages, OffsetsPointAtTheFirstByteOfEachCharacter) {
  std::u16string text;
  std::vector<int32_t> offsets;
  // One offset belongs to each UTF-16 unit. The é takes bytes 1 and 2, the stray 0x80 is byte 3,
  // and the four-byte character starts at 4, so both halves of its pair carry 4 and z follows at
  // 8.
  ASSERT_TRUE(MultiByteToWideCharWithOffsets(
      65001, "a\xC3\xA9\x80\xF0\x9F\x98\x80z", text, offsets));
  EXPECT_EQ(text, u"aé\uFFFD\U0001F600z");
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 1, 3, 4, 4, 8}));
}

}  // namespace
}  // namespace qm::platform
