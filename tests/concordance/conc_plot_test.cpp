// Concordance plots of fixture texts: rows per text and search word, their
// points at the hits' word numbers, the dispersion counted by hand, the
// overall row on the largest text's scale, and the row blocks read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "concordance/conc_plot_compute.h"
#include "concordance/concordance_error.h"
#include "concordancing_fixture.h"
#include "platform/rt/strings.h"

namespace qm::concordance {
namespace {

using datamodel::TGeneralPlotDataList;

// A text of `words` words in which the words at the given 1-based
// positions are `hit` and the others are distinct filler words.
std::string TextWithHitsAt(int32_t words, const std::vector<int32_t>& at, const std::string& hit = "fox") {
  std::string text;
  for (int32_t w = 1; w <= words; ++w) {
    if (!text.empty()) text += ' ';
    // Filler words are numbered in two letters: word 1 is waa, word 2 wab and word 27 wba. They
    // stay distinct up to 676 words, after which the first letter would run past z. The closing
    // full stop joins the last word and adds none.
    if (std::find(at.begin(), at.end(), w) != at.end())
      text += hit;
    else
      text += std::string("w") + static_cast<char>('a' + (w - 1) / 26) + static_cast<char>('a' + (w - 1) % 26);
  }
  return text + ".";
}

// Keeps the order of the list, so comparing the result with an expected vector also checks that
// the points are in ascending order.
std::vector<int32_t> Positions(const TGeneralPlotDataList& points) {
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < points.Count(); ++i) positions.push_back(points.GetPlotData(i).position);
  return positions;
}

class ConcPlotTest : public testing::ConcordancingTest {
protected:
  // Four divisions are the starting point for every test here; a test that needs another number
  // calls SetDivisions again before ComputePlot.
  void SetUp() override {
    ConcordancingTest::SetUp();
    SetDivisions(4);
  }

  static void SetDivisions(int32_t n) {
    platform::TRulerAndPlotColoursRec ruler;
    // The current record is read first and only one value changed, so the other ruler and colour
    // settings are written back as they were.
    platform::GetRulerAndPlotColours(ruler);
    ruler.SetPlotDivisions(n);
    platform::SetRulerAndPlotColours(ruler);
  }

  // Two texts: a.txt of 20 words with one hit in each quarter, b.txt of 10
  // words with both hits in its first quarter.
  void RunTwoTexts(std::initializer_list<std::u16string> search_words) {
    WriteFile("a.txt", TextWithHitsAt(20, {3, 8, 13, 18}));
    WriteFile("b.txt", TextWithHitsAt(10, {1, 2}));
    MakeHolder(search_words);
    // The numbers are the text's index from 0 and how many texts there are. A failed ASSERT leaves
    // only this helper, not the test that called it.
    ASSERT_TRUE(Run("a.txt", 0, 2).ok);
    ASSERT_TRUE(Run("b.txt", 1, 2).ok);
  }

