// The concordance list: the per-search-word limit, column numbers, and the
// list stream with its colour block and per-cent recomputation.
#include <gtest/gtest.h>

#include "line_fixtures.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {
namespace {

using testing::FullLine;
using testing::TListFixture;

// Fills a list by hand, without searching texts, so each test decides exactly which fields a line
// carries.
class ConcordanceListTest : public ::testing::Test {
protected:
  void SetUp() override { platform::UseSettingsInMemory(); }

  // The record is taken by value and moved into the entry, so a test can go on changing its own
  // copy and add it again.
  void AddLine(TConcordEntryRec d) {
    f.list.Add(std::make_unique<TConcordanceEntry>(&f.list, std::move(d), false));
  }

  TListFixture f;
};

TEST_F(ConcordanceListTest, EnoughHitsIsNeverReachedWithTheLargestLimit) {
  AddLine(FullLine(false));
  EXPECT_FALSE(f.list.EnoughHitsFound(0x7FFFFFFF));
  // Two search words at this limit make 4294967294 lines wanted. In 32 bits that would wrap to -2,
  // and the single line present would count as enough.
  f.list.fsearch_words_to_seek = 2;
  EXPECT_FALSE(f.list.EnoughHitsFound(0x7FFFFFFF));
  // Two search words at one line each need 2 lines, and there is 1. With one search word below,
  // the same line is enough.
  EXPECT_FALSE(f.list.EnoughHitsFound(1));
  f.list.fsearch_words_to_seek = 1;
  EXPECT_TRUE(f.list.EnoughHitsFound(1));
  EXPECT_TRUE(f.list.EnoughHitsFound(0));
}

TEST_F(ConcordanceListTest, AddKeepsTheFattestHitAndCountsPerSearchWord) {
  TConcordEntryRec d = FullLine(false);
  d.hit_characters = 9;
  AddLine(d);
  AddLine(FullLine(false));
  // The width of 9 came with the first line and must survive the second, so the list keeps the
  // largest and not the latest.
  EXPECT_EQ(f.list.fFattest_hit, 9);
  f.list.SetSearchWordCount(2);
  f.list.IncLinesOfSearchWord(1);
  // An index past the count set above is still counted, while a negative one is ignored and reads
  // back as 0.
  f.list.IncLinesOfSearchWord(5);
  f.list.IncLinesOfSearchWord(-1);
  EXPECT_EQ(f.list.LinesOfSearchWord(1), 1);
  EXPECT_EQ(f.list.LinesOfSearchWord(0), 0);
  EXPECT_EQ(f.list.LinesOfSearchWord(5), 1);
  EXPECT_EQ(f.list.LinesOfSearchWord(-1), 0);
}

TEST_F(ConcordanceListTest, ColumnNumbersComeFromTheLineAndItsStatistics) {
  TConcordEntryRec d = FullLine(false);
  d.extras = {};
  d.extras.UnitNumber(1) = 7;         // sentence 7
  d.extras.UnitWordPosition(1) = 3;   // its third word
  d.extras.UnitLength(1) = 12;
  d.extras.UnitNumber(2) = 2;
  d.extras.UnitWordPosition(2) = 5;   // paragraph of unknown length
  AddLine(d);
  TConcordEntryRec without = FullLine(false);
  // This line has no statistics, so columns 5 and 6 give -1 for it instead of a number.
  without.ExtraConcordEntryDatNum = 0;
  AddLine(without);

  f.list.NewParseStringAdded(u"col(4)*2");  // computed column 16: twice the word number

  struct Case {
    int32_t col, row;
    float expected;
    bool percent;  // shown as a per cent
    float raw;     // what the per cent was taken of
  };
  // Column 6 of the first line is word 3 of a sentence of 12, so 25 per cent with 3 as the raw
  // value. The paragraph's length is unknown, so column 8 gives the bare position 5.
  const Case cases[] = {
      {0, 0, 1, false, 0}, {0, 1, 2, false, 0}, {4, 0, 3, false, 0}, {5, 0, 7, false, 0}, {6, 0, 25, true, 3},
      {7, 0, 2, false, 0}, {8, 0, 5, false, 0},  {15, 0, 42, true, 3}, {5, 1, -1, false, 0}, {6, 1, -1, false, 0},
      {2, 0, 1, false, 0}, {13, 0, 1, false, 0}, {16, 0, 6, false, 0}, {16, 1, 6, false, 0},
  };
  for (const Case& c : cases) {
    // Cleared before each case, so a raw value left by an earlier percentage cannot be taken for
    // this one's.
    f.list.raw_single = 0;
    EXPECT_FLOAT_EQ(f.list.NumericalData(c.col, c.row), c.expected) << c.col << "," << c.row;
    EXPECT_EQ(f.list.ShowAsPercent, c.percent) << c.col << "," << c.row;
    EXPECT_FLOAT_EQ(f.list.raw_single, c.raw) << c.col << "," << c.row;
  }
  f.settings.SetPositionsAsCounts(true);
  EXPECT_FLOAT_EQ(f.list.NumericalData(6, 0), 3);
  EXPECT_FALSE(f.list.ShowAsPercent);
}

TEST_F(ConcordanceListTest, FileNameColumnShowsTheNameAloneUnlessFullNamesAreWanted) {
  textinput::TChosenFileDetailsFullRec text;
  text.folder = "/corpus";
  text.short_name = "t1.txt";
  // The file-name column finds its text through the line's row number, so row 1 has to exist.
  f.filenames.Add(std::make_unique<TConcordFilenameEntry>(&f.filenames, text));
  AddLine(FullLine(false));
  EXPECT_EQ(f.list.GetAWordAsString(0, 13), u"t1.txt");
  f.settings.SetShowFullFileNames(true);
  EXPECT_EQ(f.list.GetAWordAsString(0, 13), u"/corpus/t1.txt");
  EXPECT_EQ(f.list.GetAWordAsString(0, 1), u"the quick brown f\u00f6x jumps");
  // Five characters centred on the "b" of "brown", two on each side.
  EXPECT_EQ(f.list.Line(0)->ConcordanceCharactersAroundMidpoint(5), u"k bro");
}

TEST_F(ConcordanceListTest, MergedLinesAwaitRenumbering) {
  AddLine(FullLine(false));
  TListFixture other;
  other.list.Add(std::make_unique<TConcordanceEntry>(&other.list, FullLine(false), false));
  ASSERT_TRUE(f.list.MergeWith(other.list));
  ASSERT_EQ(f.list.Count(), 2);
  EXPECT_TRUE(f.list.Modified());
  EXPECT_EQ(f.list.ConcordData(0).filename_num, 1);
  // The old numbers referred to the other list's texts and search words, so they become -1 until
  // the caller assigns new ones. Lines that were already here keep theirs.
  EXPECT_EQ(f.list.ConcordData(1).filename_num, -1);
  EXPECT_EQ(f.list.ConcordData(1).sw_number, -1);
}

TEST_F(ConcordanceListTest, StreamRoundTripsLinesAndColoursAndRefusesCutStreams) {
  AddLine(FullLine(false));
  TConcordEntryRec second = FullLine(false);
  second.word_num = 90;
  AddLine(second);
  f.list.fSpare_colours[191] = 7;
  platform::TMemoryStream s;
  ASSERT_TRUE(f.list.SaveToStream(s));
  EXPECT_GE(f.list.VersionNumber(), 22);

  TListFixture g;
  s.Seek(0);
  ASSERT_TRUE(g.list.ReadFromStream(s));
  // Reading must use up exactly what was written, since a list may be followed by other data in
  // the same stream.
  EXPECT_TRUE(s.AtEnd());
  ASSERT_EQ(g.list.Count(), 2);
  EXPECT_EQ(g.list.ConcordData(1).word_num, 90);
  EXPECT_EQ(g.list.ConcordData(0).conc_line, FullLine(false).conc_line);
  EXPECT_EQ(g.list.fSpare_colours[191], 7);
  EXPECT_TRUE(g.list.fHasTagFileData);

  // The cuts fall at the very end, a little earlier and halfway, so that the reader runs short at
  // different points and has to refuse each time.
  for (std::size_t cut : {std::size_t{1}, std::size_t{100}, s.Bytes().size() / 2}) {
    TListFixture h;
    platform::TMemoryStream shorter(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().end() - static_cast<std::ptrdiff_t>(cut)));
    EXPECT_FALSE(h.list.ReadFromStream(shorter)) << "cut " << cut;
  }
}

