// Binding a list to the list grid: row and column counts, the row shift
// between grid, list and entries, the display records asked of the list,
// the rows commands work on, widths, positions, language and hints.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "datamodel/standard_headings.h"
#include "fake_list.h"
#include "platform/rt/globals.h"
#include "platform/ui/image.h"
#include "platform/window/application.h"
#include "platform/services/message_numbers.h"
#include "platform/window/screen.h"
#include "views/input_query.h"
#include "views/list_grid.h"

namespace qm::views {
namespace {

using platform::list_type;
using testing::TFakeList;

// Every test gets a fresh list of three entries and an unbound grid. Binding is left to the test,
// because several change the list or its headings first, and some bind the grid to a list of their
// own. Most then follow one path: bind, act on the grid, and check the grid's state, the records
// it gives or what reached the list.
class ListGridBindingTest : public ::testing::Test {
protected:
  void SetUp() override {
    list.AddEntry(u"alpha", 30);
    list.AddEntry(u"beta", 20);
    list.AddEntry(u"gamma", 10);
    grid.SetBounds(0, 0, 600, 300);
  }

  // Can be called again on the same list: tests that add entries rebind so that the columns are
  // measured anew. The 11 is what KindOfDisplay() gives back afterwards.
  void Bind() { grid.MatchGridToListType(list_type::NoList, 11, &list); }