  TConcPlotList& Plots() { return holder_->ConcPlotList(); }
};

TEST_F(ConcPlotTest, RowsHoldTheHitsWordNumbersAndTheirDispersion) {
  RunTwoTexts({u"fox"});
  ASSERT_TRUE(ComputePlot(*holder_, false));
  ASSERT_EQ(Plots().Count(), 2);
  const TConcordancePlotEntry& a = *Plots().Entry(0);
  EXPECT_EQ(Positions(*a.general_PlotEntryList), (std::vector<int32_t>{3, 8, 13, 18}));
  EXPECT_EQ(a.data.hits, 4);
  EXPECT_EQ(a.data.words_in_file, 20);
  EXPECT_EQ(a.data.divisions, 4);
  // The file number counts from 1 while the search word number counts from 0, so a row for the
  // first text and first word holds 1 and 0.
  EXPECT_EQ(a.data.plot_file_number, 1);
  EXPECT_EQ(a.data.plot_search_word_number, 0);
  EXPECT_EQ(a.data.plot_filename, u"a");
  // One hit in each quarter: evenly spread.
  EXPECT_FLOAT_EQ(a.data.dispersion_value, 1.0f);
  EXPECT_EQ(Plots().FilenameWithSW(a.data), u"a fox");

  const TConcordancePlotEntry& b = *Plots().Entry(1);
  EXPECT_EQ(Positions(*b.general_PlotEntryList), (std::vector<int32_t>{1, 2}));
  // Counts 2,0,0,0: sd/mean = sqrt(3), over sqrt(3) divisions less one.
  EXPECT_NEAR(b.data.dispersion_value, 0.0f, 1e-6);

  // The overall row: b's hits on a's scale (x2), counts 3,1,1,1.
  const TConcordancePlotEntry& overall = *Plots().OverallPlotEntry;
  EXPECT_TRUE(Plots().overall_row_wanted);
  EXPECT_TRUE(overall.data.IsOverallEntry);
  // The scale is 20 words, so b's hits at 1 and 2 of 10 move to 2 and 4 and are merged in order
  // with a's 3, 8, 13 and 18.
  EXPECT_EQ(Positions(*overall.general_PlotEntryList), (std::vector<int32_t>{2, 3, 4, 8, 13, 18}));
  EXPECT_EQ(overall.data.hits, 6);
  // Two sizes that must not be confused: the words are the sum of both texts, 20 + 10, but the
  // points are laid out on the 20 words of the longest.
  EXPECT_EQ(overall.data.words_in_file, 30);
  EXPECT_EQ(overall.general_PlotEntryList->range_of_words, 20);
  EXPECT_EQ(overall.data.plot_file_number, -1);
  EXPECT_EQ(overall.data.plot_filename, u"fox (Overall)");
  // The mean is 1.5 and the variance, divided by all four counts, is (2.25 + 3 x 0.25) / 4 = 0.75.
  // That makes sd/mean 0.577, and over sqrt(3) it is a third, so the value is about 0.667.
  EXPECT_NEAR(overall.data.dispersion_value, 1.0 - (std::sqrt(0.75) / 1.5) / std::sqrt(3.0), 1e-6);
  EXPECT_TRUE(holder_->work_done.Plot_computed);

  // Numbers are read by entry; the grid shows the overall row first.
  EXPECT_FLOAT_EQ(Plots().NumericalData(TConcPlotList::kPer1000Column, 1), 200.0f);
  // Entry 0 is text a with 4 hits, but shown row 0 is the overall row with 6, so the two kinds of
  // index differ by one while the overall row is shown.
  EXPECT_FLOAT_EQ(Plots().NumericalData(TConcPlotList::kHitsColumn, 0), 4.0f);
  EXPECT_FLOAT_EQ(Plots().ShownRowNumber(TConcPlotList::kHitsColumn, 0), 6.0f);
}

TEST_F(ConcPlotTest, OneTextAndOneSearchWordShowNoOverallRow) {
  WriteFile("a.txt", TextWithHitsAt(20, {3, 8}));
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_TRUE(ComputePlot(*holder_, false));
  EXPECT_EQ(Plots().Count(), 1);
  // The overall entry is still built and labelled; only the flag says that it isn't to be shown,
  // since it would repeat the single row.
  EXPECT_FALSE(Plots().overall_row_wanted);
  EXPECT_EQ(Plots().OverallPlotEntry->data.plot_filename, u"fox (Overall)");
}

TEST_F(ConcPlotTest, TooFewDivisionsBecomeTwo) {
  // The dispersion divides by the square root of the divisions less one, which is zero for a
  // single division, so two is the fewest that can work.
  SetDivisions(1);
  WriteFile("a.txt", TextWithHitsAt(20, {3, 8}));
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_TRUE(ComputePlot(*holder_, false));
  // The number is kept both in the row's record and in its list of points, and both have to hold
  // the corrected value.
  EXPECT_EQ(Plots().Entry(0)->data.divisions, 2);
  EXPECT_EQ(Plots().Entry(0)->general_PlotEntryList->plot_divisions, 2);
  // Both hits in the first half.
  EXPECT_NEAR(Plots().Entry(0)->data.dispersion_value, 0.0f, 1e-6);
}

TEST_F(ConcPlotTest, AHitOnTheLastWordCounts) {
  SetDivisions(2);
  // The hits stand on the last word of each half. Positions count from 1, so dividing 4 by the two
  // words of a half would give 2, past the last division, unless the position is first brought
  // down to count from 0.
  WriteFile("a.txt", TextWithHitsAt(4, {2, 4}));
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_TRUE(ComputePlot(*holder_, false));
  EXPECT_EQ(Positions(*Plots().Entry(0)->general_PlotEntryList), (std::vector<int32_t>{2, 4}));
  // One hit in each half.
  EXPECT_FLOAT_EQ(Plots().Entry(0)->data.dispersion_value, 1.0f);
}

TEST_F(ConcPlotTest, TextsWithoutWordsGivePointsToNoRow) {
  RunTwoTexts({u"fox"});
  // Set after the run, so b's hits are still in the concordance but the text has no length to
  // scale them by. They must drop out of the overall row as well as losing their own, and its word
  // count falls from 30 to 20.
  holder_->Filenames().SetWordCount(1, 0);
  ASSERT_TRUE(ComputePlot(*holder_, false));
  ASSERT_EQ(Plots().Count(), 1);
  EXPECT_EQ(Plots().Entry(0)->data.plot_filename, u"a");
  EXPECT_EQ(Positions(*Plots().OverallPlotEntry->general_PlotEntryList), (std::vector<int32_t>{3, 8, 13, 18}));
  EXPECT_EQ(Plots().OverallPlotEntry->data.words_in_file, 20);
}

TEST_F(ConcPlotTest, NothingToPlotOrNoSearchWords) {
  MakeHolder({u"fox"});
  EXPECT_FALSE(ComputePlot(*holder_, false));
  EXPECT_EQ(Plots().Count(), 0);

  // This makes a holder with hits, and the search words are cleared only afterwards. Hits without
  // search words are an error that throws, whereas no hits at all just returns false and leaves
  // the list empty.
  RunTwoTexts({u"fox"});
  holder_->SWs().Clear();
  EXPECT_THROW(ComputePlot(*holder_, false), EConcordanceError);
}

TEST_F(ConcPlotTest, SetsGatherTheirTextsAndSearchWords) {
  // The first two names have 22 letters together, enough to take a label made of names past its
  // limit, so the set is called by its range of texts instead.
  WriteFile("alphabetical.txt", TextWithHitsAt(20, {3, 8}));
  WriteFile("brightness.txt", TextWithHitsAt(10, {5}, "dog"));
  WriteFile("c.txt", TextWithHitsAt(10, {2}));
  MakeHolder({u"fox", u"dog"});
  ASSERT_TRUE(Run("alphabetical.txt", 0, 3).ok);
  ASSERT_TRUE(Run("brightness.txt", 1, 3).ok);
  ASSERT_TRUE(Run("c.txt", 2, 3).ok);
  // Sets hold indexes from 0, both for texts and for search words, while the label made from them
  // counts from 1.
  Plots().plot_options.text_sets = {{0, 1, 2}};
  Plots().plot_options.search_word_sets = {{0, 1}};
  ASSERT_TRUE(ComputePlot(*holder_, true));
  ASSERT_EQ(Plots().Count(), 1);
  const TVersion21PlotEntryRec& set = Plots().Entry(0)->data;
  // A set row is marked by -2, as the overall row is by -1, so neither can be taken for a text's
  // number.
  EXPECT_EQ(set.plot_file_number, -2);
  // This is the length of the longest text, not the sum of 40, unlike the overall row, whose words
  // are added up.
  EXPECT_EQ(set.words_in_file, 20);
  EXPECT_EQ(set.hits, 4);
  // The label stops growing at 20 characters and names the set's texts.
  EXPECT_EQ(set.plot_filename, u"texts 1-3");
  EXPECT_EQ(set.plot_sw_string, u"fox ,dog");
  // Positions on the largest text's scale: 3, 8; 5 and 2 doubled.
  EXPECT_EQ(Positions(*Plots().Entry(0)->general_PlotEntryList), (std::vector<int32_t>{3, 4, 8, 10}));
}

TEST_F(ConcPlotTest, TheListReadsBackWhatItWrote) {
  RunTwoTexts({u"fox"});
  ASSERT_TRUE(ComputePlot(*holder_, false));
  // A value unlike its neighbours' defaults would be lost unnoticed otherwise: the plot settings
  // belong to the holder, yet have to travel with the saved list.
  holder_->plot_settings.SetInt32(12, 33);
  platform::TMemoryStream stream;
  ASSERT_TRUE(Plots().SaveToStream(stream));

  // No text is ever run in this second holder, so whatever its plot list shows must have come from
  // the stream.
  T_WholeConcordHolder other(nullptr, nullptr, nullptr, platform::list_type::Concordance, false, false, tags_);
  // Writing leaves the position at the end, so the stream is rewound before it is read.
  stream.Seek(0);
  ASSERT_TRUE(other.ConcPlotList().ReadFromStream(stream));
  EXPECT_EQ(other.plot_settings.GetInt32(12), 33);
  TConcPlotList& read = other.ConcPlotList();
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read.VersionNumber(), TConcPlotList::kMinimumVersion);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.Entry(i)->data.plot_filename, Plots().Entry(i)->data.plot_filename);
    EXPECT_EQ(read.Entry(i)->data.plot_sw_string, u"fox");
    EXPECT_EQ(read.Entry(i)->data.hits, Plots().Entry(i)->data.hits);
    EXPECT_FLOAT_EQ(read.Entry(i)->data.dispersion_value, Plots().Entry(i)->data.dispersion_value);
    EXPECT_EQ(Positions(*read.Entry(i)->general_PlotEntryList), Positions(*Plots().Entry(i)->general_PlotEntryList));
  }
  EXPECT_TRUE(read.OverallPlotEntry->data.IsOverallEntry);
  EXPECT_EQ(Positions(*read.OverallPlotEntry->general_PlotEntryList),
            (std::vector<int32_t>{2, 3, 4, 8, 13, 18}));

  // Rebuilt from the rows, the overall row is the same.
  read.RecomputeOverallEntry();
  // The factor for b is again 20 / 10, now taken from the word counts kept in the rows, since this
  // holder has no texts of its own to ask.
  EXPECT_EQ(Positions(*read.OverallPlotEntry->general_PlotEntryList),
            (std::vector<int32_t>{2, 3, 4, 8, 13, 18}));
  EXPECT_EQ(read.OverallPlotEntry->data.words_in_file, 30);
  EXPECT_TRUE(read.overall_row_wanted);
}

