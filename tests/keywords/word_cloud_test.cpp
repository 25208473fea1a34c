// The word-cloud engine on a canvas double whose text is a fixed box:
// the size rule, where words go, when drawing stops, and highlighting.
#include "keywords/word_cloud.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "keywords/word_cloud_data.h"
#include "tests/keywords/word_cloud_test_support.h"

namespace qm::keywords {
namespace {

using platform::TRect;
using platform::TTextSize;
using testing::NumberedWords;
using testing::TFakeCanvas;
using testing::TListSource;

// Used as a top weight to show that the size rule does not overflow, and as a maximum so high that
// small weights stay at the smallest size.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// ---- Scale -------------------------------------------------------------------

struct TSizeCase {
  int32_t min_freq;
  int32_t max_freq;
  int32_t weight;
  int32_t points;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case with it; without it
// the case would print as raw bytes.
void PrintTo(const TSizeCase& c, std::ostream* os) {
  *os << "weight " << c.weight << " in " << c.min_freq << ".." << c.max_freq;
}

class FontSizeTest : public ::testing::TestWithParam<TSizeCase> {};

// The size is 8 points plus 32 points spread over the range of weights, kept within 8 to 40. For
// 2..42 one unit of weight is 32 / 40 = 0.8 points, so weight 22 gives 8 + 20 x 0.8 = 24. In the
// last case the range is about twice the largest int32_t, so the subtraction has to be done in a
// wider type.
TEST_P(FontSizeTest, WeightGivesPointSize) {
  const TSizeCase c = GetParam();
  const TWordCloud cloud(400, 400, c.min_freq, c.max_freq, nullptr);
  EXPECT_EQ(cloud.FontSizeOfWeight(c.weight), c.points);
}

INSTANTIATE_TEST_SUITE_P(Table, FontSizeTest,
                         ::testing::Values(TSizeCase{2, 42, 2, 8}, TSizeCase{2, 42, 22, 24}, TSizeCase{2, 42, 42, 40},
                                           // one weight for every word: no division by zero
                                           TSizeCase{7, 7, 7, 8},
                                           // weights outside the range keep to 8..40 points
                                           TSizeCase{7, 7, 100, 40}, TSizeCase{10, 20, 1, 8},
                                           TSizeCase{2, kMaxInt, 1000, 8}, TSizeCase{-kMaxInt, kMaxInt, kMaxInt, 40}));

// A list of cloud records read one at a time: each in turn, then records
// of zeros; emptied, it reads from its start again.
TEST(WordFreqListTest, ReadsEachRecordInTurnAndStartsAgainOnceCleared) {
  TWordFreqAndSourceNumList list;
  list.Add({u"SEA", 9, 1});
  list.Add({u"SHIP", 4, 2});
  const auto next = [&list] {
    const TWordFreqAndSourceNum rec = list.GetNext();
    return std::tuple(rec.word, rec.weight, rec.source_num);
  };
  EXPECT_EQ(next(), std::tuple(std::u16string(u"SEA"), 9, 1));
  EXPECT_EQ(next(), std::tuple(std::u16string(u"SHIP"), 4, 2));
  EXPECT_EQ(next(), std::tuple(std::u16string(), 0, 0));
  // Clearing must also take the reading position back to the start; left at 2, it would pass over
  // the record added below.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Reading an empty list must not move the position either, or "OAR", added at index 0, would be
  // missed.
  EXPECT_EQ(next(), std::tuple(std::u16string(), 0, 0));
  list.Add({u"OAR", 2, 5});
  EXPECT_EQ(next(), std::tuple(std::u16string(u"OAR"), 2, 5));
}

TEST(WordCloudScaleTest, MultiplierAndPictureGeometry) {
  // Sizes that are no multiple of 4 show the rounding: 241 / 4 gives 60 blocks and 163 / 4 gives
  // 40, the odd pixels being left over. The middle pixel comes from the picture itself, 163 / 2 =
  // 81, and not from the middle block, 20 x 4 = 80.
  TWordCloud cloud(241, 163, 2, 42, nullptr);
  EXPECT_FLOAT_EQ(cloud.multiplier(), 0.8f);
  EXPECT_EQ(cloud.blocks_horiz(), 60);
  EXPECT_EQ(cloud.blocks_vert(), 40);
  EXPECT_EQ(cloud.midblock(), (platform::TIntPoint{30, 20}));
  EXPECT_EQ(cloud.midpixel(), (platform::TIntPoint{120, 81}));
  // Maximum and minimum are now both 2. The range counts as 1 instead of 0, which gives 32 / 1.
  cloud.SetMaxWordFreq(2);
  EXPECT_FLOAT_EQ(cloud.multiplier(), 32.0f);
  EXPECT_EQ(cloud.occupied().BlocksHoriz(), 60);
}

// ---- Placement -----------------------------------------------------------------

// A picture of 60 x 40 blocks; every text measures 40 x 16 pixels, so a
// word takes 11 x 5 blocks (half-sizes 5 and 2).
class WordCloudTest : public ::testing::Test {
protected:
  static constexpr int32_t kWidth = 240;
  static constexpr int32_t kHeight = 160;

