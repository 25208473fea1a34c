// Comparison: order in several languages with and without case, the flags,
// clamping to -1/0/1, and the ordinal and ASCII-folding forms.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/text/collation.h"
#include "tests/platform/text/test_languages.h"

namespace qm::platform {
namespace {

using testing::kEnglish;
using testing::kGerman;

constexpr uint32_t kSwedish = 1053;
// The two Spanish identifiers, 0x040A and 0x0C0A, share their low ten bits, the primary language.
// A lookup by those bits alone could not tell the two sort orders apart.
constexpr uint32_t kSpanishTraditional = 1034;
constexpr uint32_t kSpanishModern = 3082;

struct OrderCase {
  const char* what;
  uint32_t lcid;
  uint32_t flags;
  std::u16string a;
  std::u16string b;
  int expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class LanguageOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LanguageOrder, ComparesAsTheLanguageSorts) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(CompareStringW(c.lcid, c.flags, c.a, c.b), c.expected);
  // Swapping the operands must negate the result, so each row checks both directions, and rows
  // that expect 0 must give 0 both ways. This relies on results being exactly -1, 0 or 1.
  EXPECT_EQ(CompareStringW(c.lcid, c.flags, c.b, c.a), -c.expected);
}

// Several rows work as pairs that differ only in language. The letter å comes after z in Swedish
// but sorts with a in English. Traditional Spanish treats ch as a letter after c, so "cuna"
// precedes "chico", and modern Spanish reverses that.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageOrder,
    ::testing::Values(
        OrderCase{"swedish a ring after z", kSwedish, 0, u"zebra", u"ål", -1},
        OrderCase{"swedish a ring before a umlaut", kSwedish, 0, u"år", u"än",
                  -1},
        OrderCase{"swedish a umlaut before o umlaut", kSwedish, 0, u"äng",
                  u"öl", -1},
        OrderCase{"english a ring with a", kEnglish, 0, u"ål", u"zebra", -1},
        OrderCase{"german a umlaut with a", kGerman, 0, u"Äpfel", u"Bar", -1},
        OrderCase{"german accent after plain", kGerman, 0, u"Apfel", u"Äpfel",
                  -1},
        OrderCase{"spanish n tilde after n", kSpanishModern, 0, u"nube",
                  u"ñu", -1},
        OrderCase{"spanish n tilde before o", kSpanishModern, 0, u"ñu",
                  u"oso", -1},
        OrderCase{"traditional spanish ch after c", kSpanishTraditional, 0,
                  u"cuna", u"chico", -1},
        OrderCase{"modern spanish ch within c", kSpanishModern, 0, u"chico",
                  u"cuna", -1},
        OrderCase{"swedish case ignored", kSwedish, kCompareIgnoreCase, u"ÅL",
                  u"ål", 0},
        OrderCase{"swedish case kept", kSwedish, 0, u"ål", u"Ål", -1},
        OrderCase{"swedish order holds without case", kSwedish,
                  kCompareIgnoreCase, u"ZEBRA", u"ål", -1}));

// With only accents ignored, "resume" and "Résumé" still differ in the case of the first letter,
// and lower case comes first. In the decomposed row each side has one é composed and one not, so
// neither side is already in a uniform form. For the unknown identifier 0x7777, å before z rules
// out the Swedish order.
INSTANTIATE_TEST_SUITE_P(
    Flags, LanguageOrder,
    ::testing::Values(
        OrderCase{"lower case first", kEnglish, 0, u"apple", u"Apple", -1},
        OrderCase{"case ignored", kEnglish, kCompareIgnoreCase, u"apple",
                  u"APPLE", 0},
        OrderCase{"accents kept when case ignored", kEnglish,
                  kCompareIgnoreCase, u"resume", u"RÉSUMÉ", -1},
        OrderCase{"accents ignored", kEnglish,
                  kCompareIgnoreNonSpace | kCompareIgnoreCase, u"resume",
                  u"RÉSUMÉ", 0},
        OrderCase{"accents ignored but case kept", kEnglish,
                  kCompareIgnoreNonSpace, u"resume", u"Résumé", -1},
        OrderCase{"symbols ignored", kEnglish, kCompareIgnoreSymbols, u"co-op",
                  u"coop", 0},
        OrderCase{"decomposed equals precomposed", kEnglish, 0, u"e\u0301t\u00E9",
                  u"\u00E9te\u0301", 0},
        OrderCase{"unknown language sorts as english", 0x7777, 0, u"ål",
                  u"zebra", -1}));

