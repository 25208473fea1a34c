// Lines of fixture concordances as the grid shows them: the runs of the
// search word, the sort levels' words, the highlighted word and the tags,
// each checked against the characters it covers, and the other cells.
#include <gtest/gtest.h>

#include "concordancing_fixture.h"

namespace qm::concordance {
namespace {

using testing::ConcordancingTest;

// The characters a run covers in the displayed text.
std::u16string RunText(const TDisplayLine& d, const TSortAndTagMergedRec& run) {
  const int32_t length = run.isATag ? run.tag_length : run.words_length;
  return d.text.substr(static_cast<std::size_t>(run.string_position), static_cast<std::size_t>(length));
}

// The texts of the word runs of a category, in text order.
std::vector<std::u16string> RunsOf(const TDisplayLine& d, TExtraFontCategory category) {
  std::vector<std::u16string> texts;
  for (const TSortAndTagMergedRec& run : d.spans.Items())
    if (!run.isATag && run.category == category) texts.push_back(RunText(d, run));
  return texts;
}

using Texts = std::vector<std::u16string>;

// Collocates counted five words either side.
class DisplayRunsTest : public ConcordancingTest {
protected:
  void ConfigureSettings(platform::TConcSettingsRec32& settings) override {
    settings.SetCollocateHorizonLeft(5);
    settings.SetCollocateHorizonRight(5);
  }

  // Sorted on the first word left of the hit, then the first word right.
  void SortOnTheNeighboursOfTheHit() {
    platform::TConcSettingsRec32& settings = holder_->Settings();
    settings.SetSortType(0, 1);
    settings.SetSortLevelInUse(0, true);
    settings.SetSortType(1, 6);
    settings.SetSortLevelInUse(1, true);
    settings.SetSortLevelInUse(2, false);
  }