  // Members are destroyed in reverse order, so the grid goes before this list, to which it holds a
  // pointer in CurrentQMList.
  TFakeList list;
  TQMGvStringGrid grid;
};

TEST_F(ListGridBindingTest, CountsComeFromTheListAndItsHeadings) {
  list.overall_rows = 1;
  Bind();
  EXPECT_EQ(grid.ColCount(), TFakeList::kColumns);
  EXPECT_EQ(grid.RowCount(), 1 + 3 + 1);  // heading, entries, overall row
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.CurrentQMList, &list);
  EXPECT_EQ(grid.KindOfDisplay(), 11);
  EXPECT_EQ(grid.ColWidths(2), 80);
  // A fatal check, since the next line calls the handler and an empty one cannot be called.
  ASSERT_TRUE(grid.On_GetSaveAsCharacters);
  EXPECT_EQ(grid.On_GetSaveAsCharacters(grid), 60);
}

// Rows sized by hand go back to a line's height: the grid holds no text of
// its own, so every cell measures as "Yj" while rows are auto-sized.
TEST_F(ListGridBindingTest, AutoSizedRowsTakeTheHeightOfALine) {
  Bind();
  // The heading's height is noted before any row is changed. The loop starts at row 1, so the last
  // comparison shows that auto-sizing leaves the heading row alone.
  const int32_t heading = grid.RowHeights(0);
  for (int32_t row = 1; row < grid.RowCount(); ++row) grid.SetRowHeights(row, 50);
  grid.AutoSizeRows(false, 3);
  // The image is needed only for its canvas, which measures "Yj" in the grid's own font. The
  // expected height is that line plus the 3 passed to AutoSizeRows.
  platform::TImage measuring(1, 1);
  measuring.Canvas().Font = grid.Font;
  const int32_t line = measuring.Canvas().TextExtent(u"Yj").cy;
  for (int32_t row = 1; row < grid.RowCount(); ++row) EXPECT_EQ(grid.RowHeights(row), line + 3) << row;
  EXPECT_EQ(grid.RowHeights(0), heading);
  EXPECT_EQ(grid.GetFormattedCell(1, 1), u"");  // only while sizing
}

TEST_F(ListGridBindingTest, AnEmptyListShowsOnlyItsHeadingRowAndNoFixedRow) {
  TFakeList empty;
  grid.MatchGridToListType(list_type::NoList, 11, &empty);
  EXPECT_EQ(grid.RowCount(), 1);
  // With entries there is one fixed row. Here the heading is the sole row, and it is not fixed.
  EXPECT_EQ(grid.FixedRows(), 0);
}

TEST_F(ListGridBindingTest, AWideFileNameListShowsOnlyTheStandardColumns) {
  TFakeList names(list_type::FileNames, 14);
  grid.MatchGridToListType(list_type::FileNames, 9, &names);
  const int32_t standard = datamodel::OfficialStandardNOfHeaders(list_type::FileNames);
  // Guards the test itself: unless 14 exceeds the standard number of headings, nothing would be
  // left out and the checks below would prove nothing.
  ASSERT_GT(14, standard);
  EXPECT_EQ(grid.ColCount(), standard);
  EXPECT_EQ(grid.grid_headers.size(), static_cast<std::size_t>(standard));
}

// Grid row -> list row -> entry index, through the record the list gives.
TEST_F(ListGridBindingTest, RowsShiftFromGridToListToEntry) {
  list.overall_rows = 1;
  Bind();
  // No case expects -99, so a hook that is never called shows up at the first comparison.
  int32_t entry_index = -99;
  grid.On_DataTweak = [&](TQMGvStringGrid&, int32_t, int32_t ARow, grid_alternatives, bool, TGridCellRec&) {
    entry_index = ARow;
  };
  // With three entries the cases are list rows 0, 1, 3, 4 and 5, which give entry indexes -1, 0,
  // 2, 3 and 4. The entry is the list row less one, even for the heading row and past the end.
  const int32_t count = list.Count();
  struct Case {
    int32_t list_row;
    int32_t entry;
    bool in_data;
    std::u16string text;
  } cases[] = {
      {0, -1, false, u"Word"},                  // the heading row
      {1, 0, true, u"alpha"},                   // the first entry
      {count, count - 1, true, u"gamma"},       // the last entry
      {count + 1, count, true, u""},            // the overall row
      {count + 2, count + 1, false, u""},       // past everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list_row);
    EXPECT_EQ(grid.GridRowToDataRow(c.list_row), c.list_row);  // no header lines
    const TGridCellRec rec = grid.GetADrawgridDataRec(TFakeList::kWord, c.list_row, false);
    EXPECT_EQ(rec.cell_row, c.list_row);
    // The index is not reset between cases. Each case expects a different value, so one left over
    // from the case before would fail.
    EXPECT_EQ(entry_index, c.entry);
    // The overall row counts as data although its index, 3, is one past the last entry. The
    // heading row and the row beyond the overall row do not.
    EXPECT_EQ(rec.in_data, c.in_data);
    EXPECT_EQ(rec.text, c.text);
  }
}

// The merge offer asks for a header line and the last column to merge, as
// "line,column" from 1; a column of -1 splits the line again.
TEST_F(ListGridBindingTest, HeaderLineCellsAreMergedAsTheAnswerSays) {
  platform::TApplication application;
  platform::TForm& main_form = application.CreateForm<platform::TForm>();
  main_form.Show();
  Bind();
  // No handler is in place yet to answer a dialog, so the offer has to return false without
  // opening one.
  EXPECT_FALSE(grid.OfferToMergeCells()) << "no header lines: nothing is asked";
  grid.SetHeaderStrings({u"first line", u"second line"});
  struct TCase {
    const char16_t* typed;
    bool ok;
    bool changed;
    std::optional<platform::TGridRect> line2;  // the merged area of the second line
  };
  // The cases run in order and share the grid's state. The first merges columns 1 to 4 of the
  // second line, the next three leave that merge as it is, the fifth splits it, and the last two
  // leave it split. Moving a case changes what the others should expect.
  const TCase cases[] = {
      {u"2,4", true, true, platform::TGridRect{1, 1, 4, 1}},
      {u"2,3", true, false, platform::TGridRect{1, 1, 4, 1}},  // overlaps the merge there
      {u"3,4", true, false, platform::TGridRect{1, 1, 4, 1}},  // no third line
      {u"two,four", true, false, platform::TGridRect{1, 1, 4, 1}},
      {u" 2 , -1 ", true, true, std::nullopt},
      {u"2,2147483647", true, false, std::nullopt},  // past the last column
      {u"2,4", false, false, std::nullopt},  // cancelled
  };
  for (const TCase& c : cases) {
    std::u16string asked_default;
    // Set anew for each case because the handler captures that case and its asked_default. It
    // plays the user: it reads the default before overwriting it, types the answer and clicks a
    // button, which ends the dialog.
    main_form.SetMessageHandler(platform::WM_USER, [&](platform::TMessage&) {
      auto* asked = dynamic_cast<TInputQueryDialog*>(platform::Screen().ActiveForm());
      ASSERT_NE(asked, nullptr);
      asked_default = asked->ValueEdit.Text();
      asked->ValueEdit.SetText(c.typed);
      (c.ok ? asked->OKButton : asked->CancelButton).Click();
    });
    // Posted, not sent, and before the offer is made: the message waits in the queue until the
    // dialog's own loop takes it, when the dialog is the active form. Sent directly, it would
    // arrive before there was a dialog.
    platform::PostMessageW(main_form.Handle(), platform::WM_USER, 0, 0);
    // Only the first three characters of the answer are printed. The range needs an answer of at
    // least that length, which each case has.
    EXPECT_EQ(grid.OfferToMergeCells(), c.changed) << std::string(c.typed, c.typed + 3);
    EXPECT_EQ(asked_default, u"1,4");
    // Column 2 of grid row 1 lies inside the merge, not at its start, so this also shows that an
    // inner cell reports the whole area.
    EXPECT_EQ(grid.MergedArea(2, 1), c.line2) << std::string(c.typed, c.typed + 3);
  }
}

TEST_F(ListGridBindingTest, HeaderLinesComeBeforeTheHeadingRow) {
  Bind();
  grid.SetHeaderStrings({u"first line", u"second line"});
  EXPECT_EQ(grid.FixedRows(), 3);
  EXPECT_EQ(grid.RowCount(), 2 + 3 + 1);
  // Header lines count downwards from -1, so grid row 1 is -2. Below them the two lines are
  // subtracted: grid row 2 is the heading row, 0, and grid row 3 the first entry's row, 1.
  EXPECT_EQ(grid.GridRowToDataRow(0), -1);
  EXPECT_EQ(grid.GridRowToDataRow(1), -2);
  EXPECT_EQ(grid.GridRowToDataRow(2), 0);
  EXPECT_EQ(grid.GridRowToDataRow(3), 1);
  const TGridCellRec line = grid.HeaderLineDataRec(1, -2);
  EXPECT_EQ(line.text, u"second line");
  EXPECT_EQ(line.back_colour, 0xFFFF00);
  // A header line's text is in column 1 only; the other column asked here is empty.
  EXPECT_EQ(grid.HeaderLineDataRec(2, -2).text, u"");
  // True hides the lines. Their strings are kept, so false can bring both back without their being
  // set again.
  grid.ShowOrHideHeaderStrings(true);
  EXPECT_FALSE(grid.HeadersShowing());
  grid.ShowOrHideHeaderStrings(false);
  EXPECT_EQ(grid.HeaderStrings().size(), 2u);
}

TEST_F(ListGridBindingTest, ABusyListOrProgramGivesEmptyRecords) {
  Bind();
  list.SetListBusy(true);
  EXPECT_EQ(grid.GetADrawgridDataRec(1, 1, false).text, u"");
  list.SetListBusy(false);
  platform::Global_Busy_Dont_Show_Data = true;
  EXPECT_EQ(grid.GetADrawgridDataRec(1, 1, false).text, u"");
  // The flag is global and outlives the test, so it must be lowered here or later tests would read
  // empty records. The check above is not fatal, so this line is reached even when it fails.
  platform::Global_Busy_Dont_Show_Data = false;
  EXPECT_EQ(grid.GetADrawgridDataRec(1, 1, false).text, u"alpha");
}

TEST_F(ListGridBindingTest, TheSortColumnIsMarkedInItsRecords) {
  Bind();
  // Set after binding, with no second Bind: the mark follows the list's state at the time a record
  // is asked for.
  list.current_sort_column = TFakeList::kFreq;
  EXPECT_TRUE(grid.GetADrawgridDataRec(TFakeList::kFreq, 1, false).sorted_column);
  EXPECT_FALSE(grid.GetADrawgridDataRec(TFakeList::kWord, 1, false).sorted_column);
}

TEST_F(ListGridBindingTest, TwoMarksOverrideTheSelection) {
  Bind();
  grid.FocusCell(1, 3, false);
  // Grid row 3 is entry 2: the heading takes one row and entries count from 0.
  EXPECT_EQ(grid.GetSelectedRowsAsList()->Values(), (std::vector<int32_t>{2}));
  list.SetMarcacao(0, 1);
  EXPECT_EQ(grid.GetSelectedRowsAsList()->Values(), (std::vector<int32_t>{2}));  // one mark is not enough
  list.SetMarcacao(1, 2);
  EXPECT_EQ(grid.GetSelectedRowsAsList()->Values(), (std::vector<int32_t>{0, 1}));
  TQMGvStringGrid unbound;
  // Without a list the result is an empty list of rows, not null.
  EXPECT_EQ(unbound.GetSelectedRowsAsList()->Count(), 0);
}

TEST_F(ListGridBindingTest, OutputModeReachesTheList) {
  Bind();
  grid.SetOutputMode(TQMoutput::Printer);
  EXPECT_EQ(list.OutputMode, 4);
  grid.SetOutputMode(TQMoutput::Screen);
  EXPECT_EQ(list.OutputMode, 0);
}

TEST_F(ListGridBindingTest, HiddenColumnsGetNoWidthAndColumnOneKeepsItsMinimum) {
  datamodel::grid_head_type32 h = list.GridHeadings().GetHeading(TFakeList::kShare);
  h.visible = false;
  // The heading was changed in a local copy, so it has to be put back to take effect. This comes
  // before Bind.
  list.GridHeadings().SetHeading(TFakeList::kShare, h);
  list.GridHeadings().SetColumnWidth(TFakeList::kWord, 10);
  Bind();
  grid._MinimumColumn1Width = 96;
  // The minimum was set after binding, so the headings are applied once more. Column 1 asks for 10
  // and gets 96.
  grid.SetupHeaderOriginalColumns();
  EXPECT_EQ(grid.ColWidths(TFakeList::kShare), 0);
  EXPECT_EQ(grid.ColWidths(TFakeList::kWord), 96);
  EXPECT_EQ(grid.ColWidths(TFakeList::kFreq), 80);
}

TEST_F(ListGridBindingTest, AResizedColumnWritesItsWidthBackToTheHeadings) {
  Bind();
  grid.Options = grid.Options | platform::TGridOption::goColSizing;
  const platform::TRect heading = grid.CellRect(2, 0);
  // The drag starts one pixel inside the heading's right edge and ends 30 pixels further right.
  // From a width of 80 that gives about 110, hence the check for more than 100.
  grid.MouseDown(platform::TMouseButton::mbLeft, 0, heading.Right - 1, heading.Top + 5);
  grid.MouseMove(0, heading.Right + 29, heading.Top + 5);
  grid.MouseUp(platform::TMouseButton::mbLeft, 0, heading.Right + 29, heading.Top + 5);
  const int32_t widened = grid.ColWidths(2);
  EXPECT_GT(widened, 100);
  // The width is held twice, in the list's headings and in the grid's copy, and the two must
  // agree.
  EXPECT_EQ(list.GridHeadings().GetHeading(2).width, widened);
  EXPECT_EQ(grid.grid_headers[2].width, widened);
}

// A column of texts is as wide as its longest text when its list is bound,
// up to eight inches, through later bindings, until the user sizes it.
TEST_F(ListGridBindingTest, AColumnOfTextsFitsItsLongestTextUntilTheUserSizesIt) {
  // In pixels of the screen in use: at 96 to the inch the limit is 768.
  const int32_t eight_inches = 8 * platform::GetDeviceCaps(platform::TDeviceCap::LOGPIXELSX);
  Bind();
  const int32_t short_words = grid.ColWidths(TFakeList::kWord);
  list.AddEntry(u"internationalisation responsibilities", 5);
  Bind();
  const int32_t long_cluster = grid.ColWidths(TFakeList::kWord);
  EXPECT_GT(long_cluster, short_words);
  EXPECT_LT(long_cluster, eight_inches);
  list.AddEntry(std::u16string(1000, u'w'), 1);
  Bind();
  EXPECT_EQ(grid.ColWidths(TFakeList::kWord), eight_inches);

  // Dragged narrower, the column keeps the user's width as the same list
  // is bound again and its headings applied.
  grid.Options = grid.Options | platform::TGridOption::goColSizing;
  const platform::TRect heading = grid.CellRect(TFakeList::kWord, 0);
  grid.MouseDown(platform::TMouseButton::mbLeft, 0, heading.Right - 1, heading.Top + 5);
  grid.MouseMove(0, heading.Left + 200, heading.Top + 5);
  grid.MouseUp(platform::TMouseButton::mbLeft, 0, heading.Left + 200, heading.Top + 5);
  const int32_t dragged = grid.ColWidths(TFakeList::kWord);
  // If the drag had not narrowed the column, the final comparison would pass without testing
  // anything.
  ASSERT_LT(dragged, eight_inches);
  // Each of these three calls could set the column's width again, and none may override the
  // user's.
  Bind();
  grid.SetupHeaderOriginalColumns();
  grid.SetColumn1Width();
  EXPECT_EQ(grid.ColWidths(TFakeList::kWord), dragged);
}

// A column of numbers widens to its widest number (a keyness of 10,000 and
// more was cut at the column's edge), and never narrows below its heading.
TEST_F(ListGridBindingTest, AColumnOfNumbersWidensToItsWidestNumber) {
  Bind();
  const int32_t small_numbers = grid.ColWidths(TFakeList::kFreq);
  // Ten digits, and still within a signed 32-bit number.
  list.AddEntry(u"many", 2000000000);
  Bind();
  platform::TImage measure(1, 1);
  measure.Canvas().Font = grid.Font;
  EXPECT_GE(grid.ColWidths(TFakeList::kFreq), measure.Canvas().TextExtent(u"2000000000").cx);
  EXPECT_GE(grid.ColWidths(TFakeList::kFreq), small_numbers);
}

TEST_F(ListGridBindingTest, PositionsComeBackOnlyWhileTheyLieInsideTheGrid) {
  // Makes 23 entries, so that row 20, used below, exists.
  for (int i = 0; i < 20; ++i) list.AddEntry(u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i)), i);
  Bind();
  grid.SetPreferredLinesPerRow(2);
  grid.FocusCell(3, 20, false);
  grid.SetColWidths(3, 55);
  grid.SaveCurrentPositions();
  // Position and width are moved away from the saved values, so that only a real restore can bring
  // them back.
  grid.FocusCell(1, 1, false);
  grid.SetColWidths(3, 99);
  grid.RestoreCurrentPositions();
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 20);
  EXPECT_EQ(grid.ColWidths(3), 55);

  grid.SaveCurrentPositions();
  TFakeList shorter;
  shorter.AddEntry(u"only", 1);
  grid.MatchGridToListType(list_type::NoList, 11, &shorter);
  grid.FocusCell(1, 1, false);
  grid.SetColWidths(3, 99);
  // The shorter list has rows 0 and 1 only, so the saved row 20 lies outside. The saved width is
  // then not applied either: column 3 stays at 99, not 55.
  grid.RestoreCurrentPositions();
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.ColWidths(3), 99);
}

