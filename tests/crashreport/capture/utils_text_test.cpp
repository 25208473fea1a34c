// Text routines: searching, replacing, flattening, padding, float texts,
// splitting, UTF-8 and version comparison.
#include <gtest/gtest.h>

#include "crashreport/capture/utils_text.h"
#include "crashreport/capture/utils_utf8.h"
#include "crashreport/capture/utils_version.h"

namespace qm::crashreport {
namespace {

TEST(UtilsText, PosFromSearchesFromTheGivenPosition) {
  // Positions count from 1, and 0 means not found. In xxabab the matches are at 3 and 5, so a
  // search from 4 gives 5, and one from 6 sees only the last b.
  EXPECT_EQ(PosFrom("ab", "xxabab", 1), 3u);
  EXPECT_EQ(PosFrom("ab", "xxabab", 4), 5u);
  EXPECT_EQ(PosFrom("ab", "xxabab", 6), 0u);
  EXPECT_EQ(PosFrom("AB", "xxabab", 1), 0u);
}

TEST(UtilsText, ReplaceAllStopsAtTheFirstZeroAndDoesNotOverlap) {
  // The search resumes after the replaced text: the first two letters become b and the single a
  // left over no longer matches.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  // The explicit length 6 keeps the zero and what follows it in the input. The result ends before
  // the zero, so the second dot is dropped and not replaced.
  EXPECT_EQ(ReplaceAll(std::string("x.y\0.z", 6), ".", "-"), "x-y");
  EXPECT_EQ(RemoveVSHostSuffix("Demo.vshost.exe"), "Demo.exe");
}

TEST(UtilsText, FlattenAndPad) {
  // A \r\n pair counts as one break here and gives a single space.
  EXPECT_EQ(FlattenControlChars("one\r\ntwo\tthree"), "one two three");
  EXPECT_EQ(PadRightTo("abc", 5), "abc  ");
  EXPECT_EQ(PadRightTo("abcdef", 3), "abcdef");
}

TEST(UtilsText, ConditionalTexts) {
  EXPECT_EQ(IfThenStr(true, "shown"), "shown");
  EXPECT_EQ(IfThenStr(false, "shown"), "");
  EXPECT_EQ(ChooseStr(true, "a", "b"), "a");
  EXPECT_EQ(ChooseStr(false, "a", "b"), "b");
}

TEST(UtilsText, FloatTextsUseADotWhateverTheLocale) {
  EXPECT_EQ(FloatToStrDot(1.5), "1.5");
  double value = 0;
  EXPECT_TRUE(StrToFloatDot(" 2.25 ", value));
  EXPECT_EQ(value, 2.25);
  // A comma makes the whole text invalid; the routine does not settle for the leading 2.
  EXPECT_FALSE(StrToFloatDot("2,25", value));
  EXPECT_FALSE(StrToFloatDot("", value));
}

struct TSplitCase {
  const char* text;
  bool addEmpty, keepSeparators;
  std::vector<std::string> pieces;
};

TEST(UtilsText, SplitByCharSet) {
  // Pieces lose their outer blanks. A separator at the end adds no empty piece even when empty
  // ones are wanted, and an empty text gives no pieces. With keepSeparators the separator closes
  // its piece, so the blank in "b ;" is an inner one and stays.
  const TSplitCase cases[] = {
      {" a ; b;;c ", false, false, {"a", "b", "c"}},
      {"a;;c;", true, false, {"a", "", "c"}},
      {"a;b ;c", false, true, {"a;", "b ;", "c"}},
      {"", true, false, {}},
  };
  for (const TSplitCase& c : cases) {
    std::vector<std::string> pieces;
    SplitByCharSet(c.text, pieces, MakeCharSet(";"), c.addEmpty, c.keepSeparators);
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(UtilsText, SplitByCharSetTrimmedKeepsInnerEmptyPieces) {
  std::vector<std::string> pieces;
  // Separators and blanks at both ends go first, leaving "a, ,b". The blank piece in the middle is
  // then trimmed to an empty one and kept.
  SplitByCharSetTrimmed(MakeCharSet(",;"), ",;a, ,b ; ", pieces);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b"}));
}

struct TUtf8Case {
  std::u16string wide;
  std::string utf8;
};

TEST(UtilsUtf8, EncodesEveryCharacterAsValidUtf8) {
  // The last case is half of a surrogate pair on its own. It cannot be encoded, so U+FFFD (EF BF
  // BD) takes its place and the x after it survives.
  const TUtf8Case cases[] = {
      {u"abc", "abc"},
      {u"\u00e9", "\xC3\xA9"},
      {u"\u20ac", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // one sequence, not two halves
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},
  };
  for (const TUtf8Case& c : cases) {
    std::string out(16, '\0');
    // The returned count includes the closing zero, hence n - 1 below. A null buffer only
    // measures, so a caller can ask for the size first.
    const size_t n = WideToUTF8Buffer(out.data(), out.size(), c.wide.data(), c.wide.size());
    EXPECT_EQ(out.substr(0, n - 1), c.utf8);
    EXPECT_EQ(WideToUTF8Buffer(nullptr, 0, c.wide.data(), c.wide.size()), c.utf8.size() + 1);
  }
}

TEST(UtilsUtf8, StopsBeforeACharacterThatDoesNotFit) {
  const std::u16string wide = u"a\u20ac";
  // The euro sign needs three bytes, but after the a only two are left, one of them for the
  // closing zero. Nothing of the sign is written, and the count is 2: the a and the zero.
  char out[3] = {'x', 'x', 'x'};
  EXPECT_EQ(WideToUTF8Buffer(out, sizeof out, wide.data(), wide.size()), 2u);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[1], '\0');
}

TEST(UtilsUtf8, StringToUtf8KeepsWellFormedTextAndMendsBrokenBytes) {
  EXPECT_EQ(StringToUTF8Ansi(""), "");
  EXPECT_EQ(StringToUTF8Ansi("caf\xC3\xA9 \xF0\x9F\x98\x80"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  // The literal is split because \xFF followed directly by b would be read as one longer hex
  // escape.
  EXPECT_EQ(StringToUTF8Ansi("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

struct TVersionCase {
  const char* reference;
  const char* version;
  bool newer;
};

TEST(UtilsVersion, NormalizedTexts) {
  // Parts are padded to five digits and missing ones filled in up to four, so that comparing the
  // texts orders them as numbers: 00032 sorts before 00100, although "32" sorts after "100". A
  // longer part is kept whole, and an empty text stays empty.
  EXPECT_EQ(NormalizeVersionText("6.1.3"), "00006.00001.00003.00000");
  EXPECT_EQ(NormalizeVersionText("1.2.3 beta"), "00001.00002.00003 beta.00000");
  EXPECT_EQ(NormalizeVersionText("1234567.1.2.3"), "1234567.00001.00002.00003");
  EXPECT_EQ(NormalizeVersionText(""), "");
}

TEST(UtilsVersion, VersionIsNewer) {
  // The question is whether the second version is newer than the first. Equal versions are not,
  // and an empty text on either side gives false.
  const TVersionCase cases[] = {
      {"7.2.32", "7.2.100", true}, {"7.2.32", "10.0", true},  {"7.2.32", "7.2.32", false},
      {"7.2.32", "7.2.4", false},  {"7.2.32", "", false},     {"", "7.2.32", false},
  };
  for (const TVersionCase& c : cases)
    EXPECT_EQ(VersionIsNewer(c.reference, c.version), c.newer) << c.reference << " " << c.version;
}

}  // namespace
}  // namespace qm::crashreport
