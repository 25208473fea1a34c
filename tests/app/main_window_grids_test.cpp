// The program's main window, made and joined as the program makes it, with
// a small key-word list opened into it: each grid command and event goes
// through the window (menu command numbers, heading clicks, keys) and the
// effect is read back from the list, the window's clipboard, the printed
// PDF and the grid of the page shown.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/common_commands.h"
#include "app/grid_views.h"
#include "app/grid_window_services.h"
#include "app/main_window.h"
#include "datamodel/heading_sets.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"
#include "platform/ui/image.h"
#include "platform/window/application.h"
#include "platform/window/clipboard.h"
#include "platform/window/clock.h"
#include "platform/window/key_times.h"
#include "platform/window/keys.h"
#include "platform/window/mouse_buttons.h"
#include "platform/window/screen.h"
#include "tests/app/main_window_grids_fixture.h"
#include "views/columns_dialog.h"
#include "views/print_preview_form.h"

namespace qm::app::testing {
namespace {

// Passes for values that never fall or never rise, so {8, 12, 25} and {25, 12, 8} both count. An
// empty vector, a single value and a run of equal values pass too, which is why the caller also
// checks the list's sort key.
template <class T>
bool Ordered(const std::vector<T>& v) {
  return std::is_sorted(v.begin(), v.end()) || std::is_sorted(v.rbegin(), v.rend());
}

TEST_F(MainWindowGrids, AHeadingClickSortsTheKeyWordsByThatColumn) {
  struct TCase {
    int32_t col;
    keywords::keyword_sort_system key;
  };
  // Pairs each data column with the sort key its heading must choose. Columns 2 and 3, 5 and 6,
  // and 7 and 8 share a key, so a click may only turn an order already there; the check therefore
  // takes either direction.
  const TCase cases[] = {
      {kWordCol, keywords::kws_word},  {2, keywords::kws_freq},      {3, keywords::kws_freq},
      {4, keywords::kws_n_texts},      {5, keywords::kws_ref_freq},  {6, keywords::kws_ref_freq},
      {7, keywords::kws_keyness},      {8, keywords::kws_keyness},   {9, keywords::kws_joined_count},
      {kSetCol, keywords::kws_category},
  };
  views::TQMGvStringGrid& grid = KeyWordGrid();
  ASSERT_GE(grid.ColCount(), kSetCol + 1);
  for (const TCase& c : cases) {
    // The cases name data columns, while a click needs the position where the grid shows them. The
    // search starts at position 1, and a column shown nowhere gives -1, which the assertion below
    // catches before a click is made.
    const int32_t shown = [&] {
      for (int32_t at = 1; at < grid.ColCount(); ++at)
        if (grid.ColumnAtPosition(at) == c.col) return at;
      return -1;
    }();
    ASSERT_GE(shown, 1) << "column " << c.col;
    if (grid.ColWidths(shown) == 0) grid.SetColWidths(shown, 60);  // a hidden column is shown to be clicked
    ClickHeading(grid, shown);
    EXPECT_EQ(KeyWords().CurrentSortAt(0), c.key) << "column " << c.col;
    // Words are compared as text and the other columns by value, since as text "12" would come
    // before "8".
    if (c.col == kWordCol)
      EXPECT_TRUE(Ordered(ColumnTexts(c.col))) << "column " << c.col;
    else
      EXPECT_TRUE(Ordered(ColumnValues(c.col))) << "column " << c.col;
  }
  // A second click on the same column turns the order round.
  ClickHeading(grid, 2);
  // The loop's last click was on another column, so this records the order after a fresh sort by
  // frequency, whichever direction that takes.
  const std::vector<float> once = ColumnValues(2);
  ClickHeading(grid, 2);
  const std::vector<float> twice = ColumnValues(2);
  // An exact mirror can be asked for because the fixture's five frequencies (40, 12, 25, 8, 60)
  // all differ; with ties, equal rows could hide a wrong order.
  EXPECT_EQ(std::vector<float>(once.rbegin(), once.rend()), twice);
}

TEST_F(MainWindowGrids, DeleteMarksTheRowDeletedAndUndoRestoresIt) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  grid.SelectACell(kWordCol, FirstDataRow());
  // Taken before the command, because deleting moves the current row on and the list entry could
  // no longer be found from it.
  const int32_t entry = grid.RowToQMBaseListRow();
  Command(12);
  EXPECT_TRUE(KeyWords().IsDeleted(entry));
  // Command also runs the messages posted to the grid, so a second move queued by the deletion
  // would show here.
  EXPECT_EQ(grid.Row(), FirstDataRow() + 1) << "one row down, not two";
  EXPECT_TRUE(KeyWords().CanUnDo());
  Command(82);
  EXPECT_FALSE(KeyWords().IsDeleted(entry));
}

TEST_F(MainWindowGrids, MarkedRowsAreJoinedUnderTheFirst) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  grid.SelectACell(kWordCol, FirstDataRow());
  // Command 18 marks the current row, so each row has to be selected before it is sent.
  Command(18);
  grid.SelectACell(kWordCol, FirstDataRow() + 1);
  Command(18);
  // Entries count from 0 and marks from 1 in the order they were made; an entry without a mark
  // gives 0.
  EXPECT_EQ(KeyWords().GetMarcacao(0), 1);
  EXPECT_EQ(KeyWords().GetMarcacao(1), 2);
  Command(19);
  EXPECT_TRUE(KeyWords().HasJoinedEntries(0));
  Command(82);
  EXPECT_FALSE(KeyWords().HasJoinedEntries(0)) << "a join is undone like any edit";
}