  TFakeCanvas canvas{kWidth, kHeight, TTextSize{40, 16}};
  // With this maximum the small weights of the tests all get 8 points when the words are not
  // sorted. The canvas measures each text as the same box anyway, so the places do not depend on
  // weight.
  TWordCloud cloud{kWidth, kHeight, 2, kMaxInt, nullptr};

  // The event keeps a pointer to the source, so the source must outlive the drawing, and a new one
  // has to be set before words are drawn again.
  void Draw(TListSource& source, bool resort, int32_t total) {
    cloud.fOnWordCloudWordGetNext = source.Event();
    cloud.DisplayTheWords(canvas, resort, total);
  }

  // Every block under each drawn text carries the mark of that word.
  void ExpectTextsInsideTheirBlocks() {
    // Compares the marks at two opposite corners of each text box. A mark above 0 is the source
    // number of a word; 0 is a free block and -1 a word without a row.
    for (std::size_t i = 0; i < canvas.texts.size(); ++i) {
      const testing::TDrawnText& t = canvas.texts[i];
      const TTextSize box{40, 16};
      // Text turned by -900, in tenths of a degree, runs downwards and lies to the left of its
      // anchor, so x is the right edge of the box.
      const TRect r = t.orientation == -900 ? TRect{t.x - box.cy, t.y, t.x, t.y + box.cx}
                                            : TRect{t.x, t.y, t.x + box.cx, t.y + box.cy};
      const int32_t mark = cloud.occupied().At(r.Left / 4, r.Top / 4);
      EXPECT_GT(mark, 0) << "text " << i;
      // Right and Bottom lie just outside the box, so the last pixel is one less; without the -1 a
      // box ending on a block border would be looked up in the next block.
      EXPECT_EQ(cloud.occupied().At((r.Right - 1) / 4, (r.Bottom - 1) / 4), mark) << "text " << i;
    }
  }
};

// Worked by hand: the first word fills the middle block's box; ring 1
// (radius 5, points 0..10) gives (30, 25) first, which is free; for the
// third word points 1 to 4 of ring 1 touch the first two words and point
// 5, (30, 14), is the first that fits.
TEST_F(WordCloudTest, PlacementOnTheGridIsFixed) {
  // The second run must give the same places, which it can only do if drawing starts by freeing
  // the blocks of the run before.
  for (int run = 0; run < 2; ++run) {
    canvas.texts.clear();
    TListSource source(NumberedWords({10, 10, 10}));
    Draw(source, false, 3);
    ASSERT_EQ(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0].text, u" w1 ");
    // A place starts at the centre block less the half-size, times 4 pixels: (30 - 5) x 4 = 100
    // and (20 - 2) x 4 = 72. The next two centres, rows 25 and 14, give (25 - 2) x 4 = 92 and (14
    // - 2) x 4 = 48.
    EXPECT_EQ((TRect{canvas.texts[0].x, canvas.texts[0].y, 0, 0}), (TRect{100, 72, 0, 0}));
    EXPECT_EQ((TRect{canvas.texts[1].x, canvas.texts[1].y, 0, 0}), (TRect{100, 92, 0, 0}));
    EXPECT_EQ((TRect{canvas.texts[2].x, canvas.texts[2].y, 0, 0}), (TRect{100, 48, 0, 0}));
    EXPECT_EQ(cloud.occupied().At(25, 18), 1);
    EXPECT_EQ(cloud.occupied().At(35, 22), 1);
    // Column 24 lies just left of the first word, which takes columns 25 to 35.
    EXPECT_EQ(cloud.occupied().At(24, 20), 0);
    EXPECT_EQ(cloud.occupied().At(30, 25), 2);
    EXPECT_EQ(cloud.occupied().At(30, 14), 3);
    EXPECT_EQ(cloud.WordsPlaced(), 3);
  }
}

// A shape adds one block to each half-size, 5 and 2 becoming 6 and 3. The word then holds columns
// 24 to 36 and rows 17 to 23, and the text is centred in the larger place.
TEST_F(WordCloudTest, ShapeBehindTheWordWidensItsPlace) {
  cloud.background = TCloudShape::rounded_rectangle;
  TListSource source(NumberedWords({10}));
  Draw(source, false, 1);
  EXPECT_EQ(canvas.shapes, 1);
  EXPECT_EQ(cloud.occupied().At(24, 17), 1);
  EXPECT_EQ(cloud.occupied().At(36, 23), 1);
  EXPECT_EQ(cloud.occupied().At(37, 20), 0);
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].x, 96 + 4);  // centred in 48 pixels
  EXPECT_EQ(canvas.texts[0].y, 68 + 4);  // centred in 24 pixels
}

