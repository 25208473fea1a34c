// Copying a grid's selection to the clipboard: the text lines for
// selections with and without headings and row numbers (one TAB between
// cells, empty cells kept), the picture's size, which formats land on the
// clipboard, and the retries of a plain text copy while the clipboard is
// held elsewhere.
#include <gtest/gtest.h>

#include "fake_list.h"
#include "views/grid_clipboard.h"

namespace qm::views {
namespace {

using testing::TFakeList;

// Binds a three-row list to a grid, selects blocks of cells and checks the text lines, the picture
// and the clipboard contents made from them. The cell values come from the list, while column
// order, widths, header strings and the selection belong to the grid, so moving a column changes
// the output without touching the list. The retry test needs no grid: it makes the clipboard
// refuse a number of opens and records the waits asked for.
constexpr int32_t kExtra = TFakeList::kColumns;  // a column whose cells are empty

class GridClipboardTest : public ::testing::Test {
protected:
  // One column more than kColumns gives index 6, kExtra, which the list's switch on the column
  // leaves blank. The three entries fill grid rows 1 to 3, below the heading in row 0.
  GridClipboardTest() : list(platform::list_type::NoList, TFakeList::kColumns + 1) {
    list.AddEntry(u"alpha", 1200);
    list.AddEntry(u"beta", 800);
    list.AddEntry(u"gamma", 400);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
  }

  // The first call starts a new selection at one corner; the second, with true, stretches it to
  // the opposite corner, so their order matters. Select(1, 1, 2, 2) covers four cells.
  void Select(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    grid.FocusCell(left, top, false);
    grid.FocusCell(right, bottom, true);
  }

  static TQMClipboardSettings Settings(bool headings, bool numbers) {
    TQMClipboardSettings s;
    s.SetIncludeHeadings(headings);
    s.SetIncludeRowNumbers(numbers);
    return s;
  }