// Edit > Marking > Unmark clears the marks, wherever the current row is.
TEST_F(MainWindowGrids, UnmarkClearsEveryMark) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  // The marked rows have an unmarked one between them, so clearing cannot succeed by treating them
  // as one run.
  for (const int32_t row : {FirstDataRow(), FirstDataRow() + 2}) {
    grid.SelectACell(kWordCol, row);
    Command(18);
  }
  // Makes sure there are marks to clear; without it the zero counts below could pass on a list
  // that was never marked.
  ASSERT_EQ(KeyWords().MarcacoesExistentes, 2);
  grid.SelectACell(kWordCol, FirstDataRow() + 4);
  Command(167);
  EXPECT_EQ(KeyWords().MarcacoesExistentes, 0);
  for (int32_t entry = 0; entry < KeyWords().Count(); ++entry)
    EXPECT_EQ(KeyWords().GetMarcacao(entry), 0) << "entry " << entry;
}

TEST_F(MainWindowGrids, ARowDraggedOntoAnotherRowsLemmaColumnIsJoinedToIt) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  // Gives the middle of a cell in the grid's own coordinates, so that a press or release cannot
  // fall on the border between two cells.
  const auto centre = [&](int32_t col, int32_t row) {
    const platform::TRect r = grid.CellRect(col, row);
    return platform::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  // The press and release alone make the drag, with no mouse move between them. Messages are run
  // at the end so that a join posted by the release is done before the list is read.
  const auto drag = [&](platform::TPoint from, platform::TPoint to) {
    grid.MouseDown(platform::TMouseButton::mbLeft, {}, from.X, from.Y);
    grid.MouseUp(platform::TMouseButton::mbLeft, {}, to.X, to.Y);
    app.ProcessMessages();
  };
  // Goes from shown position to data column to original column, since the lemma column may have
  // been moved. The loop keeps the last match, and the assertion refuses both "not found" (-1) and
  // position 0.
  int32_t lemma_col = -1;
  for (int32_t c = 0; c < grid.ColCount(); ++c)
    if (KeyWords().Original_Column(grid.ColumnAtPosition(c)) == KeyWords().LemmaWordColumn()) lemma_col = c;
  ASSERT_GT(lemma_col, 0);
  const int32_t second = FirstDataRow() + 1;

  // Let go on the word column, or without moving far enough: no join.
  drag(centre(kWordCol, second), centre(kWordCol, FirstDataRow()));
  // Asks directly whether a drop would be taken at that point. The grid is its own source here, so
  // the refusal comes from the column under the pointer.
  EXPECT_FALSE(grid.On_DragOver(grid, &grid, centre(kWordCol, FirstDataRow()).X, centre(kWordCol, FirstDataRow()).Y));
  drag(centre(lemma_col, FirstDataRow()), centre(lemma_col, FirstDataRow()));
  // The refused drags come before the accepted one: once a join exists, this sweep could not tell
  // which drag had made it.
  for (int32_t i = 0; i < KeyWords().Count(); ++i) EXPECT_FALSE(KeyWords().HasJoinedEntries(i)) << i;
  // Rows of another grid, or a list that takes no lemmas, never drop.
  EXPECT_FALSE(grid.On_DragOver(grid, window, centre(lemma_col, FirstDataRow()).X, centre(lemma_col, FirstDataRow()).Y));

  // The second row let go on the first row's lemma column joins under it.
  drag(centre(kWordCol, second), centre(lemma_col, FirstDataRow()));
  // Entry 0 is the row dropped on, so it is the one that must hold the joined entry.
  EXPECT_TRUE(KeyWords().HasJoinedEntries(0));
}

