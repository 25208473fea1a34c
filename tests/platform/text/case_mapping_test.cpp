// Case mapping by language: Turkish dotted and dotless i, German sharp s,
// and the one-for-one forms that keep buffers their length.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/text/case_mapping.h"
#include "tests/platform/text/test_languages.h"

namespace qm::platform {
namespace {

using testing::kEnglish;
using testing::kGerman;
using testing::kTurkish;

// Checks upper, lower and title casing for several languages, on UTF-16 text and on bytes in a
// language's code page. Tables of cases run through parameterised tests, first the mappings that
// may change the length of a text, then those that keep it. The in-place tests use Capitalise on a
// span, which cannot grow. Two further tests compare a long text cased in one call with the same
// text cased piece by piece, so the expected value there comes from Capitalise itself and the
// tables have to vouch for the single characters.
constexpr uint32_t kAzerbaijani = 1068;
constexpr uint32_t kRussian = 1049;
constexpr uint32_t kJapanese = 1041;

using TMapping = std::u16string (*)(std::u16string_view, uint32_t);

// The mapping is a plain function pointer, so functions with the TMapping signature can share one
// test body.
struct MappingCase {
  const char* what;
  TMapping mapping;
  uint32_t lcid;
  std::u16string text;
  std::u16string expected;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.what; }

class CaseMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CaseMapping, FollowsTheLanguage) {
  const MappingCase& c = GetParam();
  EXPECT_EQ(c.mapping(c.text, c.lcid), c.expected);
}

// WinUpperCased also has an overload for bytes; this wrapper settles on the UTF-16 one and has
// exactly the type TMapping asks for.
std::u16string WinUpperCased16(std::u16string_view text, uint32_t lcid) {
  return WinUpperCased(text, lcid);
}

// Results here may be longer than the text: "straße" has six units and "STRASSE" seven, and
// outside Turkish the dotted capital İ becomes i followed by the combining dot U+0307. In Turkish
// and Azerbaijani i pairs with İ and ı with I. A capital sigma at the end of a word becomes ς,
// elsewhere σ.
INSTANTIATE_TEST_SUITE_P(
    Full, CaseMapping,
    ::testing::Values(
        MappingCase{"sharp s doubles", UpperCased, kGerman, u"straße",
                    u"STRASSE"},
        MappingCase{"turkish dotted capital", UpperCased, kTurkish,
                    u"istanbul ığdır", u"İSTANBUL IĞDIR"},
        MappingCase{"azerbaijani dotted capital", UpperCased, kAzerbaijani,
                    u"bakı şəhəri", u"BAKI ŞƏHƏRİ"},
        MappingCase{"english i", UpperCased, kEnglish, u"istanbul",
                    u"ISTANBUL"},
        MappingCase{"turkish dotless small", LowerCased, kTurkish,
                    u"DİYARBAKIR", u"diyarbakır"},
        MappingCase{"english keeps the dot as a mark", LowerCased, kEnglish,
                    u"İ", u"i\u0307"},
        MappingCase{"greek final sigma", LowerCased, 1032, u"ΟΔΟΣ", u"οδος"},
        MappingCase{"title of each word", TitleCasedString, kEnglish,
                    u"hello wORLD", u"Hello World"},
        MappingCase{"turkish title", TitleCasedString, kTurkish,
                    u"izmir ılgaz", u"İzmir Ilgaz"}));

// Here the result has as many units as the text, so ß stays as it is. U+10428 and its capital
// U+10400 both take two units, so a surrogate pair can be mapped without a change of length; half
// a pair is passed through while the letters around it are still cased.
INSTANTIATE_TEST_SUITE_P(
    OneForOne, CaseMapping,
    ::testing::Values(
        MappingCase{"sharp s stays", WinUpperCased16, kGerman, u"straße",
                    u"STRAßE"},
        MappingCase{"turkish upper", WinUpperCased16, kTurkish, u"istanbul ı",
                    u"İSTANBUL I"},
        MappingCase{"english upper", WinUpperCased16, kEnglish, u"istanbul",
                    u"ISTANBUL"},
        MappingCase{"turkish lower", WinLowerCased, kTurkish, u"DİYARBAKIR",
                    u"diyarbakır"},
        MappingCase{"english lower", WinLowerCased, kEnglish, u"DIYARBAKIR",
                    u"diyarbakir"},
        MappingCase{"title of a word", TitleCase, kEnglish, u"'tIS",
                    u"'Tis"},
        MappingCase{"turkish title of a word", TitleCase, kTurkish,
                    u"iSTANBUL", u"İstanbul"},
        MappingCase{"pair stays a pair", WinUpperCased16, kEnglish,
                    u"\U00010428x", u"\U00010400X"},
        MappingCase{"unpaired surrogate stays", WinUpperCased16, kEnglish,
                    std::u16string{u'a', 0xD801, u'b'},
                    std::u16string{u'A', 0xD801, u'B'}}));

TEST(CaseMappingInPlace, KeepsTheBufferLength) {
  std::u16string buffer = u"weiß und grün";
  Capitalise(std::span<char16_t>(buffer), kGerman);
  EXPECT_EQ(buffer, u"WEIß UND GRÜN");
}

// ASCII letters beside other characters, the Turkic i among ASCII letters,
// and surrogates at the edges of the runs that need a lookup.
TEST(CaseMappingInPlace, AsciiAndOtherCharactersMixed) {
  // The language matters beside the text: "istanbul" appears under Turkish and English with
  // different capitals for the i.
  struct TCase {
    uint32_t lcid;
    std::u16string text, expected;
  };
  const TCase cases[] = {
      {kTurkish, u"istanbul ılık", u"İSTANBUL ILIK"},
      {kEnglish, u"istanbul", u"ISTANBUL"},
      {kEnglish, u"a𐐨b𐐨", u"A𐐀B𐐀"},
      {kEnglish, std::u16string{u'a', 0xD801, u'b'}, std::u16string{u'A', 0xD801, u'B'}},
      {kRussian, u"abc дом xyz", u"ABC ДОМ XYZ"},
  };
  for (const TCase& c : cases) {
    std::u16string buffer = c.text;
    Capitalise(std::span<char16_t>(buffer), c.lcid);
    EXPECT_EQ(buffer, c.expected) << c.lcid;
  }
}

struct BytesCase {
  const char* what;
  uint32_t lcid;
  std::string text;
  std::string expected;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.what; }

class CaseMappingOfBytes : public ::testing::TestWithParam<BytesCase> {};

// The function that returns a new string and the one that works in place must agree on the same
// bytes.
TEST_P(CaseMappingOfBytes, UpperCasesInTheLanguagesPage) {
  const BytesCase& c = GetParam();
  EXPECT_EQ(WinUpperCased(std::string_view(c.text), c.lcid), c.expected);
  std::string buffer = c.text;
  Capitalise(std::span<char>(buffer), c.lcid);
  EXPECT_EQ(buffer, c.expected);
}

// The page belonging to the language decides what a byte means. In the western page ÿ is FF and
// its capital 9F, while the capital of the micro sign is a Greek letter the page lacks, so B5
// stays. In Shift-JIS 83 61 is one character whose second byte merely looks like "a" and must not
// change; 82 81, the full-width a, becomes 82 60. A lead byte with nothing after it is left alone.
INSTANTIATE_TEST_SUITE_P(
    Pages, CaseMappingOfBytes,
    ::testing::Values(
        BytesCase{"western", kGerman, "stra\xDF" "e \xE9", "STRA\xDF" "E \xC9"},
        BytesCase{"y diaeresis moves", kEnglish, "\xFF", "\x9F"},
        BytesCase{"micro sign has no capital here", kEnglish, "\xB5", "\xB5"},
        BytesCase{"turkish page", kTurkish, "i\xFD", "\xDDI"},
        BytesCase{"cyrillic page", kRussian, "\xE4\xE0", "\xC4\xC0"},
        BytesCase{"shift-jis trail byte is not a letter", kJapanese,
                  "\x83\x61" "a\x82\x81", "\x83\x61" "A\x82\x60"},
        BytesCase{"broken lead byte at the end", kJapanese, "a\x83", "A\x83"}));

// A long text is cased eight ASCII bytes at a time: it must come out as
// its bytes cased one by one, whatever stands around them and wherever an
// eight-byte step falls.
TEST(CaseMappingOfBytes, ALongTextIsCasedAsItsBytesOneByOne) {
  // The characters @, [, ` and { are the direct neighbours of A, Z, a and z, so a range check off
  // by one would show.
  std::string text = "The quick brown fox jumps over the lazy dog; {[@`az]} ";
  for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
  // The literal is split after \xDF because a hex escape would otherwise take in the following e
  // as another digit.
  text += "istanbul izmir stra\xDF" "e \xE9t\xE9 \xFD\xE4\xE0";
  // These three languages have single-byte pages, so cutting the text into bytes cannot split a
  // character. Japanese is left out for that reason.
  for (const uint32_t lcid : {kGerman, kTurkish, kRussian}) {
    // Shifts 0 to 7 put each character at each of the eight places within a step.
    for (std::size_t shift = 0; shift < 8; ++shift) {
      std::string whole = std::string(shift, 'q') + text;
      std::string by_bytes = whole;
      for (char& c : by_bytes) Capitalise(std::span<char>(&c, 1), lcid);
      Capitalise(std::span<char>(whole), lcid);
      EXPECT_EQ(whole, by_bytes) << "language " << lcid << ", shifted " << shift;
    }
  }
}

// A long text of UTF-16 is cased a block of ASCII at a time: it must come
// out as its characters cased one by one, wherever a block falls.
TEST(CaseMappingInPlace, ALongTextIsCasedAsItsCharactersOneByOne) {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"The quick brown fox {[@`az]} ";
  text += u"istanbul ılık weiß grün a𐐨b дом ";
  // Doubling the text puts a long ASCII run after the other characters too, so the change back to
  // ASCII is covered.
  text += text;
  for (const uint32_t lcid : {kEnglish, kTurkish, kGerman}) {
    // Seven starts, 0 to 30 in steps of 5, move the text against the block limits.
    for (std::size_t shift = 0; shift < 32; shift += 5) {
      std::u16string whole = std::u16string(shift, u'q') + text;
      std::u16string one_by_one = whole;
      for (std::size_t i = 0; i < one_by_one.size();) {
        // The mask picks out high surrogates, D800 to DBFF. Such a unit must go in together with
        // its partner, since half of 𐐨 alone would stay unchanged. The text has no unpaired ones,
        // so two units are there to take.
        const std::size_t units = (one_by_one[i] & 0xFC00) == 0xD800 ? 2 : 1;
        Capitalise(std::span<char16_t>(one_by_one).subspan(i, units), lcid);
        i += units;
      }
      Capitalise(std::span<char16_t>(whole), lcid);
      EXPECT_EQ(whole, one_by_one) << "language " << lcid << ", shifted " << shift;
    }
  }
}

// Without a language the i becomes a plain I. The byte version leaves E9 alone, while the wide
// version does turn é into É.
TEST(CaseMappingWithoutLanguage, UppercaseTouchesAsciiOnly) {
  EXPECT_EQ(Uppercase("abc\xE9z"), "ABC\xE9Z");
  EXPECT_EQ(WideUpperCase(u"istanbul é"), u"ISTANBUL É");
}

}  // namespace
}  // namespace qm::platform
