// Categories: condition tests and pair links as tables, the neighbour-word
// span, colour categorising of a small list, the annotation accessors and
// the stored form of a condition pair.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "datamodel/colour_categories.h"
#include "datamodel/errors.h"
#include "platform/rt/globals.h"
#include "platform/rt/stream.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"

namespace qm::datamodel {
namespace {

using enum TColourCatLinkType;

// Windows locale identifier for US English (0x0409). The condition tests, the span search and the
// word list here all get this same value.
constexpr uint32_t kEnglish = 1033;

// Sets just the operator and the link of both records; the other fields keep their defaults. That
// is enough for PairConditionMet, which is handed the two single results as an argument, while the
// list tests fill in column, sought value and colour afterwards.
TColourCategoryRecArray PairOf(uint8_t how0, TColourCatLinkType l0, uint8_t how1, TColourCatLinkType l1) {
  TColourCategoryRecArray pair;
  pair[cct_FIRST].how = how0;
  pair[cct_FIRST].link_type = l0;
  pair[cct_SECOND].how = how1;
  pair[cct_SECOND].link_type = l1;
  return pair;
}

TEST(PairConditionMet, SameLinkInBothRecordsJoinsTheResults) {
  for (TColourCatLinkType link : {ccl_and, ccl_or, ccl_but_not})
    for (bool t0 : {false, true})
      for (bool t1 : {false, true}) {
        // But-not means the first condition holds and the second does not: true with false is met,
        // true with true is not.
        const bool expected = link == ccl_and ? t0 && t1 : link == ccl_or ? t0 || t1 : t0 && !t1;
        EXPECT_EQ(PairConditionMet(PairOf(cc_equal, link, cc_equal, link), {t0, t1}), expected)
            << static_cast<int>(link) << t0 << t1;
        // Without a second condition the first decides alone.
        EXPECT_EQ(PairConditionMet(PairOf(cc_equal, link, cc_not_in_use, link), {t0, t1}), t0);
      }
}

// The first result is passed as true throughout, although its condition is not in use, so a pair
// that let it count would show up: with ccl_or and a false second result the answer must be false.
// The link comes from the second record, since the first holds ccl_and in every row and yet ccl_or
// with a true second result is met.
TEST(PairConditionMet, FirstRecordNotInUse) {
  struct {
    TColourCatLinkType second_link;
    bool t1;
    bool met;
  } const cases[] = {
      {ccl_and, true, false},  {ccl_and, false, false},     {ccl_or, true, true},
      {ccl_or, false, false},  {ccl_but_not, true, false},  {ccl_but_not, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PairConditionMet(PairOf(cc_not_in_use, ccl_and, cc_equal, c.second_link), {true, c.t1}), c.met)
        << static_cast<int>(c.second_link) << c.t1;
  // With neither condition in use nothing is met, even though both results are passed as true and
  // joined by ccl_or.
  EXPECT_FALSE(PairConditionMet(PairOf(cc_not_in_use, ccl_or, cc_not_in_use, ccl_or), {true, true}));
}

// The field high matters to cc_between alone; the rows for the other operators leave it at 0.
struct TNumericCase {
  uint8_t how;
  float low, high;
  bool met;  // for the value 5
};

TEST(ConditionMet, NumericTests) {
  // The between rows fix both limits as inclusive: 5 lies within 5 to 5, 4 to 5 and 5 to 6, but
  // not within 6 to 7 or 1 to 4.
  const TNumericCase cases[] = {
      {cc_greater, 4, 0, true},          {cc_greater, 5, 0, false},         {cc_less, 6, 0, true},
      {cc_less, 5, 0, false},            {cc_greater_or_equal, 5, 0, true}, {cc_greater_or_equal, 6, 0, false},
      {cc_less_or_equal, 5, 0, true},    {cc_less_or_equal, 4, 0, false},   {cc_equal, 5, 0, true},
      {cc_equal, 5.5f, 0, false},        {cc_between, 5, 5, true},          {cc_between, 4, 5, true},
      {cc_between, 5, 6, true},          {cc_between, 6, 7, false},         {cc_between, 1, 4, false},
  };
  for (const TNumericCase& c : cases) {
    TColourCategoryRec rec;
    rec.how = c.how;
    // Makes ConditionMet compare the n_ fields. TextTests leaves the flag alone and has the s_
    // fields compared.
    rec.data_numerical = true;
    rec.n_seek_low = c.low;
    rec.n_seek_high = c.high;
    rec.n_actual = 5;
    EXPECT_EQ(ConditionMet(rec, kEnglish), c.met) << int{c.how} << " " << c.low << " " << c.high;
    // Ordered comparisons with NaN are false, so a test written as a negation, such as "not less
    // than low" for cc_greater_or_equal, would wrongly accept it. Running each operator again with
    // NaN guards against that.
    rec.n_actual = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(ConditionMet(rec, kEnglish)) << "NaN meets nothing: " << int{c.how};
  }
}

struct TTextCase {
  uint8_t how;
  const char16_t* sought;
  const char16_t* high;
  float length;
  bool met;  // for the text "RUNNING"
};

TEST(ConditionMet, TextTests) {
  // The comparison is case-sensitive here, as "running" does not equal "RUNNING". An empty sought
  // text is contained in nothing, unlike in an ordinary substring search, where it would be found
  // everywhere.
  const TTextCase cases[] = {
      {cc_contains, u"NNI", u"", 0, true},    {cc_contains, u"WALK", u"", 0, false},
      {cc_contains, u"", u"", 0, false},      {cc_ends_with, u"ING", u"", 0, true},
      {cc_ends_with, u"RUN", u"", 0, false},  {cc_begins_with, u"RUN", u"", 0, true},
      {cc_begins_with, u"ING", u"", 0, false}, {cc_greater, u"QUICK", u"", 0, true},
      {cc_greater, u"SLOW", u"", 0, false},   {cc_less, u"SLOW", u"", 0, true},
      {cc_greater_or_equal, u"RUNNING", u"", 0, true}, {cc_less_or_equal, u"RUNNIN", u"", 0, false},
      {cc_equal, u"RUNNING", u"", 0, true},   {cc_equal, u"running", u"", 0, false},
      {cc_between, u"RUNNING", u"RUNNING", 0, true}, {cc_between, u"QUICK", u"SLOW", 0, true},
      {cc_between, u"SLOW", u"WALK", 0, false}, {cc_length_equal, u"", u"", 7, true},
      {cc_length_equal, u"", u"", 6, false},  {cc_length_greater, u"", u"", 6, true},
      {cc_length_greater, u"", u"", 7, false}, {cc_length_less, u"", u"", 8, true},
      {cc_length_less, u"", u"", 7, false},
  };
  for (const TTextCase& c : cases) {
    TColourCategoryRec rec;
    rec.how = c.how;
    rec.s_seek_low = c.sought;
    rec.s_seek_high = c.high;
    // The length operators take their limit from the numeric field although the condition is a
    // text one: "RUNNING" has 7 letters, so length greater than 6 is met and greater than 7 is
    // not.
    rec.n_seek_low = c.length;
    rec.s_actual = u"RUNNING";
    EXPECT_EQ(ConditionMet(rec, kEnglish), c.met) << int{c.how} << " " << platform::Utf16ToUtf8(c.sought);
  }
}

// In this text "the" starts at 0, 15 and 26, so midpoint 16 picks the one at 15. One word on both
// sides gives "on the mat"; the right side includes the found word, while the left side leaves it
// out but keeps the space before it. At the text's edges the span is cut short: midpoint 30 picks
// the "the" at 26, and four words to the right yield just "the door".
TEST(NeighbourSpanText, WordsRoundTheNearestOccurrence) {
  const std::u16string text = u"the cat sat on the mat by the door";
  struct {
    uint8_t how;
    int32_t midpoint, span;
    const char16_t* expected;
  } const cases[] = {
      {cc_near_both_sides, 16, 1, u"on the mat"},
      {cc_near_left_side, 16, 1, u"on "},
      {cc_near_right_side, 16, 1, u"the mat"},
      {cc_near_both_sides, 16, 2, u"sat on the mat by"},
      {cc_near_both_sides, 0, 5, u"the cat sat on the mat"},
      {cc_near_right_side, 30, 4, u"the door"},
      {cc_near_both_sides, 16, 0, u"the"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NeighbourSpanText(c.how, text, u"the", 0, c.midpoint, c.span, kEnglish), c.expected)
        << int{c.how} << " " << c.midpoint << " " << c.span;
  // Equally near occurrences: the first is taken.
  EXPECT_EQ(NeighbourSpanText(cc_near_right_side, u"ab cd ab", u"ab", 0, 3, 1, kEnglish), u"ab cd");
  // A neighbour word that does not occur gives an empty span, not an error.
  EXPECT_EQ(NeighbourSpanText(cc_near_both_sides, text, u"horse", 0, 16, 1, kEnglish), u"");
}

// Halves are cut down, not rounded up: 0xFF with 0 is 127.5 and becomes 0x7F. Mixing a colour with
// itself must return it, shown here with even channel values.
TEST(MixedCategoryColour, HalfAndHalfPerChannel) {
  EXPECT_EQ(MixedCategoryColour(0x0000FF, 0xFF0000), 0x7F007F);
  EXPECT_EQ(MixedCategoryColour(0x204060, 0x204060), 0x204060);
  EXPECT_EQ(MixedCategoryColour(0xFFFFFF, 0x000000), 0x7F7F7F);
}

// A word list of (word, frequency) rows; column 1 is the word, column 2 the
// frequency. With reversed set, grid row r shows entry Count-1-r.
class TCategoryEntry : public TQMBaseListObject {
public:
  using TQMBaseListObject::TQMBaseListObject;
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override {
    return ColNum == 1 ? word : TQMBaseListObject::GetAWordAsString(RowNum, ColNum, use_Unicode);
  }
  float GetAValueAsSingle(int32_t /*RowNum*/, int32_t ColNum) const override { return ColNum == 2 ? frequency : 0; }

  std::u16string word;
  float frequency = 0;
};

class TColouredWordList : public TQMBaseDataClass {
public:
  TColouredWordList()
      : TQMBaseDataClass(EntriesClassOf<TCategoryEntry>(), 0, platform::list_type::WordList, true, 1252, kEnglish,
                         0) {}
  // The entry is filled before the move, because the unique pointer is empty once Add has taken it
  // over.
  void AddRow(const std::u16string& w, float f) {
    auto entry = std::make_unique<TCategoryEntry>(this, true);
    entry->word = w;
    entry->frequency = f;
    Add(std::move(entry));
  }
  // The cast relies on the list holding TCategoryEntry objects, which is what AddRow puts in.
  float NumericalData(int32_t ACol, int32_t ARow) override {
    return static_cast<TCategoryEntry*>(GetItem(ARow))->GetAValueAsSingle(ARow, ACol);
  }
  // With four rows in reversed order, grid row 0 is entry 3 and row 3 is entry 0. The mapping is
  // its own inverse.
  int32_t ConvertedForFrequency(int32_t i, grid_alternatives) const override { return reversed ? Count() - 1 - i : i; }

  bool reversed = false;
};

// Runs the same tests with grid rows in entry order and in reverse. The expected colours are given
// by entry index, so the row order must not change which entry gets which colour.
class ColourCategorising : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    list.reversed = GetParam();
    list.AddRow(u"cat", 5);
    list.AddRow(u"dog", 1);
    list.AddRow(u"catalog", 3);
    list.AddRow(u"bird", 8);
    // "begins with CAT" in red; "frequency >= 5" in blue.
    TColourCategoryRecArray begins_cat = PairOf(cc_begins_with, ccl_and, cc_not_in_use, ccl_and);
    begins_cat[cct_FIRST].data_column = 1;
    // Sought in capitals, while the list's words are in lower case; "cat" and "catalog" must still
    // match.
    begins_cat[cct_FIRST].s_seek_low = u"CAT";
    begins_cat[cct_FIRST].colour = kRed;
    TColourCategoryRecArray frequent = PairOf(cc_greater_or_equal, ccl_and, cc_not_in_use, ccl_and);
    frequent[cct_FIRST].data_column = 2;
    frequent[cct_FIRST].data_numerical = true;
    frequent[cct_FIRST].n_seek_low = 5;
    frequent[cct_FIRST].colour = kBlue;
    // ColourCategorise writes found and found_percent back into these records, so the tests read
    // the counts from condits afterwards.
    condits = {begins_cat, frequent};
  }
  // The colour stored for the entry in the word list's set column; 0 means that none was given.
  TColor SetColour(int32_t index) const { return list.GetACategoryColour(index, set_column); }

  // Red is the low byte and blue the high one, as in Windows colour values.
  static constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000;
  const int32_t set_column = platform::PredefinedSetColumnNumber(platform::list_type::WordList);
  TColouredWordList list;
  TColourCategoryRecArrayArray condits;
};

TEST_P(ColourCategorising, ColoursEveryEntryThatMeetsAPair) {
  ASSERT_GE(set_column, 0);
  EXPECT_EQ(list.ColourCategorise(condits), 4);
  // "cat" meets both pairs, since it begins with CAT and its frequency of 5 reaches the limit
  // exactly, so it gets the mix 0x7F007F. "catalog" meets just the first pair, "bird" just the
  // second and "dog" neither.
  EXPECT_EQ(SetColour(0), MixedCategoryColour(kRed, kBlue));
  EXPECT_EQ(SetColour(1), 0);
  EXPECT_EQ(SetColour(2), kRed);
  EXPECT_EQ(SetColour(3), kBlue);
  // An entry that meets no pair is left without a private object, so uncoloured rows cost no extra
  // storage.
  EXPECT_FALSE(list.GetItem(1)->PrivateObjExists());
  for (const auto& pair : condits) {
    EXPECT_EQ(pair[cct_FIRST].found, 2);
    // Two of the four entries meet each pair.
    EXPECT_FLOAT_EQ(pair[cct_FIRST].found_percent, 50);
  }
  EXPECT_TRUE(list.Modified());

  // A second run keeps the colours already given and counts afresh.
  condits[0][cct_FIRST].colour = 0x00FF00;
  EXPECT_EQ(list.ColourCategorise(condits), 4);
  EXPECT_EQ(SetColour(2), kRed);
  EXPECT_EQ(condits[0][cct_FIRST].found, 2);
}

TEST_P(ColourCategorising, EmptyPairArrayColoursNothing) {
  TColourCategoryRecArrayArray none;
  EXPECT_EQ(list.ColourCategorise(none), 0);
  for (int32_t i = 0; i < list.Count(); ++i) EXPECT_FALSE(list.GetItem(i)->PrivateObjExists());
}

// The hook asks for a stop on its second call. What was coloured before that stays: the first grid
// row is "cat", or "bird" when reversed, and both meet a pair. The third row must be untouched; in
// plain order that is "catalog", which a full run would have coloured red.
TEST_P(ColourCategorising, StopRequestEndsTheRunWithZero) {
  int rows = 0;
  const platform::TYieldHook old = platform::SetYieldHook([&] {
    if (++rows == 2) platform::panic_mode = 2;
  });
  EXPECT_EQ(list.ColourCategorise(condits), 0);
  // The hook refers to the local rows counter, so it must be taken out before the test returns.
  // The stop request is a global too and would end the runs of later tests if it were not reset.
  platform::SetYieldHook(old);
  platform::panic_mode = 0;
  const int32_t first = list.ConvertedForFrequency(0, 0);
  EXPECT_NE(SetColour(first), 0);
  const int32_t third = list.ConvertedForFrequency(2, 0);
  EXPECT_EQ(SetColour(third), 0);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, ColourCategorising, ::testing::Values(false, true));

// With no entries the share would be 0 divided by 0; it has to come out as 0 and not as NaN.
TEST(ColourCategorisingEmptyList, FoundPercentIsZero) {
  TColouredWordList list;
  TColourCategoryRecArrayArray condits = {PairOf(cc_equal, ccl_and, cc_not_in_use, ccl_and)};
  EXPECT_EQ(list.ColourCategorise(condits), 0);
  EXPECT_EQ(condits[0][cct_FIRST].found_percent, 0);
}

TEST(CategoryAccessors, SetGetAndClear) {
  TColouredWordList list;
  list.AddRow(u"a", 1);
  list.AddRow(u"b", 2);
  list.SetACategoryString(0, 7, u"noun");
  list.SetACategoryColour(0, 8, 0x123456);
  EXPECT_EQ(list.GetACategoryString(0, 7), u"noun");
  EXPECT_EQ(list.GetACategoryColour(0, 8), 0x123456);
  // The combined form is the text followed directly by the colour in decimal. Column 8 has no
  // text, so 0x123456 appears alone as 1193046; below, "verb" with 255 gives "verb255".
  EXPECT_EQ(list.GetACategoryAndColourString(0, 8), u"1193046");
  list.SetACategoryAndColour(0, {7, 255, u"verb"});
  EXPECT_EQ(list.GetACategoryAndColourString(0, 7), u"verb255");

  list.ClearACategory(0, 7);
  EXPECT_EQ(list.GetACategoryAndColour(0, 7), (TStringColumnAndColourRec{7, 0, u""}));
  // Resets the flag so that the checks below see the effect of ClearACategory alone: clearing a
  // category on an entry that has none must neither create a private object nor mark the list as
  // changed.
  list.SetModified(false);
  list.ClearACategory(1, 7);
  EXPECT_FALSE(list.GetItem(1)->PrivateObjExists());
  EXPECT_FALSE(list.Modified());
  list.ClearCategories(8);
  EXPECT_EQ(list.GetACategoryColour(0, 8), 0);

  EXPECT_TRUE(TQMBaseDataClass::IsZeroChar(u'0'));
  EXPECT_FALSE(TQMBaseDataClass::IsZeroChar(u'O'));
}

TEST(CategoryAccessors, IndexOutsideTheListIsRefused) {
  TColouredWordList list;
  list.AddRow(u"a", 1);
  // The nearest invalid index on either side of a list of one entry: one below the first, and
  // Count itself.
  for (int32_t bad : {-1, 1}) {
    try {
      list.GetACategoryAndColour(bad, 7);
      ADD_FAILURE() << bad;
    } catch (const EDataModelError& e) {
      EXPECT_EQ(std::string(e.what()), "trying to get data index " + std::to_string(bad) + " (Count = 1)");
    }
    EXPECT_THROW(list.SetACategoryString(bad, 7, u"x"), EDataModelError);
  }
}

TEST(ColourCategoryRecsHolder, StoredPairReadsBackWithEveryText) {
  TColourCategoryRecArray pair = PairOf(cc_between, ccl_or, cc_near_left_side, ccl_but_not);
  pair[0].data_column = 3;
  pair[0].colour = 0x112233;
  pair[0].found = 9;
  pair[0].word_span = 4;
  pair[0].n_seek_low = 1.5f;
  pair[0].n_seek_high = 7.25f;
  pair[0].found_percent = 12.5f;
  pair[0].seek_low_flags = kCategoryCaseSensitive;
  pair[0].neighbour_flags = 0x10;
  pair[0].seek_high_flags = 0x20;
  pair[0].data_numerical = true;
  pair[0].s_seek_low = u"apple";
  pair[0].s_seek_high = u"pear";
  pair[1].neighbour_word = u"caf\u00E9";
  pair[1].s_seek_low = u"x";

  platform::TMemoryStream stream;
  ASSERT_TRUE(TColourCategoryRecsHolder(pair).SaveToStream(stream));
  const std::vector<uint8_t>& bytes = stream.Bytes();
  // The size fits a four-byte count and two fixed parts of 50 bytes, 4 + 2 * 50 = 104, with the
  // texts adding more. The checks below add 4 to an offset within the first record to step over
  // the count.
  ASSERT_GE(bytes.size(), 104u);
  EXPECT_EQ(bytes[0], 2);        // number of records
  EXPECT_EQ(bytes[4 + 0], 3);    // data_column
  EXPECT_EQ(bytes[4 + 4], 0x33); // colour, little-endian
  EXPECT_EQ(bytes[4 + 32], cc_between);
  EXPECT_EQ(bytes[4 + 40], kCategoryCaseSensitive);
  EXPECT_EQ(bytes[4 + 44], 1);
  EXPECT_EQ(bytes[4 + 49], static_cast<uint8_t>(ccl_or));

  TColourCategoryRecsHolder copy;
  // Writing left the position at the end, so it goes back to the start before reading. AtEnd then
  // shows that loading consumes exactly what saving wrote.
  ASSERT_TRUE(stream.Seek(0));
  ASSERT_TRUE(copy.LoadFromStream(stream));
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(copy.data, pair);

  // Cuts the stored form at every length short of the whole, including 0, so that a break inside
  // the count, a record or a text is refused.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::TMemoryStream shortened(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    EXPECT_FALSE(TColourCategoryRecsHolder().LoadFromStream(shortened)) << cut;
  }
}

}  // namespace
}  // namespace qm::datamodel