TEST_F(MainWindowGrids, TheColumnsDialogAddsAComputedColumn) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  // Counted before the dialog is used. Positions start at 0, so this old count is also the
  // position of the one column added at the end: with 11 columns before, the new one stands at
  // position 11.
  const int32_t columns = grid.ColCount();
  Command(29);
  ASSERT_NE(views::FormColumns, nullptr);
  // The formula doubles data column 2, so a row holding 40 there must give 80 in the new column.
  views::FormColumns->ElComboBoxCalculator.SetText(u"col(2)*2");
  views::FormColumns->ButtonComputeOKClick();
  views::FormColumns->Hide();
  ASSERT_EQ(grid.ColCount(), columns + 1);
  // Cell data is asked for by data column, so the new column's position is translated first.
  const int32_t added = grid.ColumnAtPosition(columns);
  for (int32_t row = 1; row <= KeyWords().Count(); ++row)
    EXPECT_FLOAT_EQ(grid.GetADrawgridDataRec(added, row, false).value,
                    2 * grid.GetADrawgridDataRec(2, row, false).value)
        << "row " << row;
  // A computed column counts as a change to the list itself, not only to how the grid shows it.
  EXPECT_TRUE(KeyWords().Modified());
}

TEST_F(MainWindowGrids, EveryGridPrintsWithTheWindowsPrinterInformationAndAChangeIsKept) {
  Command(5);  // Print Preview of the key words
  views::TQMFormPrintPreview* preview = nullptr;
  // The preview is looked for among the screen's forms. The cast gives null for other kinds of
  // form, and a preview that is hidden is passed over.
  for (platform::TForm* form : platform::Screen().Forms())
    if (auto* found = dynamic_cast<views::TQMFormPrintPreview*>(form); found != nullptr && found->Visible)
      preview = found;
  ASSERT_NE(preview, nullptr);
  // The header text goes in before the box is clicked, so that the settings read after the click
  // must hold both the text and the switch.
  preview->EditHeader.SetText(u"whales");
  preview->CheckBoxHeader.Click();
  ASSERT_TRUE(window->GridServices().PrintInfo().HeaderShown());
  EXPECT_EQ(window->GridServices().PrintInfo().HeaderText(), u"whales");
  // Filled from the suite's settings apart from the window's own printer information, so both
  // places are shown to have the change.
  views::TQMPrinter_rec shared;
  platform::GetPrinterInfo(shared);
  EXPECT_TRUE(shared.HeaderShown()) << "kept in the suite's settings";
  EXPECT_EQ(shared.HeaderText(), u"whales");
}

TEST_F(MainWindowGrids, TypingInTheGridFindsTheWordInTheTypeInBox) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  grid.SelectACell(kWordCol, FirstDataRow());
  // Keys are given to the window, which passes them to the control with focus; without this they
  // need not reach the grid.
  ASSERT_TRUE(grid.SetFocus());
  // Capital letters have the same number as their key codes, so the characters can be sent as
  // keys. Each one must be reported as handled.
  for (char16_t key : std::u16string(u"MAST")) EXPECT_TRUE(window->DispatchKeyDown(key, {}));
  EXPECT_EQ(window->GridServices().ElComboBoxTyping.Text(), u"MAST");
  EXPECT_EQ(grid.GetADrawgridDataRec(kWordCol, grid.GridRowToDataRow(grid.Row()), true).text, u"MAST");
}

// The window on a clock that moves only when a test lets time pass, and
// keys typed into the grid of the page shown.
struct TStandingClock {
  platform::TFakeClock clock;
};

// The clock sits in a base listed before the fixture because bases are built in that order and the
// fixture's constructor takes the clock by reference. As an ordinary member it would be built too
// late and destroyed before the application that uses it.
class MainWindowTyping : protected TStandingClock, public MainWindowGrids {
protected:
  MainWindowTyping() : MainWindowGrids(clock) {}