// Rows of the oldest lists: a 12-byte record, its numbers when the word
// count is negative, a short-string label, and 8 divisions.
struct OldRowCase {
  // Decides how the label is stored: below 12 a length byte comes before single-byte characters,
  // from 12 on WriteAString is used.
  int32_t version;
  // A negative count says that two more numbers follow the record, and its absolute value is the
  // word count: 100 and -100 both read back as 100.
  int32_t stored_words;
  const char* label;
  // The expected file number: the first of the two extra numbers when they are present, otherwise
  // -1.
  int32_t file_number;
  // The expected flag follows the label Overall, not the file number: the third case has file
  // number 4 and is still an overall row.
  bool overall;
};

class OldRowTest : public ::testing::TestWithParam<OldRowCase> {
protected:
  void SetUp() override { platform::UseSettingsInMemory(); }
};

TEST_P(OldRowTest, ReadsTheOldLayout) {
  const OldRowCase& c = GetParam();
  TConcPlotList list(nullptr, 0, 1252, 1033);
  // Set before reading, because the rows carry no version of their own and the reader has to take
  // it from the list.
  list.SetVersionNumber(c.version);
  platform::TMemoryStream s;
  platform::WriteFloat(s, 0.5f);
  platform::WriteInt32(s, 1);
  platform::WriteInt32(s, c.stored_words);
  // The 4 must come back as the file number. The 2 isn't compared with anything, but it has to be
  // consumed, or the label after it would be read from the wrong place.
  if (c.stored_words < 0) {
    platform::WriteInt32(s, 4);
    platform::WriteInt32(s, 2);
  }
  const std::string label = c.label;
  if (c.version < 12) {
    platform::WriteByte(s, static_cast<uint8_t>(label.size()));
    s.Write(label.data(), label.size());
  } else {
    platform::WriteAString(s, std::u16string(label.begin(), label.end()));
  }
  TGeneralPlotDataList points(100, 8);
  points.Add({42, u""});
  points.SaveToStream(s);
  s.Seek(0);
  TConcordancePlotEntry row(&list, false);
  ASSERT_TRUE(row.ReadFromStream(s, false));
  EXPECT_EQ(row.data.words_in_file, 100);
  EXPECT_EQ(row.data.divisions, 8);
  EXPECT_EQ(row.data.plot_file_number, c.file_number);
  EXPECT_EQ(row.data.IsOverallEntry, c.overall);
  EXPECT_EQ(row.general_PlotEntryList->plot_divisions, 8);
  EXPECT_EQ(Positions(*row.general_PlotEntryList), std::vector<int32_t>{42});
}