TEST_F(ConcordanceListTest, PercentagesAreRecomputedOnlyWhenTheFirstLineLacksThem) {
  textinput::TChosenFileDetailsFullRec text;
  text.folder = "/corpus";
  text.short_name = "t1.txt";
  f.filenames.Add(std::make_unique<TConcordFilenameEntry>(&f.filenames, text));
  f.filenames.SetWordCount(0, 200);
  for (bool has_percent : {false, true}) {
    TListFixture source;
    TConcordEntryRec d = FullLine(false);
    d.has_percent = has_percent;
    // Chosen to differ from the 25 that recomputing gives (word 50 of 200), so the checks can tell
    // a kept value from a new one.
    d.percent_of_file = 3;
    d.word_num = 50;
    source.list.Add(std::make_unique<TConcordanceEntry>(&source.list, d, false));
    d.filename_num = 9;  // not in the file-name list
    source.list.Add(std::make_unique<TConcordanceEntry>(&source.list, d, false));
    platform::TMemoryStream s;
    ASSERT_TRUE(source.list.SaveToStream(s));
    s.Seek(0);
    // Tied to the file names prepared above, because the word count of 200 needed for recomputing
    // is kept there and not in the stream.
    TConcordanceList back(f.settings, f.filenames, 1, platform::list_type::Concordance, 0, 1252, 1033);
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.ConcordData(0).percent_of_file, has_percent ? 3 : 25);
    // Row 9 does not exist, so there is no word count to divide by and the recomputed value is 0.
    EXPECT_EQ(back.ConcordData(1).percent_of_file, has_percent ? 3 : 0);
    EXPECT_TRUE(back.ConcordData(0).has_percent);
  }
}

}  // namespace
}  // namespace qm::concordance