  // The standing clock does not move between these keys, so however slowly the test runs they
  // count as typed without a pause.
  void TypeIntoGrid(std::u16string_view keys) {
    for (char16_t key : keys) EXPECT_TRUE(window->DispatchKeyDown(key, {}));
  }
  // Keys the screen stamped as made at made_ms, on its own count.
  void TypeMadeAt(std::u16string_view keys, uint32_t made_ms) {
    // Has to live until the keys are sent, as the stamp applies while this object exists. All the
    // keys of one call get the same time.
    const platform::TKeyMadeAt made(made_ms);
    TypeIntoGrid(keys);
  }
  std::u16string TypedText() { return window->GridServices().ElComboBoxTyping.Text(); }
  // The grid's current row is turned into a data row first, so this gives the word the search
  // landed on.
  std::u16string WordOfCurrentRow() {
    views::TQMGvStringGrid& grid = KeyWordGrid();
    return grid.GetADrawgridDataRec(kWordCol, grid.GridRowToDataRow(grid.Row()), true).text;
  }
  // Presses and releases two pixels inside the cell's top left corner, at one point, so it is a
  // click and not a drag.
  void ClickRow(views::TQMGvStringGrid& grid, int32_t row) {
    const platform::TRect r = grid.CellRect(kWordCol, row);
    grid.MouseDown(platform::TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2);
    grid.MouseUp(platform::TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2);
  }
};

TEST_F(MainWindowTyping, AfterAPauseOrAClickTypingFindsAnotherWord) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  grid.SelectACell(kWordCol, FirstDataRow());
  ASSERT_TRUE(grid.SetFocus());
  TypeIntoGrid(u"MA");
  // One millisecond short of the pause must still continue the word, while the full pause further
  // down must start a new one; together they fix the limit as inclusive.
  clock.Advance(views::kNewTypedSearchPauseMs - 1);
  TypeIntoGrid(u"ST");
  EXPECT_EQ(TypedText(), u"MAST") << "letters typed without a pause make one word";
  EXPECT_EQ(WordOfCurrentRow(), u"MAST");
  clock.Advance(views::kNewTypedSearchPauseMs);
  TypeIntoGrid(u"KRA");
  EXPECT_EQ(TypedText(), u"KRA") << "after a pause";
  EXPECT_EQ(WordOfCurrentRow(), u"KRAKEN");
  // The clock is not moved between this click and the next keys, so only the click can have ended
  // the search for KRA.
  ClickRow(grid, FirstDataRow() + 2);
  TypeIntoGrid(u"BOS");
  EXPECT_EQ(TypedText(), u"BOS") << "after a click, at once";
  EXPECT_EQ(WordOfCurrentRow(), u"BOSUN");
}

// Keys wait while the program searches and redraws: the pause is the one
// the person made between the keys, as the screen stamped them, however
// late each was handled.
TEST_F(MainWindowTyping, ThePauseIsTheOneBetweenTheKeysOwnTimes) {
  struct TCase {
    const char* what;
    uint32_t made_apart_ms;
    int64_t handled_apart_ms;
    const char16_t* then;
    const char16_t* typed;
    const char16_t* found;
  };
  // In the first case MA is stamped 5000 and ST 5012, so they join although the clock moves one
  // and a half pauses between them. In the second the clock stands still but the stamps are a full
  // pause apart, so BOS starts anew.
  const TCase cases[] = {
      {"made together, handled late", 12, views::kNewTypedSearchPauseMs * 3 / 2, u"ST", u"MAST", u"MAST"},
      {"made a pause apart, handled together", views::kNewTypedSearchPauseMs, 0, u"BOS", u"BOS", u"BOSUN"},
  };
  constexpr uint32_t kFirstMadeMs = 5000;
  views::TQMGvStringGrid& grid = KeyWordGrid();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The click ends the search left by the case before. Without it the second case would start
    // from MAST, with stamps that go back from 5012 to 5000.
    ClickRow(grid, FirstDataRow());
    ASSERT_TRUE(grid.SetFocus());
    TypeMadeAt(u"MA", kFirstMadeMs);
    clock.Advance(c.handled_apart_ms);
    TypeMadeAt(c.then, kFirstMadeMs + c.made_apart_ms);
    EXPECT_EQ(TypedText(), c.typed);
    EXPECT_EQ(WordOfCurrentRow(), c.found);
  }
}

