// Cutting concordance lines into chunks: where cuts fall for plain,
// right-to-left and mixed lines, numbers, tags and padding; which chunk
// holds the search word; which chunks take a stretch's look.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "views/word_chunks.h"
#include "tests/views/fixed_width_text.h"

namespace qm::views {
namespace {

using testing::TenPerCharacter;

// Loads short lines into a TWordChunkList and checks what it holds afterwards: the text, width and
// direction of its chunks, the chunk of the search word, and the looks taken from a list of
// coloured stretches. A table of cases covers the cutting, and single tests cover colouring,
// loading a second line into the same list and reversing odd runs for display. Character positions
// count from 1 in the line as given, and chunks count from 0. The width function passed to
// LoadFrom gives ten pixels a character, so the expected widths need no real font.
constexpr uint32_t kEnglish = 1033;
constexpr uint32_t kHebrew = 1037;
constexpr uint32_t kArabic = 1025;

// Ten pixels a character, so widths read off the text.
struct ChunkCase {
  const char* name;
  std::u16string text;
  uint32_t lcid;
  int32_t base;
  // A position in the line as given, counted from 1, including leading spaces that get no chunk:
  // in "  a   b" the b is at 7 although the chunks start with a. Past the end it selects the last
  // chunk, and when negative none.
  int32_t midpoint;
  int32_t hit_characters;
  // When set, the pad character goes before the first and after the last character of the hit,
  // inside the chunks. A hit of 7 characters from position 3 in "a big cat sat" covers "big cat"
  // and gives "_big" and "cat_".
  bool pad;
  std::vector<std::u16string> chunks;
  std::string odd;  // 'o' for an odd-direction chunk, '.' otherwise
  // The index of the chunk holding the search word, or -1 for none.
  int32_t search_chunk;
};

// GoogleTest finds this by the type's namespace and prints the case by name; without it a failure
// would show the raw bytes of the structure.
void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }

// One character a chunk, so a whole line's directions compare as one string and a failure shows
// which chunk differs.
std::string OddMarks(const TWordChunkList& list) {
  std::string marks;
  for (int32_t i = 0; i < list.Count(); ++i) marks += list.Chunk(i).odd_direction ? 'o' : '.';
  return marks;
}

class ChunkTable : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkTable, CutsTheLineAsExpected) {
  const ChunkCase& c = GetParam();
  TWordChunkList list(TExtraFontRec{}, true, u'_');
  // LoadFrom both fills the list and returns the search chunk; the null pointer means that no
  // coloured stretches apply.
  const int32_t k = list.LoadFrom(c.text, c.midpoint, c.hit_characters, nullptr, TenPerCharacter, c.lcid, c.base, c.pad);
  std::vector<std::u16string> got;
  for (int32_t i = 0; i < list.Count(); ++i) {
    got.push_back(list.Chunk(i).w);
    // The width is that of the chunk's final text, padding included: "_cat_" is 50 pixels wide and
    // not 30.
    EXPECT_EQ(list.Chunk(i).pixel_width, TenPerCharacter(list.Chunk(i).w));
  }
  EXPECT_EQ(got, c.chunks);
  EXPECT_EQ(OddMarks(list), c.odd);
  EXPECT_EQ(k, c.search_chunk);
  // The flag for the whole list must agree with the marks of its single chunks.
  EXPECT_EQ(list.has_odd_directions, c.odd.find('o') != std::string::npos);
}

