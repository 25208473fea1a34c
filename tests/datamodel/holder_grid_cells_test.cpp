// The holder's cells for grids of its lists: heading-row and row-number
// cells of a statistics list and of other lists, and the file-name cell of
// a statistics list.
#include <gtest/gtest.h>

#include <fstream>

#include "datamodel/quillmark_holder.h"
#include "datamodel/stats_list.h"
#include "fixture_list.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/toolhub/toolhub.h"
#include "tests/datamodel/test_support.h"

namespace qm::datamodel {
namespace {

using testing::TFixtureList;

// One expected cell. text is compared only for kind Text and value only for the other kinds, and
// neither is used when header is false, so those fields may hold nullptr or 0.
struct TCellCase {
  int32_t col, row;
  bool showing_totals;
  bool header;
  TDataKind kind;
  const char16_t* text;
  double value;
};

// Runs each case through IsAColumnOrRowHeader with a fresh record. The text set beforehand shows
// that a cell which is no header leaves the record's text alone. A wrong answer ends the helper at
// once, and the trace, such as "0,1 totals", tells which cell it was.
void ExpectCells(const TQMBaseDataClass& list, std::initializer_list<TCellCase> cases) {
  for (const TCellCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row) + (c.showing_totals ? " totals" : ""));
    drawgrid_data_rec D;
    D.text = u"untouched";
    ASSERT_EQ(TQuillmarkholder::IsAColumnOrRowHeader(list, c.col, c.row, 99, c.showing_totals, D), c.header);
    if (!c.header) {
      EXPECT_EQ(D.text, u"untouched");
      continue;
    }
    EXPECT_TRUE(D.fixed_cell);
    EXPECT_EQ(D.data_kind, c.kind);
    if (c.kind == TDataKind::Text) EXPECT_EQ(D.text, c.text);
    else EXPECT_EQ(D.value, c.value);
  }
}

// The row number is the grid row less ColumnTotalRows, whether or not totals are showing: with six
// total rows, row 1 gives 1 - 6 = -5 and row 9 gives 3. While totals show, rows 1 to 6 carry
// captions instead, from "Sum" to "Division 1 of 1".
TEST(HolderGridCells, RowNumbersOfAListCountFromBelowItsColumnTotalRows) {
  TFixtureList list(true);
  list.ColumnTotalRows = 6;
  ExpectCells(list, {
                        {2, 0, false, true, TDataKind::Text, u"First", 0},
                        {0, 0, false, true, TDataKind::Text, u"N", 0},
                        {0, 1, true, true, TDataKind::Text, u"Sum", 0},
                        {0, 6, true, true, TDataKind::Text, u"Division 1 of 1", 0},
                        {0, 1, false, true, TDataKind::WholeNumber, nullptr, -5},
                        {0, 9, true, true, TDataKind::WholeNumber, nullptr, 3},
                        {1, 1, false, false, TDataKind::Text, nullptr, 0},
                        {3, 7, true, false, TDataKind::Text, nullptr, 0},
                    });
  drawgrid_data_rec D;
  // Row 8 lies below the six total rows, so it is a plain row number whichever way the totals are
  // set.
  ASSERT_TRUE(TQuillmarkholder::IsAColumnOrRowHeader(list, 0, 8, 0, false, D));
  EXPECT_TRUE(D.is_numeric);
  EXPECT_EQ(D.alignment, 0);
}