TEST_F(MainWindowTyping, OnTheLinksPageTooAPauseStartsANewSearch) {
  const auto links = static_cast<int32_t>(list_type::KeyWordLinks);
  // The tab is found through the list type, so the test does not depend on the order of the pages.
  ASSERT_TRUE(window->GvOfficePager1.ClickTab(window->PageForListType(links)->PageIndex()));
  views::TQMGvStringGrid& grid = *window->GridForListType(links);
  ASSERT_TRUE(grid.SetFocus());
  // Only the typed text is checked on this page: these words are not among the fixture's five, so
  // no row is expected for them.
  TypeIntoGrid(u"JERUSALEM");
  clock.Advance(views::kNewTypedSearchPauseMs);
  TypeIntoGrid(u"LORD");
  EXPECT_EQ(TypedText(), u"LORD");
  // The number of fixed rows is also the index of the first row below the headings.
  ClickRow(grid, grid.FixedRows());
  TypeIntoGrid(u"AND");
  EXPECT_EQ(TypedText(), u"AND");
}

TEST_F(MainWindowGrids, CopyPutsTheSelectedRowsOnTheWindowsClipboard) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  grid.SelectACell(kWordCol, FirstDataRow());
  // Emptied first so that the text found afterwards can only come from this copy.
  platform::Clipboard().Clear();
  Command(22);
  ASSERT_TRUE(platform::Clipboard().HasText());
  const std::u16string text = platform::Clipboard().AsText();
  EXPECT_NE(text.find(u"WHALE"), std::u16string::npos);
  // ANCHOR is in the row just below the selected one, so a copy that took in more than the
  // selection would bring it along.
  EXPECT_EQ(text.find(u"ANCHOR"), std::u16string::npos) << "only the selected row";
}

TEST_F(MainWindowGrids, PrintWritesAPdfOfTheRowsInTheOutputFolder) {
  Command(4);
  const std::string file = window->GridServices().LastPrintFile();
  ASSERT_FALSE(file.empty());
  // With a start position of 0, rfind can match only at the beginning, so this asks whether the
  // path starts with the output folder.
  EXPECT_EQ(file.rfind(scope.folder.string(), 0), 0u) << file;
  std::ifstream in(file, std::ios::binary);
  // Filled with zeros, so a file shorter than four bytes fails the comparison.
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  // The rows are there as text.
  const std::string text_file = scope.Path("print.txt");
  const std::string command = "pdftotext '" + file + "' '" + text_file + "'";
  // Needs pdftotext on the path of the machine running the test; if it is absent the shell returns
  // a status other than 0 and the test stops here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::stringstream text;
  text << std::ifstream(text_file).rdbuf();
  for (const TFixtureWord& w : kWords) {
    std::string word;
    // The narrowing loses nothing because the fixture's words are plain ASCII.
    for (const char16_t* c = w.word; *c; ++c) word += static_cast<char>(*c);
    EXPECT_NE(text.str().find(word), std::string::npos) << word;
  }
}

TEST_F(MainWindowGrids, RulerActsOnTheGridOfThePageShown) {
  views::TQMGvStringGrid& key_words = KeyWordGrid();
  views::TQMGvStringGrid& plot = *window->GridForListType(11);
  // Remembered before any command, to show later that the hidden grid kept its lines as they were.
  const bool key_words_lines = key_words.Options.Has(platform::TGridOption::goVertLine);
  ASSERT_TRUE(window->GvOfficePager1.ClickTab(window->PageForListType(11)->PageIndex()));
  // Two turns take the ruler through both states. The expected state is read from the menu's check
  // mark each time, so it does not matter which one it starts in.
  for (int turn = 0; turn < 2; ++turn) {
    Command(46);
    const bool ruler = platform::GetMenuItemChecked(46);
    EXPECT_EQ(plot.Options.Has(platform::TGridOption::goVertLine), ruler) << "turn " << turn;
    EXPECT_EQ(key_words.Options.Has(platform::TGridOption::goVertLine), key_words_lines)
        << "the key-words grid is not the page shown";
  }
}

TEST_F(MainWindowGrids, EscapeInAGridAsksToStopButNeverEndsTheProgram) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  ASSERT_TRUE(grid.SetFocus());
  // Answers Yes to questions while it is in scope, so no press of Escape waits for a person.
  platform::testing::TScriptedAnswers yes(platform::mrYes);
  platform::panic_mode = 1;  // a stop at the end of the file was asked already
  const platform::TWorkInProgress work;  // the keys come while long work yields
  for (int press = 0; press < 3; ++press) {
    EXPECT_TRUE(window->DispatchKeyDown(platform::VK_ESCAPE, {}));
    // The first press takes the value from 1 to 2, and the later ones must leave it there.
    EXPECT_EQ(platform::panic_mode, 2) << "press " << press;
  }
  // The variable is global to the program, so it is put back for the tests that run after this one
  // in the same process.
  platform::panic_mode = 0;
}