TEST(Comparison, EightBitTextIsReadInTheLanguagesPage) {
  // The byte 0xE5 is å for both languages, so the opposite results here and on the next line come
  // from the sort order, not from the code page.
  EXPECT_EQ(CompareStringA(kSwedish, 0, "\xE5", "z"), 1);
  EXPECT_EQ(CompareStringA(kEnglish, 0, "\xE5", "z"), -1);
  EXPECT_EQ(CompareStringA(kEnglish, kCompareIgnoreCase, "\xC5", "\xE5"), 0);
  EXPECT_EQ(AnsiStrComp("\xE9t\xE9", "ete"), 1);
  // By byte value 0xE9 would come after 'f'. The result of -1 shows that this is a language
  // comparison and not an ordinal one.
  EXPECT_EQ(AnsiStrComp("\xE9t\xE9", "fa"), -1);
}

TEST(Comparison, DefaultFlagsComeFromTheDefaultSortSwitch) {
  // The switch is a global that later tests in the same process would see, so it is put back
  // below. The checks in between are EXPECT, which does not leave the function on a failure and
  // skip that step.
  const uint32_t saved = my_default_sort;
  my_default_sort = 0;
  EXPECT_EQ(ComparePWidechar(u"a", u"A", kEnglish), -1);
  my_default_sort = kCompareIgnoreCase;
  EXPECT_EQ(ComparePWidechar(u"a", u"A", kEnglish), 0);
  my_default_sort = saved;
  EXPECT_EQ(Compare2Strings(u"b", u"A", kCompareIgnoreCase, kEnglish), 1);
}

// One row runs both widths of a function against the same expected value, so the 8-bit and 16-bit
// texts must describe the same comparison.
struct OrdinalCase {
  const char* what;
  int (*compare8)(std::string_view, std::string_view);
  int (*compare16)(std::u16string_view, std::u16string_view);
  std::string a8, b8;
  std::u16string a16, b16;
  int expected;
};

void PrintTo(const OrdinalCase& c, std::ostream* os) { *os << c.what; }

class OrdinalOrder : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(OrdinalOrder, GivesMinusOneZeroOrOne) {
  const OrdinalCase& c = GetParam();
  EXPECT_EQ(c.compare8(c.a8, c.b8), c.expected);
  EXPECT_EQ(c.compare16(c.a16, c.b16), c.expected);
}

// These names are overloaded and auto cannot choose among overloads, so each cast picks one by its
// signature.
constexpr auto StrComp8 = static_cast<int (*)(std::string_view, std::string_view)>(StrComp);
constexpr auto StrComp16 = static_cast<int (*)(std::u16string_view, std::u16string_view)>(StrComp);
constexpr auto CompareText8 = static_cast<int (*)(std::string_view, std::string_view)>(CompareText);
constexpr auto CompareText16 = static_cast<int (*)(std::u16string_view, std::u16string_view)>(CompareText);

// Several rows fix how values are compared. Bytes count as unsigned: 0xE9 is 233 and follows 'z'
// at 122, where a signed char would be negative. '_' is 0x5F, above 'A' (0x41) but below 'a'
// (0x61), so a result of 1 shows that folding goes to upper case.
INSTANTIATE_TEST_SUITE_P(
    Ordinal, OrdinalOrder,
    ::testing::Values(
        OrdinalCase{"far apart is still one", StrComp8, StrComp16, "a", "z",
                    u"a", u"z", -1},
        OrdinalCase{"upper before lower", StrComp8, StrComp16, "a", "B", u"a",
                    u"B", 1},
        OrdinalCase{"high characters after ascii", StrComp8, StrComp16,
                    "\xE9", "z", u"é", u"z", 1},
        OrdinalCase{"prefix first", StrComp8, StrComp16, "ab", "abc", u"ab",
                    u"abc", -1},
        OrdinalCase{"ascii case folded", CompareText8, CompareText16, "abc",
                    "ABD", u"abc", u"ABD", -1},
        OrdinalCase{"equal but for ascii case", CompareText8, CompareText16,
                    "File.TXT", "file.txt", u"File.TXT", u"file.txt", 0},
        OrdinalCase{"folded to upper case", CompareText8, CompareText16, "_",
                    "a", u"_", u"a", 1},
        OrdinalCase{"other letters not folded", CompareText8, CompareText16,
                    "\xE9", "\xC9", u"é", u"É", 1}));

TEST(Comparison, SameTextFoldsAllCaseInUtf16AndAsciiIn8Bit) {
  // Full case folding turns ß into ss, so texts of 6 and 7 units are equal. A shortcut that
  // rejects different lengths would break this.
  EXPECT_TRUE(SameText(u"Straße", u"STRASSE"));
  EXPECT_TRUE(SameText(u"ÉTÉ", u"été"));
  EXPECT_FALSE(SameText(u"été", u"ete"));
  EXPECT_TRUE(SameText(std::string_view("Word"), std::string_view("wORD")));
  EXPECT_FALSE(SameText(std::string_view("\xE9"), std::string_view("\xC9")));
}

}  // namespace
}  // namespace qm::platform