// When sorting, all records are read before anything is drawn: five and then the empty one make 6
// calls. A weight of 0 does not end the reading here, as it does in source order. Weights of 0 or
// less are dropped, and the range is taken from the rest, 3 to 9, in place of the one given at
// construction.
TEST_F(WordCloudTest, ResortPlacesTheHeaviestFirst) {
  TListSource source(NumberedWords({3, 9, 5, 0, -4}));
  Draw(source, true, 5);
  EXPECT_EQ(source.calls, 6);
  EXPECT_EQ(cloud.min_freq(), 3);
  EXPECT_EQ(cloud.max_freq(), 9);
  ASSERT_EQ(canvas.texts.size(), 3u);
  EXPECT_EQ(canvas.texts[0].text, u" w2 ");
  EXPECT_EQ(canvas.texts[0].size, 40);
  EXPECT_EQ(canvas.texts[1].text, u" w3 ");
  EXPECT_EQ(canvas.texts[1].size, 8 + 11);  // 2 x 32/6 = 10.67
  EXPECT_EQ(canvas.texts[2].text, u" w1 ");
  EXPECT_EQ(canvas.texts[2].size, 8);
  // The mark is the word's source number, 2, although it was placed first.
  EXPECT_EQ(cloud.occupied().At(30, 20), 2);
}

TEST_F(WordCloudTest, ResortOfNoWordsDrawsNothing) {
  TListSource source({});
  Draw(source, true, 4);
  EXPECT_TRUE(canvas.texts.empty());
  // With no weights to take a range from, the one given at construction stays.
  EXPECT_EQ(cloud.min_freq(), 2);
}

struct TSourceOrderCase {
  const char* what;
  std::vector<TWordFreqAndSourceNum> records;
  int placed;
  // Counts the reads including the one that ends the drawing: three records and the closing empty
  // one make 4 in the second case, while a weight of 0 in third place makes 3.
  int calls;
};