TEST_F(MainWindowGrids, InSetCategoriesModeAKeyBecomesTheRowsCategory) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  Command(177);
  EXPECT_EQ(grid.KeyPressMode(), views::TKeyPressMode::set_categories);
  EXPECT_TRUE(platform::GetMenuItemChecked(177));
  grid.SelectACell(kWordCol, FirstDataRow());
  ASSERT_TRUE(grid.SetFocus());
  EXPECT_TRUE(window->DispatchKeyDown(u'A', {}));
  // Read from row 1 by number and not from the current row, which has already moved on after the
  // key.
  EXPECT_EQ(grid.GetADrawgridDataRec(kSetCol, 1, true).text, u"A");
  EXPECT_EQ(grid.Row(), FirstDataRow() + 1) << "the next row is ready for its category";
  Command(54);  // Clear the set column
  EXPECT_EQ(grid.GetADrawgridDataRec(kSetCol, 1, true).text, u"");
  Command(176);
}

TEST_F(MainWindowGrids, AConcordanceAskedForWithNoControllerIsReportedNotDropped) {
  KeyWordGrid().SelectACell(kWordCol, FirstDataRow());
  Command(50);
  // Panel 2 of the status bar is where the window reports the failure; part of the sentence is
  // enough to recognise it.
  EXPECT_NE(window->GvOfficeStatusBar1.PanelText(2).find(u"concordance tool cannot be asked"), std::u16string::npos);
}

// Each page shows its own number of entries on the status bar, at once;
// once the data is closed the status bar tells of none.
TEST_F(MainWindowGrids, TheStatusBarCountsTheEntriesOfThePageShown) {
  platform::TStatusBar& bar = window->GvOfficeStatusBar1;
  // The resource's numbers are passed as doubles, hence the cast.
  const auto entries = [](int32_t n) {
    return platform::FormatResource("_QMNEntries", {static_cast<double>(n)});
  };
  EXPECT_EQ(bar.PanelText(0), entries(static_cast<int32_t>(kWords.size())));
  views::TQMGvStringGrid& names = *window->GridForListType(static_cast<int32_t>(list_type::FileNames));
  ASSERT_TRUE(window->GvOfficePager1.ClickTab(window->PageForListType(static_cast<int32_t>(list_type::FileNames))->PageIndex()));
  const int32_t shown = names.EntriesShown();
  // If both pages had the same number of entries, changing page would prove nothing about the
  // status bar.
  ASSERT_NE(shown, static_cast<int32_t>(kWords.size()));
  // A single entry has a text of its own, so a count of 1 must not go through the plural one.
  EXPECT_EQ(bar.PanelText(0), shown == 1 ? platform::ResourceText("_QM1Entry") : entries(shown));
  ASSERT_TRUE(window->GvOfficePager1.ClickTab(window->PageForListType(static_cast<int32_t>(list_type::KeyWords))->PageIndex()));
  EXPECT_EQ(bar.PanelText(0), entries(static_cast<int32_t>(kWords.size())));

  window->CloseData();
  EXPECT_EQ(bar.PanelText(0), u"");
  EXPECT_EQ(bar.PanelText(1), u"");
}

TEST_F(MainWindowGrids, TheWordCloudIsShownAndDrawnIntoTheOutputFolder) {
  Command(179);
  // The pointer is only borrowed; the window's dialogs own the cloud window.
  const TWordCloudWindow* cloud = window->GridServices().Dialogs().word_cloud_window.get();
  ASSERT_NE(cloud, nullptr);
  EXPECT_TRUE(cloud->Visible);
  EXPECT_FALSE(cloud->Picture.Empty());
  EXPECT_NE(cloud->Caption.find(u"key words"), std::u16string::npos) << platform::Utf16ToUtf8(cloud->Caption);
  // The fixture points QM_OUT at this folder, so the picture is written there.
  EXPECT_TRUE(std::filesystem::exists(scope.folder / "word_cloud.png"));
  EXPECT_NE(window->GvOfficeStatusBar1.PanelText(2).find(u"word_cloud.png"), std::u16string::npos);
}