  // The grid's line cell of row, and the line it shows.
  TDisplayLine Shown(int32_t row) {
    int32_t grid_row = row + 1;
    const datamodel::drawgrid_data_rec rec =
        holder_->ConcordanceList().DrawgridDataRec(kLineColumn, grid_row, datamodel::grid_alternatives{}, false);
    EXPECT_EQ(rec.cell_column, kLineColumn);
    TDisplayLine d;
    d.text = rec.text;
    d.spans = holder_->ConcordanceList().SortAndTagPosList();
    return d;
  }
};

TEST_F(DisplayRunsTest, SearchWordAndSortLevelWordsAreRunsOfTheLine) {
  WriteFile("a.txt", "the quick brown fox jumps over it");
  MakeHolder({u"fox"});
  SortOnTheNeighboursOfTheHit();
  ASSERT_TRUE(Run("a.txt").ok);
  const TDisplayLine d = Shown(0);
  EXPECT_EQ(d.text, u"the quick brown fox jumps over it ");
  EXPECT_EQ(RunsOf(d, TExtraFontCategory::search_word), Texts{u"fox"});
  EXPECT_EQ(RunsOf(d, TExtraFontCategory::first_sort_level), Texts{u"brown"});
  EXPECT_EQ(RunsOf(d, TExtraFontCategory::second_sort_level), Texts{u"jumps"});
  EXPECT_TRUE(RunsOf(d, TExtraFontCategory::highlighted).empty());
  for (std::size_t i = 1; i < d.spans.Items().size(); ++i)
    EXPECT_LE(d.spans.Items()[i - 1].string_position, d.spans.Items()[i].string_position);
}

// "the" highlighted anywhere: the lines holding it show it and count it;
// a line without it shows no search-word run either.
TEST_F(DisplayRunsTest, HighlightedWordIsMarkedAndCounted) {
  WriteFile("a.txt", "the fox saw the dog. a fox ran.");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  TConcordanceList& list = holder_->ConcordanceList();
  ASSERT_EQ(Lines(), 2);
  list.HighlightRec.active = true;
  list.HighlightRec.w = u"the";
  list.ClearHighlightCollocFreqs();

  const TDisplayLine first = Shown(0);
  EXPECT_EQ(RunsOf(first, TExtraFontCategory::highlighted), (Texts{u"the", u"the"}));
  EXPECT_EQ(RunsOf(first, TExtraFontCategory::search_word), Texts{u"fox"});
  EXPECT_EQ(list.CountHighlightMatches(*list.Line(0)), 2);
  EXPECT_EQ(list.CountHighlightMatches(*list.Line(1)), 1);  // the first "the" lies beyond five words

  list.HighlightRec.only_left = true;
  list.ClearHighlightCollocFreqs();
  EXPECT_EQ(list.CountHighlightMatches(*list.Line(0)), 1);
  EXPECT_EQ(list.CountHighlightMatches(*list.Line(1)), 1);

  list.HighlightRec.only_left = false;
  list.HighlightRec.w = u"ran";
  list.ClearHighlightCollocFreqs();
  EXPECT_EQ(list.CountHighlightMatches(*list.Line(0)), 0);
  const TDisplayLine without = Shown(0);
  EXPECT_TRUE(RunsOf(without, TExtraFontCategory::search_word).empty());
  EXPECT_EQ(RunsOf(Shown(1), TExtraFontCategory::highlighted), Texts{u"ran"});
}

// A tag kept with the hit: shown, it runs with the hit's word; hidden, it
// leaves the string and the hit is the bare word.
TEST_F(DisplayRunsTest, TagAtTheHitShownOrHidden) {
  WriteFile("h.html", "<html><body><p>The <b>fox</b> ran.</p></body></html>");
  MakeHolder({u"fox"});
  SortOnTheNeighboursOfTheHit();
  ASSERT_TRUE(Run("h.html").ok);
  ASSERT_EQ(Lines(), 1);

  const TDisplayLine shown = Shown(0);
  ASSERT_EQ(shown.spans.Count(), static_cast<int32_t>(shown.spans.Items().size()));
  int32_t tags = 0;
  for (const TSortAndTagMergedRec& run : shown.spans.Items()) {
    if (!run.isATag) continue;
    ++tags;
    EXPECT_EQ(RunText(shown, run), u"<b>");
    EXPECT_EQ(run.span_lugar, kHitPosition);
    EXPECT_TRUE(run.tag_to_show);
  }
  EXPECT_EQ(tags, 1);
  EXPECT_EQ(RunsOf(shown, TExtraFontCategory::search_word), Texts{u"<b>fox"});

  holder_->Settings().SetHideOptions(0x01);
  const TDisplayLine hidden = Shown(0);
  EXPECT_EQ(hidden.text, u"The fox ran. ");
  EXPECT_EQ(RunsOf(hidden, TExtraFontCategory::search_word), Texts{u"fox"});
  EXPECT_EQ(RunsOf(hidden, TExtraFontCategory::second_sort_level), Texts{u"ran"});
}

// Saved tags marked for showing lines only within them: the opening one and
// its closing partner bound what a line holding them shows.
TEST_F(DisplayRunsTest, LinesShownOnlyWithinTheSavedTags) {
  WriteFile("a.txt", "so it was. a fox ran and then");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  TConcordEntryRec& line = holder_->ConcordanceList().Line(0)->fData;
  line.conc_line = datamodel::TStoredWord(std::u16string(u"so it was. <q>a fox ran</q> and then"));
  line.midpoint = 16;
  for (auto [text, type] : {std::pair{u"<q>", textinput::TTag_OnOffUnique::on_tag},
                            std::pair{u"</q>", textinput::TTag_OnOffUnique::off_tag}}) {
    TVisibleTagRec saved;
    saved.tag.tag = text;
    saved.tag.tag_type = type;
    saved.tag.added.isTagForTagStringOnlyDisplay = true;
    holder_->fArrayOfSavedTags.push_back(saved);
  }
  holder_->ApplySavedTagSettings();
  holder_->Settings().SetDisplayOptions(kDisplayOnlyWithinTags);
  EXPECT_EQ(Shown(0).text,
            u"\u2026\u2026 \u2026\u2026 \u2026\u2026\u2026\u2026 <q>a fox ran</q> \u2026\u2026\u2026 \u2026\u2026\u2026\u2026 ");

  holder_->fArrayOfSavedTags.back().tag.added.isTagForTagStringOnlyDisplay = false;
  holder_->ApplySavedTagSettings();
  EXPECT_EQ(Shown(0).text, u"so it was. <q>a fox ran</q> and then ");
}

// The other cells of a line: its tag context, its text's name (not while
// the hits are aligned), its text's date, and its word number.
TEST_F(DisplayRunsTest, OtherCellsOfALine) {
  WriteFile("a.txt", "a fox");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  holder_->ConcordanceList().Line(0)->fData.textfile_date = 40000;
  TConcordanceList& list = holder_->ConcordanceList();
  auto cell = [&](int32_t column) {
    int32_t grid_row = 1;
    return list.DrawgridDataRec(column, grid_row, datamodel::grid_alternatives{}, false);
  };
  EXPECT_EQ(cell(kFilenameColumn).text, u"a.txt");
  EXPECT_EQ(cell(kDateColumn).data_kind, datamodel::TDataKind::Date);
  EXPECT_DOUBLE_EQ(cell(kDateColumn).julian_date, 40000);
  EXPECT_FLOAT_EQ(cell(kWordNumberColumn).value, 2.0f);
  holder_->Settings().SetBool(kAlignHitsOffset, true);
  EXPECT_EQ(cell(kFilenameColumn).text, u"");
}

// A position within its sentence and the position within the text are per
// cents: marked so, as text with the column's decimals, keeping the count
// they were taken from; counts and plain numbers are not.
TEST_F(DisplayRunsTest, PositionsAreShownAsPerCents) {
  WriteFile("a.txt", "a fox");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  TConcordEntryRec& line = holder_->ConcordanceList().Line(0)->fData;
  line.percent_of_file = 40;
  line.word_num = 5;
  line.ExtraConcordEntryDatNum = 2;
  line.extras.UnitNumber(1) = 7;
  line.extras.UnitWordPosition(1) = 3;
  line.extras.UnitLength(1) = 12;
  TConcordanceList& list = holder_->ConcordanceList();
  struct Case {
    int32_t column;
    bool as_percent;
    const char16_t* text;
    float raw;
  };
  const Case cases[] = {
      {6, true, u"25", 3},                // word 3 of a 12-word sentence
      {kPercentColumn, true, u"40", 5},   // 40% through the text, at word 5
      {5, false, u"", 0},                 // the sentence's number
      {kWordNumberColumn, false, u"", 0},
  };
  for (const Case& c : cases) {
    int32_t grid_row = 1;
    const datamodel::drawgrid_data_rec rec = list.DrawgridDataRec(c.column, grid_row, datamodel::grid_alternatives{}, false);
    EXPECT_EQ(rec.as_percent, c.as_percent) << c.column;
    EXPECT_EQ(rec.text, c.text) << c.column;
    EXPECT_FLOAT_EQ(rec.raw_value, c.raw) << c.column;
  }
  holder_->Settings().SetPositionsAsCounts(true);
  int32_t grid_row = 1;
  const datamodel::drawgrid_data_rec counted = list.DrawgridDataRec(6, grid_row, datamodel::grid_alternatives{}, false);
  EXPECT_FALSE(counted.as_percent);
  EXPECT_FLOAT_EQ(counted.value, 3);
}

}  // namespace
}  // namespace qm::concordance