TEST_F(ListGridBindingTest, TheConcordanceDisplacementStopsAtFifty) {
  struct Case {
    int32_t move;
    int32_t expected;
  } cases[] = {{30, 30}, {30, 50}, {-70, -20}, {-40, -50}, {5, -45}};
  // The moves add up, and what goes past a limit is dropped: 30, then 60 cut to 50, then -20, then
  // -60 cut to -50. The last 5 therefore counts from -50 and gives -45.
  for (const Case& c : cases) {
    grid.MoveHorizontalConcDisplacement(c.move);
    EXPECT_EQ(grid.HorizontalConcDisplacement(), c.expected);
  }
}

TEST_F(ListGridBindingTest, FontsAndRowHeightsFollowTheLanguage) {
  Bind();
  platform::fixed_lang_details_rec32 language;
  language.SetLCID(1033);
  platform::TTypefaceRec face;
  face.SetFaceName(u"DejaVu Sans");
  face.SetPointSize(15);
  language.SetTypeface(face);
  grid.SetLanguage(language);
  EXPECT_EQ(grid.Font.Size, 15);
  EXPECT_EQ(grid.FixedFont.Size, 10);
  const int32_t one_line = grid.DefaultRowHeight();
  EXPECT_EQ(one_line, grid.SingleLineHeight());
  EXPECT_GT(grid.RowHeights(0), 0);
  grid.SetPreferredLinesPerRow(3);
  EXPECT_EQ(grid.RowHeights(1), 3 * one_line);

  // The same record again changes nothing, even a font changed since.
  grid.Font.Size = 20;
  grid.SetLanguage(language);
  EXPECT_EQ(grid.Font.Size, 20);

  face.SetPointSize(5);
  language.SetTypeface(face);
  language.SetLCID(1025);  // right to left
  grid.SetLanguage(language);
  // A typeface of 5 points is raised to 8.
  EXPECT_EQ(grid.Font.Size, 8);
  EXPECT_TRUE(grid.RightToLeft());
}