// Every key word of the list is placed, each once, and the window answers
// as a person uses it: the row of the word under the pointer, Refresh and
// Print.
TEST_F(MainWindowGrids, TheWordCloudPlacesEveryKeyWordAndShowsTheRowUnderThePointer) {
  Command(179);
  TWordCloudWindow* cloud = window->GridServices().Dialogs().word_cloud_window.get();
  keywords::TFormWordCloud* form = window->GridServices().Dialogs().word_cloud.get();
  ASSERT_NE(cloud, nullptr);
  ASSERT_NE(form, nullptr);
  // The caption names the list's kind once.
  const std::u16string caption = cloud->Caption;
  // The first and last finds agree when the words occur once, but also when they are absent; that
  // they are present is checked in the test before this one.
  EXPECT_EQ(caption.find(u"key words"), caption.rfind(u"key words")) << platform::Utf16ToUtf8(caption);

  // Each word's blocks carry its grid row: every row of the list is there.
  std::set<int32_t> placed;
  const keywords::TWordCloud& words = form->cloud();
  const keywords::TOccupiedBlocks& blocks = words.occupied();
  for (int32_t x = 0; x < blocks.BlocksHoriz(); ++x)
    for (int32_t y = 0; y < blocks.BlocksVert(); ++y)
      if (blocks.At(x, y) != 0) placed.insert(blocks.At(x, y));
  std::set<int32_t> rows;
  for (int32_t r = 1; r <= KeyWords().Count(); ++r) rows.insert(r);
  // Equality catches both a row left out and a number that belongs to no row.
  EXPECT_EQ(placed, rows);
  // The set cannot show a word placed twice, but the count can: five rows with one repeated would
  // give 6.
  EXPECT_EQ(words.WordsPlaced(), KeyWords().Count());

  // The pointer over the middle of the heaviest word, in the window's own
  // coordinates: its row's details show beside the picture.
  int32_t bx = -1, by = -1;
  // Looks for a block of row 1 and stops both loops at the first one, since bx is no longer
  // negative. Any block of the word will do for the pointer.
  for (int32_t x = 0; x < blocks.BlocksHoriz() && bx < 0; ++x)
    for (int32_t y = 0; y < blocks.BlocksVert() && bx < 0; ++y)
      if (blocks.At(x, y) == 1) bx = x, by = y;
  ASSERT_GE(bx, 0);
  // The picture may be shown scaled down: the middle of the block, where
  // the window shows it.
  const platform::TRect shown = cloud->Picture.Shown();
  // The cast comes before the division; with whole numbers a picture shown smaller than its image
  // would give a scale of 0.
  const double scale = static_cast<double>(shown.Width()) / form->Image().Width();
  const auto on_screen = [scale](int32_t origin, int32_t block) {
    // Finds the middle of the block in image pixels, scales it, then adds the picture's offset.
    // With blocks of 4 pixels, block 10, a scale of 0.5 and an origin of 20, that is 42, then 21,
    // then 41.
    return origin + static_cast<int32_t>((block * keywords::kCloudBlockPixels + keywords::kCloudBlockPixels / 2) * scale);
  };
  cloud->Picture.MouseMove({}, on_screen(shown.Left, bx), on_screen(shown.Top, by));
  ASSERT_FALSE(cloud->RowDetails.Lines.empty());
  std::u16string details;
  for (const std::u16string& line : cloud->RowDetails.Lines) details += line;
  // Grid row 1 is entry 0 of the list. The lines were run together above because the word may
  // stand on any of them.
  EXPECT_NE(details.find(KeyWords().WordOfRow(0)), std::u16string::npos) << platform::Utf16ToUtf8(details);
  cloud->Picture.MouseMove({}, 0, 0);
  EXPECT_TRUE(cloud->RowDetails.Lines.empty());

  cloud->RefreshButton.Click();
  // The cloud is asked for again through the form, as Refresh may have replaced the one referred
  // to above.
  EXPECT_EQ(form->cloud().WordsPlaced(), KeyWords().Count());
  cloud->PrintButton.Click();
  EXPECT_TRUE(std::filesystem::exists(scope.folder / "word_cloud.pdf"));
}