TEST_F(WordCloudTest, SourceOrderEndsAtTheFirstEmptyRecord) {
  const std::vector<TSourceOrderCase> cases = {
      {"weight 0 ends although more follow", {{u"a", 5, 1}, {u"b", 6, 2}, {u"c", 0, 3}, {u"d", 7, 4}}, 2, 3},
      {"negative weights are skipped", {{u"a", 5, 1}, {u"b", -2, 2}, {u"c", 6, 3}}, 2, 4},
      {"an empty word ends", {{u"a", 5, 1}, {u"", 6, 2}, {u"c", 6, 3}}, 1, 2},
  };
  for (const TSourceOrderCase& c : cases) {
    canvas.texts.clear();
    TListSource source(c.records);
    Draw(source, false, 10);
    EXPECT_EQ(cloud.WordsPlaced(), c.placed) << c.what;
    EXPECT_EQ(source.calls, c.calls) << c.what;
  }
}

// A word of negative weight is skipped without being placed or counted as a misfit, so neither an
// empty record nor the limit on misfits can end this loop. Only the given total does: 50 + 1
// reads.
TEST_F(WordCloudTest, SourceThatNeverEndsIsReadAtMostTotalPlusOneTimes) {
  int calls = 0;
  cloud.fOnWordCloudWordGetNext = [&calls] {
    ++calls;
    return TWordFreqAndSourceNum{u"lost", -1, 1};
  };
  cloud.DisplayTheWords(canvas, false, 50);
  EXPECT_EQ(calls, 51);
}

// ---- Words that find no room ---------------------------------------------------

TEST_F(WordCloudTest, WordLargerThanThePictureIsAMisfit) {
  for (const bool resort : {false, true}) {
    // 2000 pixels cannot fit into a width of 240, so each word tried is a misfit.
    canvas.SetBox({2000, 16});
    TListSource source(NumberedWords(std::vector<int32_t>(15, 5)));
    Draw(source, resort, 15);
    EXPECT_EQ(cloud.Misfits(), TWordCloud::kMaxMisfits);
    EXPECT_EQ(cloud.WordsPlaced(), 0);
    EXPECT_TRUE(canvas.texts.empty());
    // Sorting reads every record first; in source order no word is read
    // after the tenth misfit.
    EXPECT_EQ(source.calls, resort ? 16 : 10);
  }
}

// The picture has 60 x 40 = 2400 blocks and a word takes 11 x 5 = 55, so at most 43 words fit and
// 200 must run into the limit. Each record read is either placed or a misfit, which gives the
// number of calls.
TEST_F(WordCloudTest, FullPictureStopsAfterTenMisfits) {
  TListSource source(NumberedWords(std::vector<int32_t>(200, 5)));
  Draw(source, false, 200);
  EXPECT_GT(cloud.WordsPlaced(), 10);
  EXPECT_EQ(cloud.Misfits(), 10);
  EXPECT_EQ(source.calls, cloud.WordsPlaced() + 10);
  ExpectTextsInsideTheirBlocks();
}

TEST(WordCloudTinyPictureTest, PictureWithoutRoomEndsTheSearch) {
  // Sides of 0 and 3 pixels give no block at all, and 20 gives 5 x 5. The search for a place has
  // to end in each case and count the word as a misfit, instead of widening its rings for ever.
  for (const int32_t side : {0, 3, 20}) {
    TFakeCanvas canvas(side, side, {8, 8});
    TWordCloud cloud(side, side, 2, 10, nullptr);
    TListSource source(NumberedWords({5}));
    cloud.fOnWordCloudWordGetNext = source.Event();
    cloud.DisplayTheWords(canvas, false, 1);
    EXPECT_EQ(cloud.Misfits(), 1) << side;
  }
}

// ---- Orientation ----------------------------------------------------------------

