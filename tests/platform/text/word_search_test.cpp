// Searches inside texts: case by language, word anchors, all positions, the
// 1-based upper-cased search, and word lengths.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text/word_search.h"
#include "tests/platform/text/test_languages.h"

namespace qm::platform {
namespace {

using testing::kEnglish;
using testing::kTurkish;

// Texts are searched for words under flags that ask for exact case or tie either end of the match
// to a word boundary. WordSearchPos and WordSearchPositions give 0-based offsets in UTF-16 units,
// while CaseInsensitiveUpperedPos counts from 1 and gives 0 for a miss. The language decides which
// letters count as the same when case is ignored. The last tests count the characters of a word as
// a reader sees them.
constexpr uint8_t kWholeWord = kSearchAtWordStart | kSearchAtWordEnd;

// from and expected are offsets in UTF-16 units, and npos stands for a miss.
struct SearchCase {
  const char* what;
  std::u16string text;
  std::u16string sought;
  uint8_t flags;
  uint32_t lcid;
  std::size_t from;
  std::size_t expected;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

class WordSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(WordSearch, FindsTheFirstOccurrenceThatFits) {
  const SearchCase& c = GetParam();
  EXPECT_EQ(WordSearchPos(c.text, c.sought, c.flags, c.lcid, c.from),
            c.expected);
}

// A hit that fails its anchor does not end the search: in "cats scat cat." the hits at 0 and 6 are
// passed over and 10 is found. Marks, digits and supplementary letters all continue a word, so
// "cafe" followed by U+0301 does not end at its e. An empty sought text gives npos, unlike find of
// std::u16string, which would give the start position.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordSearch,
    ::testing::Values(
        SearchCase{"case ignored", u"The Cat sat", u"cat", 0, kEnglish, 0, 4},
        SearchCase{"exact case misses", u"The Cat sat", u"cat",
                   kSearchExactCase, kEnglish, 0, npos},
        SearchCase{"exact case hits", u"The Cat sat", u"Cat", kSearchExactCase,
                   kEnglish, 0, 4},
        SearchCase{"anchored at a word start", u"concatenate cat", u"cat",
                   kSearchAtWordStart, kEnglish, 0, 12},
        SearchCase{"anchored at a word end", u"cats scat", u"cat",
                   kSearchAtWordEnd, kEnglish, 0, 6},
        SearchCase{"whole word", u"cats scat cat.", u"cat", kWholeWord,
                   kEnglish, 0, 10},
        SearchCase{"a combining mark continues the word", u"cafe\u0301 cafe",
                   u"cafe", kSearchAtWordEnd, kEnglish, 0, 6},
        SearchCase{"a digit continues the word", u"cat9 cat", u"cat",
                   kSearchAtWordEnd, kEnglish, 0, 5},
        SearchCase{"a supplementary letter continues the word",
                   u"\U0001D400cat", u"cat", kSearchAtWordStart, kEnglish, 0,
                   npos},
        SearchCase{"an apostrophe ends the word", u"cat's", u"cat", kWholeWord,
                   kEnglish, 0, 0},
        SearchCase{"turkish capital dotted i", u"İSTANBUL", u"istanbul", 0,
                   kTurkish, 0, 0},
        SearchCase{"english i is not dotted", u"İSTANBUL", u"istanbul", 0,
                   kEnglish, 0, npos},
        SearchCase{"search from a position", u"cat cat", u"cat", 0, kEnglish,
                   1, 4},
        SearchCase{"start past the end", u"cat", u"cat", 0, kEnglish, 9,
                   npos},
        SearchCase{"empty sought", u"cat", u"", 0, kEnglish, 0, npos}));

TEST(WordSearchPositions, GivesEveryOccurrenceIncludingOverlaps) {
  // After a hit the search moves on by one unit, not by the length of the match, or the second
  // pair in "aaa" would be lost.
  EXPECT_EQ(WordSearchPositions(u"aaa", u"aa", 0, kEnglish),
            (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(WordSearchPositions(u"the cat and the CAT, cats", u"cat",
                                kWholeWord, kEnglish),
            (std::vector<std::size_t>{4, 16}));
  EXPECT_TRUE(WordSearchPositions(u"dog", u"cat", 0, kEnglish).empty());
  EXPECT_TRUE(WordSearchPositions(u"dog", u"", 0, kEnglish).empty());
}

// The sought text comes first here, already in upper case, the reverse of the order in
// WordSearchPos. The N of Notes is at offset 9, so the result is 10.
TEST(UpperedSearch, IsOneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(CaseInsensitiveUpperedPos(u"NOTES", u"/home/me/Notes/a.txt",
                                      kEnglish),
            10);
  EXPECT_EQ(CaseInsensitiveUpperedPos(u"N", u"n", kEnglish), 1);
  EXPECT_EQ(CaseInsensitiveUpperedPos(u"X", u"abc", kEnglish), 0);
  EXPECT_EQ(CaseInsensitiveUpperedPos(u"", u"abc", kEnglish), 0);
}

TEST(FastSearch, FindsPlainAndCaseIgnoringOccurrences) {
  EXPECT_EQ(FastStrPos("abcabc", "ca"), 2u);
  EXPECT_EQ(FastStrPos("abc", ""), npos);
  EXPECT_EQ(FastStrPosW(u"abcabc", u"cb"), npos);
  EXPECT_EQ(FastStrIPos("xx<End Of Header>", "<END OF HEADER>", kEnglish), 2u);
  // Byte 0xFD is the dotless ı in the Turkish code page, and its capital is the plain I.
  EXPECT_EQ(FastStrIPos("x\xFDx", "I", kTurkish), 1u);
  EXPECT_EQ(FastStrIPosW(u"xx<end>", u"<END>", kEnglish), 2u);
  EXPECT_EQ(FastStrIPosW(u"xx", u"", kEnglish), npos);
}

struct LengthCase {
  const char* what;
  std::u16string word;
  int32_t length;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.what; }

class WordLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(WordLength, CountsCharactersAsAReaderSeesThem) {
  EXPECT_EQ(MyWordLength(GetParam().word), GetParam().length);
}

// The word with the pair has four units but three characters. A lone surrogate has no partner to
// join, so it counts as one.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordLength,
    ::testing::Values(LengthCase{"plain", u"word", 4},
                    LengthCase{"combining mark not counted", u"cafe\u0301", 4},
                    LengthCase{"pair counted once", u"a\U0001D400b", 3},
                    LengthCase{"unpaired surrogate counted", u"a\xD800", 2},
                    LengthCase{"empty", u"", 0}));

TEST(WordLength, EightBitWordsCountBytes) {
  // The string_view selects the 8-bit overload, where é is the single byte E9.
  EXPECT_EQ(MyWordLength(std::string_view("caf\xE9")), 4);
}

}  // namespace
}  // namespace qm::platform
