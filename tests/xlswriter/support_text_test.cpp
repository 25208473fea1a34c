// Conversions between 8-bit text, UTF-16 and BIFF byte strings under the
// library code page.
#include <gtest/gtest.h>

#include <string>

#include "xlswriter/xls_text.h"

namespace qm::xlswriter {
namespace {

using namespace std::string_literals;

// Sets the library code page for one test and puts the old one back.
class LibraryCodePage : public ::testing::Test {
 protected:
  void TearDown() override { SetXLSCodePage(fSaved); }
  // Read while the fixture is built, before a test body sets its own page, so TearDown has the
  // earlier value to put back.
  int32_t fSaved = XLSCodePage();
};

// text is 8-bit text in codePage; biff is the expected option byte followed by the characters.
struct TBiffStringCase {
  const char* name;
  int32_t codePage;
  std::string text;
  std::string biff;
};

class AnsiToBiffStringTest
    : public LibraryCodePage,
      public ::testing::WithParamInterface<TBiffStringCase> {};

// Option byte 0 means one byte per character, 1 means two bytes with the low one first. A single
// character above U+00FF makes the whole string wide: "a\xE8" under 1257 becomes 1, 61 00, 0D 01,
// so the 'a' takes two bytes as well.
TEST_P(AnsiToBiffStringTest, GivesTheOptionByteAndTheCharacters) {
  SetXLSCodePage(GetParam().codePage);
  EXPECT_EQ(AnsiToBiffString(GetParam().text), GetParam().biff);
}

// The s suffix keeps the zero bytes in the expected strings; as a plain literal, "\0Key" would
// become an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiToBiffStringTest,
    ::testing::Values(
        TBiffStringCase{"Empty", 1252, "", "\0"s},
        TBiffStringCase{"Ascii", 1252, "Key", "\0Key"s},
        TBiffStringCase{"LatinOne", 1252, "caf\xE9", "\0caf\xE9"s},
        // The euro sign is byte 0x80 in 1252 but U+20AC.
        TBiffStringCase{"BeyondLatinRange", 1252, "\x80", "\1\xAC\x20"s},
        // Byte 0xA8 of 1257 is U+00D8: compressed, it must be byte 0xD8 (the
        // raw byte 0xA8 would read back as U+00A8).
        TBiffStringCase{"BalticOSlash", 1257, "\xA8", "\0\xD8"s},
        // Byte 0xE8 of 1257 is U+010D, beyond the Latin range.
        TBiffStringCase{"BalticCCaron", 1257, "a\xE8", "\1a\0\x0D\x01"s},
        // Two double-byte characters of 932 give two units.
        TBiffStringCase{"DoubleByte", 932, "\x93\xFA\x96\x7B",
                        "\1\xE5\x65\x2C\x67"s},
        TBiffStringCase{"SystemPage", 0, "A\xE9", "\0A\xE9"s}),
    [](const auto& info) { return info.param.name; });

TEST_F(LibraryCodePage, AnsiToWideGivesOneUnitPerCharacter) {
  SetXLSCodePage(932);
  // Four bytes make two characters here, so the result's length cannot be taken from the byte
  // count.
  EXPECT_EQ(AnsiToWide("\x93\xFA\x96\x7B"), u"\u65E5\u672C");
  SetXLSCodePage(1257);
  EXPECT_EQ(AnsiToWide("\xA8\xE8"), u"\u00D8\u010D");
  EXPECT_EQ(AnsiToWide(""), u"");
}

TEST_F(LibraryCodePage, WideToAnsiMarksCharactersOutsideThePage) {
  SetXLSCodePage(1257);
  EXPECT_EQ(WideToAnsi(u"\u00D8\u010D"), "\xA8\xE8");
  // A character without a byte in the page becomes '?' and the rest is kept. It depends on the
  // page: U+010D is 0xE8 in 1257 but has no byte in 1252.
  EXPECT_EQ(WideToAnsi(u"\u65E5x"), "?x");
  SetXLSCodePage(1252);
  EXPECT_EQ(WideToAnsi(u"\u010D"), "?");
}

TEST_F(LibraryCodePage, AnUnknownCodePageIsTheSystemPage) {
  SetXLSCodePage(12345);
  // The expected euro sign relies on a system page that has it at 0x80, as 1252 does.
  EXPECT_EQ(AnsiToWide("\x80"), u"\u20AC");
}

TEST_F(LibraryCodePage, UTF16BytesRoundTrip) {
  SetXLSCodePage(1257);
  EXPECT_EQ(AnsiToUTF16Bytes("A\xA8"), "A\0\xD8\0"s);
  EXPECT_EQ(UTF16BytesToAnsi("A\0\xD8\0"s), "A\xA8");
  EXPECT_EQ(UTF16BytesToAnsi(""), "");
}

TEST(SupportTextTest, BytesToWideDropsAnOddLastByte) {
  // Five bytes give two units, 0x0041 and 0x20AC; the last 0x41 has no partner and is dropped.
  EXPECT_EQ(BytesToWide("A\0\xAC\x20\x41"s), u"A\u20AC");
  EXPECT_EQ(WideToBytes(u"A\u20AC"), "A\0\xAC\x20"s);
  EXPECT_EQ(BytesToWide(""), u"");
}

TEST(SupportTextTest, CompressedBytesAreWidenedByteForByte) {
  // Each byte gets a zero high byte without regard to the code page, and HasOnlyLowBytes looks for
  // just that: AC 20 fails because its high byte is 0x20.
  EXPECT_EQ(CompressedToUTF16Bytes("A\xE9"), "A\0\xE9\0"s);
  EXPECT_TRUE(HasOnlyLowBytes("A\0\xE9\0"s));
  EXPECT_FALSE(HasOnlyLowBytes("A\0\xAC\x20"s));
  EXPECT_TRUE(HasOnlyLowBytes(""));
}

TEST(SupportTextTest, BiffBytesToWideReadsOnlyUTF16Strings) {
  // The starting text shows whether result was written: a string with option byte 0 or with no
  // bytes at all must leave it alone.
  std::u16string result = u"kept";
  BiffBytesToWide("\0AB"s, result);
  EXPECT_EQ(result, u"kept");
  BiffBytesToWide("", result);
  EXPECT_EQ(result, u"kept");
  BiffBytesToWide("\1A\0\xAC\x20\x01"s, result);
  EXPECT_EQ(result, u"A\u20AC");
}

TEST(SupportTextTest, AnsiToWideBufferTerminatesWithinTheBuffer) {
  char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
  // The terminating zero takes one place, so a buffer of four holds "abc" and one of two holds
  // "z". A buffer of no places gets nothing, not even the zero, so the earlier 'z' stays.
  AnsiToWideBuffer("abcdef", buffer);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  AnsiToWideBuffer("z", std::span<char16_t>(buffer, 2));
  EXPECT_EQ(std::u16string(buffer), u"z");
  AnsiToWideBuffer("q", std::span<char16_t>(buffer, 0));
  EXPECT_EQ(buffer[0], u'z');
}

TEST(SupportTextTest, WideReplaceAllWorksLeftToRightWithoutOverlaps) {
  struct {
    std::u16string s, old, with, expected;
  } const cases[] = {
      {u"aaa", u"aa", u"b", u"ba"},
      {u"a.b.c", u".", u"::", u"a::b::c"},
      {u"Abc", u"a", u"x", u"Abc"},
      {u"abc", u"", u"x", u"abc"},
      {u"", u"a", u"x", u""},
      {u"abab", u"ab", u"", u""},
  };
  // The search goes on behind each match, so "aaa" gives "b" for the first two letters and keeps
  // the third. An empty search text matches nowhere and leaves the string as it is.
  for (const auto& c : cases) {
    EXPECT_EQ(WideReplaceAll(c.s, c.old, c.with), c.expected);
  }
}

TEST(SupportTextTest, CaseMappingKeepsLengthAndZeros) {
  EXPECT_EQ(WideLowerCase(u"HTTP://\u00C9"), u"http://\u00E9");
  // The zero byte does not end the text; the letters after it are mapped too.
  EXPECT_EQ(AnsiUpperCaseEach("workbook\0ab"s), "WORKBOOK\0AB"s);
}

TEST(SupportTextTest, RowAndColumnLimits) {
  EXPECT_TRUE(IsValidRow(0));
  EXPECT_TRUE(IsValidRow(65535));
  // The number must arrive wider than 16 bits, or 65536 would wrap to 0 and pass as a valid row.
  EXPECT_FALSE(IsValidRow(65536));
  EXPECT_FALSE(IsValidRow(-1));
  EXPECT_TRUE(IsValidColumn(255));
  EXPECT_FALSE(IsValidColumn(256));
  EXPECT_FALSE(IsValidColumn(-1));
}

TEST(SupportTextTest, ListSeparatorIsKept) {
  const char saved = XLSListSeparator();
  SetXLSListSeparator(';');
  EXPECT_EQ(XLSListSeparator(), ';');
  // The separator is shared by the whole library and no fixture puts it back here, so the test
  // does it itself. EXPECT_EQ does not leave the test on failure, so this line is still reached.
  SetXLSListSeparator(saved);
}

}  // namespace
}  // namespace qm::xlswriter