// Two statistics entries, one whose text exists on disk and one whose text does not, so that the
// same call can be checked for both.
class HolderStatsCells : public ::testing::Test {
protected:
  void SetUp() override {
    // A holder that went away leaves the grids blank until the next is made.
    platform::Global_Busy_Dont_Show_Data = false;
    platform::UseSettingsInMemory();
    platform::current_tool_var = platform::tool_type::WordListTool;
    present = (scope.folder / "present.txt").u16string();
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // cell asks for it.
    std::ofstream(scope.folder / "present.txt") << "text";
    for (const std::u16string& name : {present, (scope.folder / "gone.txt").u16string()}) {
      one_text_stats_rec rec;
      rec.filename = name;
      rec.date = 2460000.5;
      // The list takes ownership of the entry, which is also given a reference to the list.
      list.Add(std::make_unique<TStatsEntry>(rec, list, false));
    }
    list.GridHeadings().LoadStandardSet(platform::list_type::Statistics);
  }
  void TearDown() override {
    platform::Global_Busy_Dont_Show_Data = false;
    platform::current_tool_var = platform::tool_type::KeyWordsTool;
  }

  testing::TUserFolderScope scope;
  TQMStatsList list;
  std::u16string present;
};

TEST_F(HolderStatsCells, RowNumbersReadOverallThenTheTextNumbers) {
  // Kept in a named string because the case below holds only a raw pointer to its characters.
  const std::u16string caption = list.GridHeadings().GetHeadingCaption(1);
  // Here row 1 is the overall row, so text n stands in row n + 1: row 2 reads "1" and row 3 reads
  // "2". They are text cells, unlike the whole numbers of other lists, and showing totals does not
  // replace them.
  ExpectCells(list, {
                        {1, 0, false, true, TDataKind::Text, caption.c_str(), 0},
                        {0, 1, false, true, TDataKind::Text, u"Overall", 0},
                        {0, 2, true, true, TDataKind::Text, u"1", 0},
                        {0, 3, false, true, TDataKind::Text, u"2", 0},
                        {1, 2, false, false, TDataKind::Text, nullptr, 0},
                    });
}

TEST_F(HolderStatsCells, FileNameCellsShowTheFullNameAndWhetherTheTextIsThere) {
  // In column 1 the last argument counts texts from 1, so 1 is the first text. That differs from
  // the grid rows above, where row 1 is "Overall" and the first text is in row 2.
  const drawgrid_data_rec first = TQuillmarkholder::AStatsFilenameDataRec(list, 1, 1);
  EXPECT_EQ(first.data_kind, TDataKind::Text);
  EXPECT_EQ(first.text, present);
  EXPECT_EQ(first.julian_date, 2460000.5);
  EXPECT_FALSE(first.deleted);
  EXPECT_TRUE(first.in_data);
  const drawgrid_data_rec second = TQuillmarkholder::AStatsFilenameDataRec(list, 1, 2);
  EXPECT_EQ(second.text, (scope.folder / "gone.txt").u16string());
  // The file was not created, so its cell is marked deleted although the name is still shown.
  EXPECT_TRUE(second.deleted);

  EXPECT_EQ(TQuillmarkholder::AStatsFilenameDataRec(list, 0, 1).text, u"Overall");
  EXPECT_EQ(TQuillmarkholder::AStatsFilenameDataRec(list, 1, 3).text, u"") << "past the last text";
  // Each reason for a blank cell is switched on alone and off again, so the empty text can come
  // from that reason only. The cells asked for here gave a name or "Overall" a moment before.
  list.SetListBusy(true);
  EXPECT_EQ(TQuillmarkholder::AStatsFilenameDataRec(list, 1, 1).text, u"");
  list.SetListBusy(false);
  platform::Global_Busy_Dont_Show_Data = true;
  EXPECT_EQ(TQuillmarkholder::AStatsFilenameDataRec(list, 0, 1).text, u"");
  platform::Global_Busy_Dont_Show_Data = false;
  // A list of another kind gives an empty record even where a row exists.
  TFixtureList other(true);
  other.AddRow(u"word");
  EXPECT_EQ(TQuillmarkholder::AStatsFilenameDataRec(other, 1, 1).text, u"");
  EXPECT_FALSE(TQuillmarkholder::AStatsFilenameDataRec(other, 1, 1).fixed_cell);
}

}  // namespace
}  // namespace qm::datamodel