TEST_F(WordCloudTest, AlternateWordsRunDownwards) {
  cloud.words_alternately_vertical = true;
  TListSource source(NumberedWords({9, 8, 7, 6, 5}));
  Draw(source, false, 5);
  ASSERT_EQ(canvas.texts.size(), 5u);
  // The alternation starts with a turned word, so the first, third and fifth run downwards.
  for (std::size_t i = 0; i < canvas.texts.size(); ++i)
    EXPECT_EQ(canvas.texts[i].orientation, i % 2 == 0 ? -900 : 0) << "word " << i + 1;
  ExpectTextsInsideTheirBlocks();
}

TEST_F(WordCloudTest, AllWordsDownwardsStayInTheirPlaces) {
  cloud.words_vertical = true;
  TListSource source(NumberedWords({9, 8, 7}));
  Draw(source, false, 3);
  ASSERT_EQ(canvas.texts.size(), 3u);
  EXPECT_EQ(canvas.texts[0].orientation, -900);
  // Turned, the word takes 16 x 40 pixels: blocks 28..32 by 15..25.
  EXPECT_EQ(canvas.texts[0].x, 112 + 16);
  // The top of the place, row 15 x 4. The x above is its right edge, since turned text hangs to
  // the left of its anchor.
  EXPECT_EQ(canvas.texts[0].y, 60);
  ExpectTextsInsideTheirBlocks();
}

// ---- Pointing at words ----------------------------------------------------------

// One word in the middle: its place is (100, 72)-(140, 88) and its text,
// 36 x 12 pixels, leaves a 2-pixel margin of background inside it.
class WordCloudPointerTest : public ::testing::Test {
protected:
  // Differs from the white that the canvas returns for points outside its bitmap, so a pixel of
  // this colour was really painted. The three colours differ from one another to tell background,
  // text and highlight apart.
  static constexpr platform::TColor kBackground = 0xEEEEEE;
  static constexpr platform::TColor kWords = 0x00AA00;
  static constexpr platform::TColor kFill = 0x00FFFF;

  WordCloudPointerTest() {
    cloud.scrollbox_background_colour = kBackground;
    cloud.wordcolour = kWords;
    cloud.shapefillcolour = kFill;
  }
  // The frame is drawn first because it paints the background that highlighting later looks for.
  // The source ends with this method, so a test may point and clear afterwards but must set a new
  // event before drawing words again. The word's source number, 7, is what ItemAt returns for it.
  void DrawOneWord(TCloudShape shape) {
    cloud.background = shape;
    cloud.DisplayFramingRect(canvas);
    TListSource source({{u"word", 5, 7}});
    cloud.fOnWordCloudWordGetNext = source.Event();
    cloud.DisplayTheWords(canvas, false, 1);
  }

  TFakeCanvas canvas{240, 160, TTextSize{36, 12}};
  TWordCloud cloud{240, 160, 2, 10, nullptr};
};