TEST_F(ListGridBindingTest, HintsNameTheHeadingUnderTheMouse) {
  Bind();
  platform::TRect cell;
  const platform::TRect heading = grid.CellRect(2, 0);
  EXPECT_EQ(grid.HintString(heading.Left + 3, heading.Top + 3, cell), u"Freq. hint");
  EXPECT_EQ(cell, heading);
  // Asking for a hint also sets the help context, which changes with the cell under the mouse.
  EXPECT_EQ(grid.HelpContext, 102);
  const platform::TRect number = grid.CellRect(0, 2);
  EXPECT_EQ(grid.HintString(number.Left + 3, number.Top + 3, cell), u"");
  // The row number has a hint only while rows can be sized by hand.
  grid.Options = grid.Options | platform::TGridOption::goRowSizing;
  EXPECT_EQ(grid.HintString(number.Left + 3, number.Top + 3, cell), u"Expand this line");
  EXPECT_EQ(grid.HelpContext, 2040);
  const platform::TRect data = grid.CellRect(2, 2);
  EXPECT_EQ(grid.HintString(data.Left + 3, data.Top + 3, cell), u"");
}

TEST_F(ListGridBindingTest, TheCurrentCellIsReportedOnTheStatusBar) {
  list.Entry(1).prefix = u"<";
  list.Join(1, 2, false);
  Bind();
  struct Report {
    int32_t row, total;
    std::u16string info;
    int32_t type;
  };
  std::vector<Report> reports;
  grid.On_StatusbarMessage = [&](TQMGvStringGrid&, int32_t row, int32_t total, const std::u16string& info,
                                 int32_t type) { reports.push_back({row, total, info, type}); };
  // Column 1, row 2 is "beta", which has a join and a prefix. The join is reported first and then
  // the cell's text, with its prefix.
  grid.SelectACell(1, 2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].type, kStatusJoinedEntry);
  EXPECT_EQ(reports[1].type, kStatusCellText);
  EXPECT_EQ(reports[1].info, u"<beta");
  EXPECT_EQ(reports[1].row, 2);
  EXPECT_EQ(reports[1].total, grid.RowCount() - 1);

  reports.clear();
  grid.On_GetPlotDataAsString = [](TQMGvStringGrid&, const TGridCellRec& rec) {
    // Works for a single digit only, which is enough for the three positions given below.
    return u"hits: " + std::u16string(1, static_cast<char16_t>(u'0' + rec.plot_data.size()));
  };
  list.Entry(0).positions = {1, 2, 3};
  list.Entry(0).text_length = 10;
  grid.SelectACell(TFakeList::kPlot, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].info, u"hits: 3");
  // The flag must not stay raised once the report has been made.
  EXPECT_FALSE(grid.DataIsForStatusbar);

  reports.clear();
  grid.SelectACell(99, 1);  // outside the grid
  EXPECT_TRUE(reports.empty());
}

