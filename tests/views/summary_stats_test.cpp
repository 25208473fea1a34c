// Summary statistics of typed searches over a list: the counting, the
// result lines per file and cumulatively, and the window that runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "tests/datamodel/main_word_entry.h"
#include "views/summary_stats.h"
#include "views/summary_stats_form.h"

namespace qm::views {
namespace {

// These numbers are the data columns and also index the captions in TFileList, so the two must
// stay in the same order. Column 0, captioned N, has no name here.
enum : int32_t { kWord = 1, kFreq = 2, kFile = 3, kHidden = 4 };

// An entry shows its word, a frequency (as the grid shows it, with
// thousands separators, its value being the list's) and the file it came
// from.
class TFileEntry : public datamodel::testing::TMainWordEntry {
public:
  using TMainWordEntry::TMainWordEntry;
  // The frequency comes back as text without decimals. A sum made from this text would lose the
  // fractions, which is why the counting needs NumericalData for its totals.
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override {
    if (ColNum == kFreq) return platform::FormattedWithDecimals(freq, 0);
    if (ColNum == kFile) return file;
    return TMainWordEntry::GetAWordAsString(RowNum, ColNum, use_Unicode);
  }
  float freq = 0;
  std::u16string file;
};

// The base is told to make its entries as TFileEntry, and the static casts in Add and
// NumericalData rely on that.
class TFileList : public datamodel::TQMBaseDataClass {
public:
  TFileList()
      : TQMBaseDataClass(datamodel::EntriesClassOf<TFileEntry>(), 0, platform::list_type::NoList, true, 1252, 1033, 0) {
    datamodel::testing::FindByMainWord(*this);
    const char16_t* captions[] = {u"N", u"Word", u"Freq.", u"File", u"Hidden"};
    // The loop runs through kHidden itself, so the list has one column that is not visible. The
    // window test counts on it being left out of the combo boxes.
    for (int16_t c = 0; c <= kHidden; ++c) {
      datamodel::grid_head_type32 h;
      h.visible = c != kHidden;
      h.data_column = c;
      h.caption = captions[c];
      // Freq. is the one numeric column, so it is the single choice the window offers for
      // cumulative totals.
      h.is_numeric = c == kFreq;
      h.decimals = c == kFreq ? 1 : 0;
      GridHeadings().AddOne(h);
    }
  }
  // AddWordEntry gives the row of the entry, and the frequency and file are then written straight
  // into that entry.
  void Add(const std::u16string& word, float freq, const std::u16string& file) {
    auto& e = *static_cast<TFileEntry*>(GetItem(AddWordEntry(word)));
    e.freq = freq;
    e.file = file;
  }
  // Gives the frequency unrounded, and 0 for the other columns.
  float NumericalData(int32_t ACol, int32_t ARow) override {
    return ACol == kFreq ? static_cast<const TFileEntry*>(GetItem(ARow))->freq : 0;
  }
};

// Four entries in two files.
class SummaryStats : public ::testing::Test {
protected:
  // The word in b.txt is added first, yet the tests expect a.txt before b.txt, so the breakdown
  // has to sort its values. The search go* finds going, gone and go, which add up to 1200 + 30 + 5
  // = 1235; went stands apart with 7.
  void SetUp() override {
    list.Add(u"going", 1200, u"b.txt");
    list.Add(u"gone", 30, u"a.txt");
    list.Add(u"went", 7, u"a.txt");
    list.Add(u"go", 5, u"a.txt");
  }
  // Both are globals that outlive a test. The stop test leaves panic_mode at 2, and a search run
  // in that state shows no results, so the tests after it would fail without this reset.
  void TearDown() override {
    platform::panic_mode = 0;
    platform::current_tool_var = platform::tool_type::KeyWordsTool;
  }
  TFileList list;
};

// The arrays run parallel to the searches: index 0 belongs to go*, 1 to went and 2 to come, which
// finds nothing but still has its zeros.
TEST_F(SummaryStats, CountsPerSearchCumulativelyAndPerFile) {
  const TSummaryArrays arrays =
      ComputeSearchStatistics(list, true, true, kWord, kFreq, kFile, {u"go*", u"went", u"come"});
  EXPECT_EQ(arrays.main_count, (std::vector<int32_t>{3, 1, 0}));
  EXPECT_EQ(arrays.cumulative_count, (std::vector<float>{1235, 7, 0}));
  // The number of different files with at least one hit: go* is found in both files, went in a.txt
  // alone.
  EXPECT_EQ(arrays.breakdown_totals, (std::vector<int32_t>{2, 1, 0}));
  ASSERT_EQ(arrays.breakdown_values.size(), 3u);
  ASSERT_EQ(arrays.breakdown_values[0].size(), 2u);
  EXPECT_EQ(arrays.breakdown_values[0][0].sw, u"a.txt");
  EXPECT_EQ(arrays.breakdown_values[0][0].found, 2);
  // The total takes in the entries of a.txt that the search misses: gone and go are found, went is
  // not, hence 2 of 3.
  EXPECT_EQ(arrays.breakdown_values[0][0].out_of, 3);
  EXPECT_EQ(arrays.breakdown_values[2][1].found, 0);  // a value the search misses keeps its place
}

// What the user sees of entries deleted, of breakdown values spelt in two
// cases and of a column whose values are fractions.
TEST_F(SummaryStats, DeletedEntriesCaseOfValuesAndFractions) {
  // Each case alters its own copy of the list through change and then compares the finished lines.
  struct TStatsCase {
    const char* name;
    std::function<void(TFileList&)> change;
    std::vector<std::u16string> lines;
  };
  // Row 1 is gone, 30 in a.txt. Without it go* has 1200 + 5 = 1205, and a.txt keeps one hit, go,
  // out of went and go. Row 0 is going: once its file reads A.TXT, the four entries share one
  // value and three of them are hits.
  const std::vector<TStatsCase> cases = {
      {"a deleted entry counts nowhere",
       [](TFileList& l) { l.SetEntryDeletedWithUndo(1, true); },
       {u"go*: 2 (1,205)", u"a.txt: 1/2", u"b.txt: 1/1"}},
      {"values differing only in case are one value, spelt as first met",
       [](TFileList& l) { static_cast<TFileEntry*>(l.GetItem(0))->file = u"A.TXT"; },
       {u"go*: 3 (1,235)", u"A.TXT: 3/4"}},
      {"fractions add up before they are rounded",
       [](TFileList& l) {
         // Three hits of 0.5 make 1.5, shown as 2. Rounding each one first would give 0 or 3.
         for (int32_t row = 0; row < l.Count(); ++row) static_cast<TFileEntry*>(l.GetItem(row))->freq = 0.5f;
       },
       {u"go*: 3 (2)", u"a.txt: 2/3", u"b.txt: 1/1"}},
  };
  for (const TStatsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new list for each case, so that one change cannot show up in the next.
    TFileList changed;
    // The frequency is copied from the field, not from the column's text, which is rounded and has
    // separators.
    for (int32_t row = 0; row < list.Count(); ++row) {
      const auto& e = *static_cast<const TFileEntry*>(list.GetItem(row));
      changed.Add(list.GetAWordAsString(row, kWord), e.freq, e.file);
    }
    c.change(changed);
    const TSummaryArrays arrays = ComputeSearchStatistics(changed, true, true, kWord, kFreq, kFile, {u"go*"});
    EXPECT_EQ(SummaryResultLines({u"go*"}, arrays, true, kFile, platform::tool_type::KeyWordsTool), c.lines);
  }
}

TEST_F(SummaryStats, NoSearchesNoArraysAndAnEmptySearchCountsNothing) {
  // No searches give empty arrays, not a single zero.
  EXPECT_TRUE(ComputeSearchStatistics(list, true, true, kWord, kFreq, kFile, {}).main_count.empty());
  const TSummaryArrays arrays = ComputeSearchStatistics(list, true, true, kWord, kFreq, kFile, {u"", u"went"});
  // The empty search keeps its slot, so went is still found at index 1.
  EXPECT_EQ(arrays.main_count, (std::vector<int32_t>{0, 1}));
  // An empty search has no breakdown values, whereas come, a search without hits, lists both files
  // with 0 found.
  EXPECT_TRUE(arrays.breakdown_values[0].empty());
}

TEST_F(SummaryStats, ResultLines) {
  // A breakdown of -1 means none. With one, each search gets a line that repeats its text,
  // followed by the lines for the files; without one there is just a number per search.
  struct TLinesCase {
    const char* name;
    bool cumulative;
    int32_t breakdown;
    platform::tool_type tool;
    std::vector<std::u16string> lines;
  };
  const std::vector<TLinesCase> cases = {
      {"bare numbers", false, -1, platform::tool_type::KeyWordsTool, {u"3", u"0"}},
      {"cumulative", true, -1, platform::tool_type::KeyWordsTool, {u"3 (1,235)", u"0 (0)"}},
      {"per file",
       false,
       kFile,
       platform::tool_type::KeyWordsTool,
       {u"go*: 3", u"a.txt: 2/3", u"b.txt: 1/1", u"come: 0", u"a.txt: 0/3", u"b.txt: 0/1"}},
      {"files counted in the concordance tool's file column",
       true,
       kFileBreakdownColumn,
       platform::tool_type::ConcordanceTool,
       {u"go*: 3 (1,235)", u"2 files", u"come: 0 (0)", u"0 files"}},
  };
  for (const TLinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The counting is given kFile in all the cases; c.breakdown decides whether it breaks down and
    // is what SummaryResultLines is told afterwards.
    TSummaryArrays arrays = ComputeSearchStatistics(list, c.cumulative, c.breakdown >= 0, kWord, kFreq, kFile,
                                              {u"go*", u"come"});
    // With the values emptied, the lines "2 files" and "0 files" can come only from
    // breakdown_totals.
    if (c.breakdown == kFileBreakdownColumn) arrays.breakdown_values.assign(2, {});
    EXPECT_EQ(SummaryResultLines({u"go*", u"come"}, arrays, c.cumulative, c.breakdown, c.tool), c.lines);
  }
}

// Shown controls standing on one control never cover each other: the
// searches and results stand inside the group titled with the column.
void ExpectClearOfEachOther(const platform::TControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const platform::TControl& a = parent.Controls(i);
    // The children of a hidden control are left out as well, because the recursion below is not
    // reached.
    if (!a.Visible) continue;
    // Starting after i compares each pair of siblings once.
    for (int j = i + 1; j < parent.ControlCount(); ++j) {
      const platform::TControl& b = parent.Controls(j);
      if (!b.Visible) continue;
      // Edges that touch count as apart; one free direction is enough.
      const bool apart = a.Left() + a.Width() <= b.Left() || b.Left() + b.Width() <= a.Left() ||
                         a.Top() + a.Height() <= b.Top() || b.Top() + b.Height() <= a.Top();
      EXPECT_TRUE(apart) << a.Name << " and " << b.Name;
    }
    ExpectClearOfEachOther(a);
  }
}

TEST_F(SummaryStats, ItsControlsStandClearOfEachOther) {
  TFormSummaryStats form;
  form.SetTheHeaders(ComputeSearchStatistics, kFreq, list);
  form.Show();
  EXPECT_EQ(form.GroupBoxSearches.Parent(), &form.GroupBox1);
  EXPECT_EQ(form.GroupBoxResults.Parent(), &form.GroupBox1);
  // Memos squeezed to nothing could pass the overlap check, so a least size is asked for first.
  EXPECT_GT(form.ElMemoSearches.Width(), 100);
  EXPECT_GT(form.ElMemoSearches.Height(), 50);
  ExpectClearOfEachOther(form);
  form.Hide();
}

TEST_F(SummaryStats, TheWindowOffersShownColumnsAndCountsTheNonEmptyLines) {
  TFormSummaryStats form;
  // The window receives the counting function as an argument, and the column given here titles the
  // group until another is chosen.
  form.SetTheHeaders(ComputeSearchStatistics, kFreq, list);
  EXPECT_EQ(list.decimal_places_string, u"0");
  EXPECT_EQ(form.GroupBox1.Caption, u"Freq.");
  EXPECT_EQ(form.ComboBoxSearch.Items.Count(), 3);      // Word, Freq., File
  EXPECT_EQ(form.ComboBoxCumulative.Items.Count(), 1);  // Freq.
  // Item 0 is data column 1: positions in the combo box and column numbers differ, since column 0
  // is not offered.
  form.ComboBoxSearch.ChooseItem(0);
  EXPECT_EQ(form.DataColumn(), kWord);
  EXPECT_EQ(form.GroupBox1.Caption, u"Word");

  // The empty line between the searches and the line break at the end yield no results, so two
  // numbers come back.
  form.ElMemoSearches.SetText(u"go*\n\nwent\n");
  form.ButtonSearchClick();
  EXPECT_EQ(form.ElMemoResults.Text(), u"3\n1");

  // Breakdown ticked without a column chosen: still bare numbers.
  form.CheckBoxBreakdown.SetChecked(true);
  form.ButtonSearchClick();
  EXPECT_EQ(form.ElMemoResults.Text(), u"3\n1");

  // The item is looked up by caption, which keeps the test free of the order in this combo box.
  form.ComboBoxBreakdown.ChooseItem(form.ComboBoxBreakdown.Items.IndexOf(u"File"));
  form.CheckBoxCumulative.SetChecked(true);
  form.ComboBoxCumulative.ChooseItem(0);
  form.ButtonSearchClick();
  // Now each search is named and followed by both files. The single went is one of the three
  // entries in a.txt, and b.txt is listed with 0 of 1.
  EXPECT_EQ(form.ElMemoResults.Text(), u"go*: 3 (1,235)\na.txt: 2/3\nb.txt: 1/1\nwent: 1 (7)\na.txt: 1/3\nb.txt: 0/1");
}

// Each "activated" box stands in its group on the row of the combo box it
// switches on, to its left.
TEST_F(SummaryStats, EachActivatedBoxStandsBesideItsComboBox) {
  TFormSummaryStats form;
  form.SetTheHeaders(ComputeSearchStatistics, kWord, list);
  form.Show();
  const std::pair<platform::TControl*, platform::TControl*> pairs[] = {
      {&form.CheckBoxCumulative, &form.ComboBoxCumulative}, {&form.CheckBoxBreakdown, &form.ComboBoxBreakdown}};
  for (const auto& [box, combo] : pairs) {
    SCOPED_TRACE(box->Name);
    EXPECT_EQ(box->Parent(), combo->Parent());
    // Together with the next check this says that the two overlap in height, without asking for
    // equal tops.
    EXPECT_LT(box->Top(), combo->Top() + combo->Height());
    EXPECT_GT(box->Top() + box->Height(), combo->Top());
    EXPECT_LE(box->Left() + box->Width(), combo->Left());
  }
  form.Hide();
}

TEST_F(SummaryStats, StopLeavesNoResults) {
  TFormSummaryStats form;
  form.SetTheHeaders(ComputeSearchStatistics, kWord, list);
  form.ElMemoSearches.SetText(u"go*");
  // Stop is pressed before the search starts. The search must not clear the 2 on its way in, or
  // the results would be filled.
  form.ElPopupButtonStop.Click();
  EXPECT_EQ(platform::panic_mode, 2);
  form.ButtonSearchClick();
  EXPECT_EQ(form.ElMemoResults.Text(), u"");
}

TEST_F(SummaryStats, LoadedSearchesReplaceTheTypedOnes) {
  const std::string path = (std::filesystem::temp_directory_path() / "summary-searches-test.txt").string();
  ASSERT_TRUE(platform::WriteUTF16TextFile(path, u"go*\r\nwent"));
  TFormSummaryStats form;
  form.ElMemoSearches.SetText(u"old");
  // A file that cannot be found leaves the typed searches as they were.
  form.LoadSearches(path + ".missing");
  EXPECT_EQ(form.ElMemoSearches.Text(), u"old");
  form.LoadSearches(path);
  // The line ends of the file, a carriage return and a line feed, reach the memo as a single line
  // feed.
  EXPECT_EQ(form.ElMemoSearches.Text(), u"go*\nwent");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qm::views