TEST_F(WordCloudPointerTest, WordUnderThePointerIsHighlightedAndRestored) {
  DrawOneWord(TCloudShape::none);
  const platform::TBitmap before = canvas.Pixels();
  EXPECT_EQ(canvas.Pixel(100, 72), kBackground);
  EXPECT_EQ(canvas.Pixel(110, 80), kWords);

  EXPECT_EQ(cloud.ItemAt(canvas, 120, 80), 7);
  EXPECT_EQ(cloud.saved_rect(), (TRect{100, 72, 140, 88}));
  // Highlighting changes only the background pixels within the place: the margin takes the fill
  // colour, while the text and the pixel just left of the place stay as they were.
  EXPECT_EQ(canvas.Pixel(100, 72), kFill);
  EXPECT_EQ(canvas.Pixel(110, 80), kWords);
  EXPECT_EQ(canvas.Pixel(99, 72), kBackground);

  // (139, 87) is the last pixel inside the place, whose right and bottom edges, 140 and 88, are
  // outside it.
  EXPECT_EQ(cloud.ItemAt(canvas, 139, 87), 7) << "the same word from its far corner";
  // Leaving the word has to put each changed pixel back and forget the saved rectangle; the loop
  // below compares the whole picture with the one taken before.
  EXPECT_EQ(cloud.ItemAt(canvas, 20, 20), 0);
  EXPECT_EQ(cloud.saved_rect().Left, TWordCloud::kNothingHighlighted);
  for (int32_t y = 0; y < 160; ++y)
    for (int32_t x = 0; x < 240; ++x) ASSERT_EQ(canvas.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

TEST_F(WordCloudPointerTest, PointsOutsideThePictureFindNothing) {
  DrawOneWord(TCloudShape::none);
  // 240 and 160 are one past the last column and row. Negative points need a check before the
  // division into blocks, as -1 / 4 and -3 / 4 are both 0 in C++ and would name a block inside the
  // picture.
  for (const auto& [x, y] : {std::pair{-1, 80}, std::pair{120, -3}, std::pair{240, 80}, std::pair{120, 160}})
    EXPECT_EQ(cloud.ItemAt(canvas, x, y), 0) << x << "," << y;
}

TEST_F(WordCloudPointerTest, CirclesAreNotRecoloured) {
  DrawOneWord(TCloudShape::circle);
  const platform::TColor corner = canvas.Pixel(96, 68);
  // The word under a circle is still found and its number returned; only the recolouring is left
  // out, so the corner pixel keeps its colour.
  EXPECT_EQ(cloud.ItemAt(canvas, 120, 80), 7);
  EXPECT_EQ(canvas.Pixel(96, 68), corner);
  cloud.TryToClearAnyHighlightedRect(canvas);
  EXPECT_EQ(cloud.saved_rect().Left, TWordCloud::kNothingHighlighted);
}

// Source number 0 cannot be used as a mark, since 0 means a free block and the next word would be
// drawn on top. The blocks get -1 instead, which keeps them taken while ItemAt still answers 0.
TEST_F(WordCloudPointerTest, WordWithoutARowTakesRoomButIsNotFound) {
  TListSource source({{u"orphan", 5, 0}, {u"next", 5, 4}});
  cloud.fOnWordCloudWordGetNext = source.Event();
  cloud.DisplayTheWords(canvas, false, 2);
  EXPECT_EQ(cloud.WordsPlaced(), 2);
  EXPECT_EQ(cloud.ItemAt(canvas, 120, 80), 0);
  EXPECT_EQ(cloud.occupied().At(30, 20), -1);
}

TEST_F(WordCloudPointerTest, ClearFreesEveryBlock) {
  DrawOneWord(TCloudShape::none);
  // Highlights the word first, so that Clear has both marked blocks and a saved rectangle to
  // reset.
  cloud.ItemAt(canvas, 120, 80);
  cloud.Clear();
  EXPECT_EQ(cloud.occupied().At(30, 20), 0);
  EXPECT_EQ(cloud.saved_rect().Left, TWordCloud::kNothingHighlighted);
}

TEST(WordCloudGridTest, RedPixelAtTheCentreOfEveryBlock) {
  TFakeCanvas canvas(40, 24, {8, 8});
  TWordCloud cloud(40, 24, 2, 10, nullptr);
  cloud.DisplayGridOfSquares(canvas);
  int red = 0;
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 40; ++x) red += canvas.Pixel(x, y) == platform::clRed;
  // 40 x 24 pixels make 10 x 6 blocks with one red pixel each, 2 pixels in from the block's left
  // and top: block (1, 2) has it at (1 x 4 + 2, 2 x 4 + 2) = (6, 10), while its corner (4, 8)
  // stays white.
  EXPECT_EQ(red, 10 * 6);
  EXPECT_EQ(canvas.Pixel(6, 10), platform::clRed);
  EXPECT_EQ(canvas.Pixel(4, 8), platform::clWhite);
}

}  // namespace
}  // namespace qm::keywords
