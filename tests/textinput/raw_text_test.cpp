// Well-formed UTF-8 and unsigned UTF-8 told from ASCII and 8-bit text,
// wherever in a long run of ASCII the first byte above 127 stands and in
// pieces of any size; UTF-8 decoded with a character of its own for each
// byte that is not UTF-8, and each character found again at its bytes; a
// character found again among the bytes of every encoding.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "textinput/raw_text.h"
#include "textinput/text_encoding.h"

namespace qm::textinput {
namespace {

// Plain ASCII words, n bytes of them.
std::string Ascii(std::size_t n) {
  std::string text;
  while (text.size() < n) text += "the quick fox ";
  text.resize(n);
  return text;
}

// ASCII of `before` bytes, then `middle`, then ASCII of `after` bytes.
std::string Around(std::size_t before, const std::string& middle, std::size_t after) {
  return Ascii(before) + middle + Ascii(after);
}

struct TUtf8Case {
  const char* what;
  std::string bytes;
  bool valid;
  bool utf8;  // a text of these bytes is read as UTF-8
};

void PrintTo(const TUtf8Case& c, std::ostream* os) { *os << c.what; }

class Utf8Test : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8Test, IsFoundWhereverItStands) {
  const std::string& bytes = GetParam().bytes;
  EXPECT_EQ(IsValidUTF8(bytes), GetParam().valid);
  // Told alike whatever the pieces the bytes come in.
  for (const std::size_t piece : {bytes.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
    TUTF8Evidence evidence;
    for (std::size_t at = 0; at < bytes.size(); at += piece) evidence.Feed(std::string_view(bytes).substr(at, piece));
    evidence.End();
    EXPECT_EQ(evidence.IsUTF8(), GetParam().utf8) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Test,
    ::testing::Values(TUtf8Case{"empty", "", true, false}, TUtf8Case{"ascii, short", Ascii(5), true, false},
                      TUtf8Case{"ascii, long", Ascii(1001), true, false},
                      TUtf8Case{"e acute first", Around(0, "\xC3\xA9", 100), true, true},
                      TUtf8Case{"e acute across eight bytes", Around(7, "\xC3\xA9", 100), true, true},
                      TUtf8Case{"e acute after eight bytes", Around(8, "\xC3\xA9", 7), true, true},
                      TUtf8Case{"e acute last", Around(1000, "\xC3\xA9", 0), true, true},
                      TUtf8Case{"euro sign far in", Around(4099, "\xE2\x82\xAC", 13), true, true},
                      TUtf8Case{"western 8-bit far in", Around(4096, "caf\xE9", 64), false, false},
                      TUtf8Case{"western 8-bit last", Around(63, "\xE9", 0), false, false},
                      TUtf8Case{"continuation byte alone", Around(16, "\x80", 16), false, false},
                      TUtf8Case{"surrogate", Around(9, "\xED\xA0\x80", 9), false, false},
                      TUtf8Case{"cut at the end", Around(3, "\xC3\xA9", 40) + "\xE2\x82", false, false},
                      TUtf8Case{"valid, then 8-bit far on", Around(3, "\xC3\xA9", 500) + "\xE9" + Ascii(20),
                                false, false},
                      TUtf8Case{"many letters, one stray byte", Around(3, "f\xC3\xBCr gr\xC3\xB6\xC3\x9F" "e ", 0) +
                                    std::string(2000, 'x') + "\xFF" + Around(5, "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", 5),
                                false, true},
                      TUtf8Case{"8-bit with one pair that looks like UTF-8",
                                Around(3, "caf\xE9 na\xEFve \xC3\xA9 \xE0 la", 9), false, false}));

// The first well-formed characters beyond ASCII tell: a stray byte after
// the thousandth does not.
TEST(Utf8Evidence, IsToldByTheFirstCharactersBeyondAscii) {
  std::string bytes;
  for (int i = 0; i < 1100; ++i) bytes += "f\xC3\xBCr ";
  bytes += std::string(50, '\xFF');
  TUTF8Evidence evidence;
  EXPECT_FALSE(evidence.Feed(bytes));
  EXPECT_TRUE(evidence.IsUTF8());
}

TEST(Utf8Decoding, EachByteThatIsNotUtf8IsACharacterOfItsOwn) {
  struct TDecodeCase {
    const char* what;
    std::string bytes;
    std::u16string text;
    std::vector<uint32_t> offsets;
  };
  const TDecodeCase cases[] = {
      {"ascii", "ab", u"ab", {0, 1, 2}},
      {"letters of two and three bytes", "\xC3\xBC\xE2\x82\xAC", u"\u00FC\u20AC", {0, 2, 5}},
      {"beyond the BMP", "\xF0\xA0\x80\x80x", u"\U00020000x", {0, 0, 4, 5}},
      {"a stray byte", "a\xFF" "b", u"a\uFFFDb", {0, 1, 2, 3}},
      {"a broken sequence", "\xE2\x82x", u"\uFFFD\uFFFDx", {0, 1, 2, 3}},
      {"an unfinished sequence at the end", "x\xF0\xA0", u"x\uFFFD\uFFFD", {0, 1, 2, 3}},
      {"an overlong form", "\xC0\xAF", u"\uFFFD\uFFFD", {0, 1, 2}},
      {"a surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3}},
      {"a real replacement character", "\xEF\xBF\xBD", u"\uFFFD", {0, 3}},
  };
  for (const TDecodeCase& c : cases) {
    std::u16string text = u">";
    DecodeUTF8(c.bytes, text);
    EXPECT_EQ(text, u">" + c.text) << c.what;
    EXPECT_EQ(UTF8UnitOffsets(c.bytes), c.offsets) << c.what;
  }
}

// The nth character like the anchor from the end, in every encoding: a
// blank stands for every blank, a character of several bytes is found
// only whole.
TEST(Anchors, AreFoundAgainAmongTheBytes) {
  struct TAnchorCase {
    const char* what;
    std::string bytes;
    std::size_t text_start;
    TRawForm form;
    char16_t anchor;
    std::size_t n;
    std::size_t after;  // 0: none
  };
  const TAnchorCase cases[] = {
      {"the last blank", "ab c\nd", 0, TRawForm::CodePage, u' ', 1, 5},
      {"a blank before two more", "a b c\nd", 0, TRawForm::CodePage, u'\n', 3, 2},
      {"a comma", "a,b,c", 0, TRawForm::CodePage, u',', 2, 2},
      {"fewer than asked", "a,b", 0, TRawForm::CodePage, u',', 2, 0},
      {"a NUL as a blank", std::string("a\0b c", 5), 0, TRawForm::CodePage, u' ', 2, 2},
      {"after a signature", "\xEF\xBB\xBF" "a>b", 3, TRawForm::UTF8, u'>', 1, 5},
      {"an ideographic comma", "\xE6\xBC\xA2\xE3\x80\x81\xE6\xBC\xA2", 0, TRawForm::UTF8, u'\u3001', 1, 6},
      {"a letter of two bytes", "\xC3\xA9x\xC3\xA9", 0, TRawForm::UTF8, u'\u00E9', 2, 2},
      {"UTF-16 little-endian", std::string("\xFF\xFE" "a\0,\0b\0", 8), 2, TRawForm::UTF16LittleEndian, u',', 1, 6},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0a\0,\0b", 8), 2, TRawForm::UTF16BigEndian, u',', 1, 6},
      {"no UTF-16 unit's high byte", std::string("\xFF\xFE" "a\x2C" "b\0", 6), 2, TRawForm::UTF16LittleEndian,
       u',', 1, 0},
  };
  for (const TAnchorCase& c : cases)
    EXPECT_EQ(AfterAnchorFromEnd(c.bytes, c.text_start, c.form, c.anchor, c.n), c.after) << c.what;
}

}  // namespace
}  // namespace qm::textinput