  // Declared before the grid, which is given its address, so that the grid is destroyed first.
  TFakeList list;
  TQMGvStringGrid grid;
  platform::TClipboard clipboard;
};

TEST_F(GridClipboardTest, TextLinesHoldOneTabBetweenCellsAndNoneInFront) {
  struct Case {
    const char* name;
    platform::TGridRect selection;
    bool headings;
    bool numbers;
    std::vector<std::u16string> lines;
  };
  // Selections are left, top, right, bottom: {1, 2, 1, 3} is column 1 in rows 2 and 3. Row numbers
  // are added although column 0 lies outside the selection.
  const Case cases[] = {
      {"one cell", {1, 1, 1, 1}, false, false, {u"alpha"}},
      {"a block", {1, 1, 2, 2}, false, false, {u"alpha\t1,200", u"beta\t800"}},
      {"row numbers", {1, 2, 1, 3}, false, true, {u"2\tbeta", u"3\tgamma"}},
      {"headings", {1, 1, 2, 1}, true, false, {u"Word\tFreq.", u"alpha\t1,200"}},
      {"headings and row numbers", {2, 3, 2, 3}, true, true, {u"N\tFreq.", u"3\t400"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.selection.Left, c.selection.Top, c.selection.Right, c.selection.Bottom);
    EXPECT_EQ(GridSelectionLines(grid, Settings(c.headings, c.numbers)), c.lines);
  }
}

TEST_F(GridClipboardTest, AnEmptyCellKeepsItsFieldSoLaterColumnsStayInPlace) {
  // Frequency moves from place 2 to 3, so selecting columns 1 to 3 spans the empty one, which
  // shows as two TABs in a row.
  grid.MoveColumn(kExtra, 2);  // Word, (empty), Freq.
  Select(1, 1, 3, 2);
  EXPECT_EQ(GridSelectionLines(grid, Settings(false, false)),
            (std::vector<std::u16string>{u"alpha\t\t1,200", u"beta\t\t800"}));
}

TEST_F(GridClipboardTest, HeaderLinesComeBeforeTheHeadingRow) {
  grid.SetHeaderStrings({u"My texts"});
  // The header line takes row 0 and pushes the heading to row 1, so alpha is in grid row 2 but
  // still numbered 1. The header line has the same two TABs as the lines below it.
  Select(1, 2, 2, 2);
  EXPECT_EQ(GridSelectionLines(grid, Settings(true, true)),
            (std::vector<std::u16string>{u"\tMy texts\t", u"N\tWord\tFreq.", u"1\talpha\t1,200"}));
  // The mode and the list's flag outlast the call, so a copy must leave both as they are for
  // normal screen use.
  EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);
  EXPECT_FALSE(list.DoingClipboardOperation);
}

TEST_F(GridClipboardTest, ThePictureIsAsLargeAsTheCopiedCells) {
  grid.SetColWidths(1, 90);
  grid.SetColWidths(2, 50);
  Select(1, 1, 2, 3);
  // Each column and row counts with one grid line: widths of 90 and 50 need 140 plus two lines.
  // Headings and row numbers add row 0 and column 0, each with its own line.
  const int32_t line = grid.GridLineWidth;
  const int32_t row = grid.RowHeights(1) + line;
  auto plain = GridSelectionPicture(grid, Settings(false, false));
  EXPECT_EQ(plain->Width(), 90 + 50 + 2 * line);
  EXPECT_EQ(plain->Height(), 3 * row);
  auto framed = GridSelectionPicture(grid, Settings(true, true));
  EXPECT_EQ(framed->Width(), grid.ColWidths(0) + line + 90 + 50 + 2 * line);
  EXPECT_EQ(framed->Height(), grid.RowHeights(0) + line + 3 * row);
  EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);
}

TEST_F(GridClipboardTest, TheClipboardHoldsOnlyTheFormatsWanted) {
  Select(1, 1, 1, 1);
  TQMClipboardSettings text_only;
  text_only.SetClipboardInclude_Image(false);
  SaveToClipboard(grid, text_only, clipboard);
  EXPECT_TRUE(clipboard.HasText());
  EXPECT_FALSE(clipboard.HasPicture());
  EXPECT_FALSE(clipboard.IsOpen());

  TQMClipboardSettings picture_only;
  picture_only.SetClipboardInclude_Text(false);
  SaveToClipboard(grid, picture_only, clipboard);
  // The same clipboard held text from the save before, so this also shows that a new save clears
  // the old formats.
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_TRUE(clipboard.HasPicture());

  // The callback changes the settings before the text is made, hence alpha alone with no heading
  // or row number.
  SaveToClipboard(grid, TQMClipboardSettings{}, clipboard, [](TQMGvStringGrid&, TQMClipboardSettings& s) {
    s.SetIncludeHeadings(false);
    s.SetIncludeRowNumbers(false);
  });
  EXPECT_EQ(clipboard.AsText(), u"alpha");
  EXPECT_TRUE(clipboard.HasPicture());
}

TEST_F(GridClipboardTest, SeveralRowsAreJoinedByLineBreaks) {
  Select(1, 1, 1, 3);
  TQMClipboardSettings s = Settings(false, false);
  s.SetClipboardInclude_Image(false);
  SaveToClipboard(grid, s, clipboard);
  EXPECT_EQ(clipboard.AsText(), u"alpha\r\nbeta\r\ngamma");
}

TEST(PutTextOnClipboardTest, RetriesWhileTheClipboardIsHeldAndGivesUpAfterThreeTries) {
  struct Case {
    int busy;
    bool succeeds;
    std::vector<int64_t> waits;
  };
  // A wait comes only between two tries: three refused opens give waits of 100 and 200 ms and then
  // the error, with no third wait.
  const Case cases[] = {{0, true, {}}, {1, true, {100}}, {2, true, {100, 200}}, {3, false, {100, 200}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.busy);
    platform::TClipboard clipboard;
    clipboard.SetBusyForOpens(c.busy);
    std::vector<int64_t> waits;
    // Records the wait instead of sleeping, so the test takes no real time.
    const TSleeper record = [&waits](std::chrono::milliseconds ms) { waits.push_back(ms.count()); };
    if (c.succeeds) {
      EXPECT_TRUE(PutTextOnClipboard(u"word\tfreq", clipboard, record));
      EXPECT_EQ(clipboard.AsText(), u"word\tfreq");
    } else {
      try {
        PutTextOnClipboard(u"word", clipboard, record);
        ADD_FAILURE() << "no error raised";
      } catch (const platform::EClipboardError& e) {
        EXPECT_STREQ(e.what(), "Cannot set clipboard");
      }
      EXPECT_FALSE(clipboard.HasText());
    }
    EXPECT_FALSE(clipboard.IsOpen());
    EXPECT_EQ(waits, c.waits);
  }
}

}  // namespace
}  // namespace qm::views