// Versions 11 and 14 lie on either side of the change in label storage, and each is tried with and
// without the extra numbers.
INSTANTIATE_TEST_SUITE_P(Versions, OldRowTest,
                         ::testing::Values(OldRowCase{11, 100, "Overall", -1, true},
                                           OldRowCase{11, -100, "a", 4, false},
                                           OldRowCase{14, -100, "Overall", 4, true},
                                           OldRowCase{14, 100, "b", -1, false}));

TEST(ConcPlotRowTest, ACutRowIsRefused) {
  platform::UseSettingsInMemory();
  TConcPlotList list(nullptr, 0, 1252, 1033);
  list.SetVersionNumber(TConcPlotList::kMinimumVersion);
  TVersion21PlotEntryRec d;
  d.words_in_file = 50;
  d.plot_filename = u"a";
  auto points = std::make_unique<TGeneralPlotDataList>(50, 4);
  points->Add({7, u""});
  TConcordancePlotEntry row(&list, d, std::move(points), false, false);
  platform::TMemoryStream whole;
  ASSERT_TRUE(row.SaveToStream(whole, false));
  // The last cut drops a single byte, so a row that is complete but for its very end must be
  // refused too.
  for (int64_t cut : {int64_t{10}, int64_t{52}, whole.Size() - 1}) {
    platform::TMemoryStream s;
    // The source is rewound on each pass, since the previous read has moved its position.
    whole.Seek(0);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(cut));
    whole.Read(bytes.data(), bytes.size());
    s.Write(bytes.data(), bytes.size());
    // Without this the read would start at the end of the stream and fail for that reason alone,
    // and the test would pass even for a row that had not been cut.
    s.Seek(0);
    TConcordancePlotEntry read(&list, false);
    EXPECT_FALSE(read.ReadFromStream(s, false)) << cut;
  }
}

}  // namespace
}  // namespace qm::concordance