// In the mixed lines a space takes the direction of the word before it. In
// "NumberInsideHebrewIsOdd" the space before 2020 follows Hebrew and is even, while the one after
// it is odd like the number, which gives "..oo.". The case names become part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChunkTable,
    ::testing::Values(
        ChunkCase{"WordsSpacesAndComma", u"one, two", kEnglish, kLeftToRight, 7, 3, false,
                  {u"one", u",", u" ", u"two"}, "....", 3},
        ChunkCase{"RunsOfSpacesAreOneChunk", u"  a   b", kEnglish, kLeftToRight, 7, 1, false,
                  {u"a", u"   ", u"b"}, "...", 2},
        ChunkCase{"NumbersWithCommaAndPointStayWhole", u"cost 1,000 or 3.14.", kEnglish, kLeftToRight, 1, 4, false,
                  {u"cost", u" ", u"1,000", u" ", u"or", u" ", u"3.14", u"."}, "........", 0},
        ChunkCase{"ApostropheStaysInsideTheWord", u"don't go", kEnglish, kLeftToRight, 7, 2, false,
                  {u"don't", u" ", u"go"}, "...", 2},
        ChunkCase{"HebrewInsideEnglishIsOdd", u"see \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD here",
                  kEnglish, kLeftToRight, 1, 3, false,
                  {u"see", u" ", u"\u05E9\u05DC\u05D5\u05DD", u" ", u"\u05E2\u05D5\u05DC\u05DD", u" ", u"here"},
                  "..oooo.", 0},
        ChunkCase{"ArabicLineInItsOwnDirection", u"\u0643\u062A\u0628 \u0627\u0644\u0648\u0644\u062F", kArabic,
                  kRightToLeft, 5, 5, false, {u"\u0643\u062A\u0628", u" ", u"\u0627\u0644\u0648\u0644\u062F"}, "...", 2},
        ChunkCase{"NumberInsideHebrewIsOdd", u"\u05E9\u05E0\u05D4 2020 \u05D8\u05D5\u05D1", kHebrew, kRightToLeft,
                  5, 4, false, {u"\u05E9\u05E0\u05D4", u" ", u"2020", u" ", u"\u05D8\u05D5\u05D1"}, "..oo.", 2},
        ChunkCase{"PointedHebrewWordStaysWhole", u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD x", kHebrew,
                  kRightToLeft, 1, 7, false, {u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", u" ", u"x"}, "..o", 0},
        ChunkCase{"StartTagApartClosingTagWithWord", u"the <b>cat</b> sat", kEnglish, kLeftToRight, 8, 3, false,
                  {u"the", u" ", u"<b>", u"cat</b>", u" ", u"sat"}, "......", 3},
        ChunkCase{"PaddingOnBothSidesOfTheSearchWord", u"a big cat sat", kEnglish, kLeftToRight, 7, 3, true,
                  {u"a", u" ", u"big", u" ", u"_cat_", u" ", u"sat"}, ".......", 4},
        ChunkCase{"PaddingClosesAHitOfTwoWords", u"a big cat sat", kEnglish, kLeftToRight, 3, 7, true,
                  {u"a", u" ", u"_big", u" ", u"cat_", u" ", u"sat"}, ".......", 2},
        ChunkCase{"MidpointPastTheEndGivesTheLastChunk", u"a b", kEnglish, kLeftToRight, 40, 1, false,
                  {u"a", u" ", u"b"}, "...", 2},
        ChunkCase{"NegativeMidpointAndNoHitGivesNone", u"a b", kEnglish, kLeftToRight, -1, 1, false,
                  {u"a", u" ", u"b"}, "...", -1},
        ChunkCase{"SpacesOnlyGiveNone", u"   ", kEnglish, kLeftToRight, 1, 1, false, {}, "", -1},
        ChunkCase{"EmptyLineGivesNone", u"", kEnglish, kLeftToRight, 1, 1, false, {}, "", -1}),
    [](const ::testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

TEST(WordChunkList, ChunksTakeTheLookOfTheStretchAtTheirMiddleAndABandFromASecond) {
  TExtraFontList fonts;
  fonts.Default.colour = 0x111111;
  TExtraFontRec word;
  word.first_char = 7;
  word.last_char = 9;
  word.colour = 0x0000FF;
  word.band = 1;
  TExtraFontRec band = word;
  band.first_char = 5;
  band.last_char = 13;
  band.colour = 0x00FF00;
  band.band = 0;
  // The stretch that starts later is added first, so the order checked below cannot be merely the
  // order of adding.
  fonts.Add(word);
  fonts.Add(band);
  ASSERT_EQ(fonts.Items().front().first_char, 5);  // kept in order of first_char

  TWordChunkList list(TExtraFontRec{}, true, u' ');
  list.LoadFrom(u"a big cat sat", 7, 3, &fonts, TenPerCharacter, kEnglish, kLeftToRight, false);
  // The checks below read chunks by index up to 4, so a wrong count must end the test here.
  ASSERT_EQ(list.Count(), 7);
  // Outside the stretches a chunk has a single look, the default of the font list and not the one
  // given to the list's constructor.
  EXPECT_EQ(list.Chunk(0).colourAndFont.size(), 1u);
  EXPECT_EQ(list.Chunk(0).colourAndFont[0].colour, 0x111111u);
  // "cat": its middle character lies in both stretches: the first starting
  // one gives the look, the other the band.
  const TWordChunk& cat = list.Chunk(4);
  ASSERT_EQ(cat.colourAndFont.size(), 2u);
  EXPECT_EQ(cat.colourAndFont[0].colour, 0x00FF00u);
  EXPECT_EQ(cat.colourAndFont[1].colour, 0x0000FFu);
  // The middle character decides. "big" covers 3 to 5 and touches the stretch starting at 5, but
  // its middle is 4, so colouring starts with chunk 3, the space at 6. "sat" covers 11 to 13 with
  // its middle at 12, so chunk 6 is the last.
  EXPECT_EQ(list.first_coloured, 3);
  EXPECT_EQ(list.last_coloured, 6);
}

TEST(WordChunkList, LoadingAgainForgetsTheMarksOfTheLastLine) {
  TExtraFontList fonts;
  TExtraFontRec all;
  all.first_char = 1;
  all.last_char = 50;
  fonts.Add(all);
  TWordChunkList list(TExtraFontRec{}, true, u' ');
  list.LoadFrom(u"x \u05D0\u05D1", 1, 1, &fonts, TenPerCharacter, kEnglish, kLeftToRight, false);
  // The first line must really set the mark, or the second load would have nothing to forget.
  ASSERT_TRUE(list.has_odd_directions);
  list.LoadFrom(u"plain", 1, 5, nullptr, TenPerCharacter, kEnglish, kLeftToRight, false);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_FALSE(list.has_odd_directions);
  // With no coloured chunk the first index is the largest number and the last is -1, so a loop
  // from first to last runs over nothing.
  EXPECT_EQ(list.last_coloured, -1);
  EXPECT_EQ(list.first_coloured, INT32_MAX);
}

TEST(WordChunkList, RunsOfOddChunksAreReversedInPlace) {
  TWordChunkList list(TExtraFontRec{}, true, u' ');
  list.LoadFrom(u"see \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD here", 1, 3, nullptr, TenPerCharacter, kEnglish,
                kLeftToRight, false);
  std::vector<int32_t> order{0, 1, 2, 3, 4, 5, 6};
  // Only the odd run, chunks 2 to 5, is turned round, its closing space included; the even chunks
  // 0, 1 and 6 keep their places.
  ReverseOddRuns(list, order);
  EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 5, 4, 3, 2, 6}));
  // Both ends of the run count, and the last argument is added once for each chunk: three chunks
  // of 40, 10 and 40 pixels with 1 extra apiece make 93.
  EXPECT_EQ(list.WidthOfRun(2, 4, 1), 40 + 10 + 40 + 3);
}

}  // namespace
}  // namespace qm::views