// The cloud window's Copy puts the cloud's picture on the clipboard at its
// size; a clipboard held elsewhere is said and the clipboard left alone.
TEST_F(MainWindowGrids, TheWordCloudsCopyPutsItsPictureOnTheClipboard) {
  Command(179);
  TWordCloudWindow* cloud = window->GridServices().Dialogs().word_cloud_window.get();
  ASSERT_NE(cloud, nullptr);
  platform::TClipboard& clipboard = platform::Clipboard();
  clipboard.Clear();
  cloud->CopyButton.Click();
  ASSERT_TRUE(clipboard.HasPicture());
  const platform::TImage& picture = window->GridServices().Dialogs().word_cloud->Image();
  EXPECT_EQ(clipboard.Picture()->Width(), picture.Width());
  EXPECT_EQ(clipboard.Picture()->Height(), picture.Height());

  // The picture from the first copy is removed, so that finding none after the failed copy means
  // something.
  clipboard.Clear();
  clipboard.SetBusyForOpens(1);
  const size_t asked = scope.Asked().size();
  cloud->CopyButton.Click();
  EXPECT_FALSE(clipboard.HasPicture());
  // A copy that fails must not leave the clipboard held open.
  EXPECT_FALSE(clipboard.IsOpen());
  ASSERT_EQ(scope.Asked().size(), asked + 1);
  EXPECT_NE(scope.Asked().back().text.find(u"could not be copied"), std::u16string::npos);
}

TEST_F(MainWindowGrids, TheWindowIsPlacedAsTheSuitePlacesItsTools) {
  const platform::TScreen& screen = platform::Screen();
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  // The expected place comes from the function the suite uses for its tools. One is taken from the
  // number open because this window is already counted in it.
  const platform::TRect expected = ToolWindowBounds(screen.Width(), screen.Height(), 23, tool,
                                                    platform::GetToolsOpen(tool) - 1, screen.PixelsPerInch());
  EXPECT_EQ(window->Width(), expected.Right - expected.Left);
  EXPECT_EQ(window->Height(), expected.Bottom - expected.Top);
  // A fixed lower limit, which would still catch a window too narrow if the calculation above gave
  // the same wrong size.
  EXPECT_GE(window->Width(), 640);
}

TEST_F(MainWindowGrids, LemmasAndMatchesWithoutTheirListsTellTheUser) {
  for (int32_t command : {25, 7}) {
    // Counted anew for each command, so that each one must ask exactly once.
    const size_t asked = scope.Asked().size();
    Command(command);
    ASSERT_EQ(scope.Asked().size(), asked + 1) << "command " << command;
    EXPECT_NE(scope.Asked().back().text.find(u"Choose one in Settings"), std::u16string::npos);
  }
}

TEST_F(MainWindowGrids, ANegativeKeyWordShowsItsKeyness) {
  constexpr int32_t kKeynessCol = 7;
  // Entry 2 is MAST, shown in grid row 3. The value is changed in place without sorting again, so
  // that row still shows this entry.
  auto* mast = static_cast<keywords::TKeyWordEntry*>(KeyWords().GetItem(2));
  mast->data.keyness = -12.5f;
  const int32_t row = 3;
  views::TGridCellRec rec = KeyWordGrid().GetADrawgridDataRec(kKeynessCol, row, false);
  ASSERT_FLOAT_EQ(rec.value, -12.5f);
  // Writes the text into the record from its value, here with two decimals: -12.5 becomes
  // "-12.50".
  KeyWordGrid().DecimalFormatIt(rec, kKeynessCol, row);
  EXPECT_EQ(rec.text, u"-12.50");
}

TEST_F(MainWindowGrids, TextCountsOfAListThatDoesNotKnowItsTextsShowAsQuestionMarks) {
  ASSERT_FALSE(KeyWords().n_texts_identified);
  // The first entry was saved with 3 texts, yet the cell must show question marks because the list
  // has not identified its texts.
  views::TGridCellRec rec = KeyWordGrid().GetADrawgridDataRec(4, 1, false);
  KeyWordGrid().DecimalFormatIt(rec, 4, 1);
  EXPECT_EQ(rec.text, u"??");
}

// "Auto row height" puts rows the user made taller back to a line's height
// and a little room.
TEST_F(MainWindowGrids, AutoRowHeightPutsRowsSizedByHandBackToALine) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  const int32_t first = FirstDataRow();
  // One row is made far too tall and the next too low to read, so the command has to correct both
  // ways.
  grid.SetRowHeights(first, 90);
  grid.SetRowHeights(first + 1, 2);
  Command(32);
  // The image serves only to get a canvas for measuring, so one pixel is enough. It takes the
  // grid's font, and "Yj" reaches both above and below the line.
  platform::TImage measuring(1, 1);
  measuring.Canvas().Font = grid.Font;
  const int32_t line = measuring.Canvas().TextExtent(u"Yj").cy;
  EXPECT_EQ(grid.RowHeights(first), line + 4);
  EXPECT_EQ(grid.RowHeights(first + 1), line + 4);
}

}  // namespace
}  // namespace qm::app::testing