TEST_F(ListGridBindingTest, CtrlClickOnARowNumberMarksTheRow) {
  Bind();
  int32_t marked = -1;
  grid.On_MarkOrUnmark = [&](TQMGvStringGrid&, int32_t row, bool) { marked = row; };
  const platform::TRect number = grid.CellRect(0, 2);
  grid.MouseDown(platform::TMouseButton::mbLeft, 0, number.Left + 3, number.Top + 3);
  EXPECT_EQ(marked, -1);
  grid.MouseDown(platform::TMouseButton::mbLeft, platform::ssCtrl, number.Left + 3, number.Top + 3);
  // The handler gets the grid row, 2, not the entry index, 1.
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(grid.Row(), 2);
}

TEST_F(ListGridBindingTest, StatisticsHeadingsAreThreeLinesTallOthersTwo) {
  Bind();
  const int32_t two_lines = grid.RowHeights(0);
  TFakeList statistics(list_type::Statistics);
  statistics.AddEntry(u"text.txt", 1);
  grid.MatchGridToListType(list_type::Statistics, 8, &statistics);
  grid.SetPreferredLinesPerRow(1);
  // Three lines against two, compared by cross-multiplying so that no division rounds the heights.
  EXPECT_EQ(grid.RowHeights(0) * 2, two_lines * 3);
}

TEST_F(ListGridBindingTest, TheFirstDataCellBecomesCurrentWhenThereIsAFixedRow) {
  Bind();
  // Moves the cursor off the first data cell, so that the call has something to change.
  grid.FocusCell(3, 3, false);
  grid.ShowTotalEntriesandSetRowAndColTo1();
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
}

}  // namespace
}  // namespace qm::views
