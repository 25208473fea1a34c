// Scripted runs of the search-and-replace dialog over a column of cells:
// the buttons are pressed by messages the dialog handles while it waits
// for an answer, as a user's clicks would arrive.
#include "views/search_replace_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/services/message_numbers.h"
#include "platform/window/application.h"
#include "platform/window/screen.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::views {
namespace {

using platform::testing::TScriptedAnswers;

// Runs the dialog over a fake one-column grid and checks what it writes, shows and reports. Run
// sets the dialog up, types the texts and clicks OK; that click carries the search and returns
// when it has ended. Meanwhile a script posts messages to the dialog, and their handler presses
// the next button once a hit waits for an answer. A hit moves the grid's current row and an
// accepted replacement goes to that row, so the outcome is read from the cells, the shown rows and
// the dialog.
constexpr int32_t kWordColumn = 1;

// One column of cells; replacements are written back as the main window
// writes them into the list.
class TFakeCells : public TSearchedCells {
public:
  explicit TFakeCells(std::vector<std::u16string> cells) : fCells(std::move(cells)) {}
  std::vector<datamodel::TVisibleCaption> SearchableColumns(int32_t column, int32_t& position) const override {
    // The position is an index into the returned list, not a column number: column 1 gives 0, and
    // another column gives -1 because it is not in the list.
    position = column == kWordColumn ? 0 : -1;
    return {{u"Word", kWordColumn}};
  }
  int32_t CurrentColumn() const override { return kWordColumn; }
  int32_t CurrentRow() const override { return fRow; }
  int32_t RowCount() const override { return static_cast<int32_t>(fCells.size()); }
  bool ColumnIsNumerical(int32_t) const override { return false; }
  // The row indexes the vector unchecked, so a caller has to stay within 0 and RowCount() - 1.
  bool CellText(int32_t, int32_t row, std::u16string& text) override {
    text = fCells[static_cast<std::size_t>(row)];
    return true;
  }
  // Makes the row current as well as recording it, because Write is given no row and relies on
  // this one.
  void ShowHit(int32_t, int32_t row) override {
    fRow = row;
    shown_rows.push_back(row);
  }
  void Repaint() override {}
  // Writes to the row last shown, so a hit must be shown before its replacement is accepted. Until
  // then the row is 0.
  void Write(const std::u16string& text) {
    fCells[static_cast<std::size_t>(fRow)] = text;
    ++writes;
  }

  std::vector<std::u16string> fCells;
  std::vector<int32_t> shown_rows;
  int32_t writes = 0;

private:
  int32_t fRow = 0;
};

// Presses the buttons in order, one each time the dialog waits for an
// answer (a message handled earlier, while the search runs, tries again).
class TButtonScript {
public:
  static constexpr uint32_t kPressNext = platform::WM_USER + 900;
  // The handler keeps a pointer to this script, so the script must live for as long as its
  // messages are handled. The first message is posted here, before the search starts, and waits in
  // the queue.
  TButtonScript(TSearchReplaceDlg& dialog, std::vector<platform::TButton*> presses)
      : fDialog(dialog), fPresses(std::move(presses)) {
    dialog.SetMessageHandler(kPressNext, [this](platform::TMessage&) {
      if (fNext >= fPresses.size()) return;
      // A press made now would answer nothing, so the message is posted again and fNext stays
      // where it is.
      if (!fDialog.WaitingForAnswer()) {
        PostNext();
        return;
      }
      // The index moves on before the click runs, so a message handled inside the click could not
      // press the same button twice.
      fPresses[fNext++]->Click();
      // The next message is posted only after the click, which leaves one message of the script in
      // the queue at a time.
      if (fNext < fPresses.size()) PostNext();
    });
    if (!fPresses.empty()) PostNext();
  }
  // Less than the number of buttons given when the search ended before it needed them.
  std::size_t Pressed() const { return fNext; }

private:
  void PostNext() { platform::PostMessageW(fDialog.Handle(), kPressNext, 0, 0); }
  TSearchReplaceDlg& fDialog;
  std::vector<platform::TButton*> fPresses;
  std::size_t fNext = 0;
};

class SearchReplaceDialog : public ::testing::Test {
protected:
  // The flag is a global that a press of yes All switches off, so it is set before each test and
  // put back after it for whatever runs next.
  void SetUp() override { autosearch_confirm = true; }
  void TearDown() override { autosearch_confirm = true; }

  // Sets the dialog up over cells (replacing when replacing), shows it and
  // presses OK with search and replacement typed.
  void Run(TFakeCells& cells, bool replacing, const std::u16string& search, const std::u16string& replacement,
           bool confirm, std::vector<platform::TButton*> presses) {
    TOnReplacementWanted writer;
    // Without replacing, the writer stays empty, and an empty writer is what puts the dialog into
    // search-only mode.
    if (replacing) writer = [&cells](TSearchedCells&, const std::u16string& text) { cells.Write(text); };
    dialog.Setup(writer, cells, 1033, IgnoreTagsOf(u"<", u">"));
    dialog.Show();
    // The fields are filled after Show, so that whatever showing the dialog puts into them does
    // not replace the values of the test.
    dialog.ComboBoxSearch.SetText(search);
    dialog.ComboBoxReplace.SetText(replacement);
    dialog.CheckBoxConfirm.SetChecked(confirm);
    TButtonScript script(dialog, std::move(presses));
    // Returns when the search is over, so the script on the stack outlives it and the count read
    // next is final. The list of presses needs an answer for each hit that waits, since nothing
    // else here gives one.
    dialog.ButtonOK.Click();
    pressed = script.Pressed();
  }

  platform::TApplication application;
  TScriptedAnswers answers{platform::mrOk};
  // The application creates the form, so it is declared first and destroyed last.
  TSearchReplaceDlg& dialog = application.CreateForm<TSearchReplaceDlg>();
  std::size_t pressed = 0;
};

struct TReplaceCase {
  const char* name;
  std::vector<std::u16string> cells;
  std::u16string search;
  std::u16string replacement;
  bool confirm;
  std::vector<char> presses;  // y Yes, s Skip, a yes All, x skip All
  std::vector<std::u16string> expected;
  int32_t hits;
};

// Each case is one search over the cells. In the case with "every" the first replacement is two
// characters longer, so the second hit moves from 12 to 14 in the cell, and going on from the old
// offset would miss or damage it. With "a" it moves back to 10 instead.
TEST_F(SearchReplaceDialog, AcceptedReplacementsAreAllKept) {
  const std::vector<TReplaceCase> cases = {
      {"two hits in a cell both kept", {u"the cat and the dog"}, u"the", u"a", true, {'y', 'y'},
       {u"a cat and a dog"}, 2},
      {"a longer replacement moves later hits", {u"the cat and the dog"}, u"the", u"every", true, {'y', 'y'},
       {u"every cat and every dog"}, 2},
      {"skip keeps the hit", {u"the cat and the dog"}, u"the", u"a", true, {'s', 'y'}, {u"the cat and a dog"}, 2},
      {"replace all without confirming", {u"the cat", u"a dog", u"the the"}, u"the", u"a", false, {},
       {u"a cat", u"a dog", u"a a"}, 3},
      {"yes All replaces the rest unasked", {u"the cat", u"the dog the"}, u"the", u"a", true, {'a'},
       {u"a cat", u"a dog a"}, 3},
      {"exact case", {u"The cat the"}, u"==The", u"a", false, {}, {u"a cat the"}, 1},
      {"any case by default", {u"The cat THE"}, u"the", u"a", false, {}, {u"a cat a"}, 2},
      {"whole words only", {u"there then the other"}, u"the", u"a", false, {}, {u"there then a other"}, 1},
      {"skip All stops the search", {u"the cat", u"the dog"}, u"the", u"a", true, {'x'}, {u"the cat", u"the dog"}, 1},
  };
  for (const TReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCells cells(c.cells);
    std::vector<platform::TButton*> presses;
    for (const char p : c.presses)
      presses.push_back(p == 'y' ? &dialog.ButtonYes
                        : p == 's' ? &dialog.ButtonSkip
                        : p == 'a' ? &dialog.ButtonAll
                                   : &dialog.ButtonSkipAll);
    // The case with 'a' leaves the flag off, and the cases share one dialog, so it is set again
    // for each.
    autosearch_confirm = true;
    Run(cells, true, c.search, c.replacement, c.confirm, presses);
    EXPECT_EQ(cells.fCells, c.expected);
    // Hits count what was found, not what was replaced: a skipped hit counts, and skip All at the
    // first hit gives 1 although a second cell also matches.
    EXPECT_EQ(dialog.HitsThisSearch(), c.hits);
    // Shows that the dialog waited as often as expected: yes All needs one press for three hits,
    // an unconfirmed run none.
    EXPECT_EQ(pressed, c.presses.size());
    EXPECT_FALSE(dialog.Busy());
  }
}

TEST_F(SearchReplaceDialog, YesAllSwitchesConfirmingOffForLaterSearches) {
  TFakeCells cells({u"the cat", u"the dog"});
  Run(cells, true, u"the", u"a", true, {&dialog.ButtonAll});
  EXPECT_FALSE(autosearch_confirm);
  // Hiding and showing again makes the check box take its state from the flag, where Run had
  // ticked it.
  dialog.Hide();
  dialog.Show();
  EXPECT_FALSE(dialog.CheckBoxConfirm.Checked());
}

// Confirming is off, yet both hits wait, because in search mode stopping at a hit is the whole
// result. Row 1 holds no hit and is passed over, which leaves rows 0 and 2.
TEST_F(SearchReplaceDialog, SearchModeWaitsAtEveryHitEvenUnconfirmed) {
  TFakeCells cells({u"the cat", u"no", u"the dog"});
  Run(cells, false, u"the", u"", false, {&dialog.ButtonYes, &dialog.ButtonSkip});
  EXPECT_EQ(pressed, 2u);
  EXPECT_EQ(cells.shown_rows, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(cells.writes, 0);
  EXPECT_EQ(dialog.Caption, u"Search");
}

// In "a cat and the dog" the hit starts after ten characters, hence the selection at 10. The
// preview shows the cell as it would become, even though the hit is then skipped.
TEST_F(SearchReplaceDialog, ContextShowsTheHitSelected) {
  TFakeCells cells({u"a cat and the dog"});
  Run(cells, true, u"the", u"one", true, {&dialog.ButtonSkip});
  EXPECT_EQ(dialog.MemoContext.SelText(), u"the");
  EXPECT_EQ(dialog.MemoContext.SelStart(), 10);
  EXPECT_EQ(dialog.EditPreview.Text(), u"a cat and one dog");
}

TEST_F(SearchReplaceDialog, TheEndIsReportedOnlyWhenTheSearchWasNotStopped) {
  struct TEndCase {
    const char* name;
    std::vector<std::u16string> cells;
    std::vector<char> presses;
    std::vector<std::string> messages;
  };
  const std::vector<TEndCase> cases = {
      {"hits then the end", {u"the cat"}, {'s'}, {"_QMNoMoreSFound"}},
      {"no hit", {u"a cat"}, {}, {"_QMSearchFailedToFindS"}},
      {"stopped", {u"the cat"}, {'x'}, {}},
  };
  for (const TEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case so that its list of requests starts empty; the dialog's messages are
    // recorded here while it lives.
    TScriptedAnswers recorded(platform::mrOk);
    TFakeCells cells(c.cells);
    std::vector<platform::TButton*> presses;
    for (const char p : c.presses) presses.push_back(p == 's' ? &dialog.ButtonSkip : &dialog.ButtonSkipAll);
    Run(cells, true, u"the", u"a", true, presses);
    std::vector<std::string> messages;
    for (const auto& request : recorded.Requests()) messages.push_back(request.resource_id);
    EXPECT_EQ(messages, c.messages);
  }
}

// The first hit was already counted when the cancel came, so the count is 1 although nothing was
// written and the second cell was not reached.
TEST_F(SearchReplaceDialog, CancelWhileWaitingHidesAndWritesNothing) {
  TFakeCells cells({u"the cat", u"the dog"});
  Run(cells, true, u"the", u"a", true, {&dialog.ButtonCancel});
  EXPECT_FALSE(dialog.Visible);
  EXPECT_EQ(cells.writes, 0);
  EXPECT_EQ(dialog.HitsThisSearch(), 1);
}

// Three runs with the texts "the", "the" and "cat" leave two entries, the newest first. The first
// two find nothing, so they need no presses.
TEST_F(SearchReplaceDialog, TheSameSearchTextIsOfferedOnce) {
  TFakeCells cells({u"a cat"});
  Run(cells, false, u"the", u"", true, {});
  Run(cells, false, u"the", u"", true, {});
  Run(cells, false, u"cat", u"", true, {&dialog.ButtonSkip});
  EXPECT_EQ(dialog.ComboBoxSearch.Items.Count(), 2);
  EXPECT_EQ(dialog.ComboBoxSearch.Items[0], u"cat");
}

TEST_F(SearchReplaceDialog, AnEmptySearchHidesTheDialog) {
  TFakeCells cells({u"the cat"});
  Run(cells, true, u"", u"a", true, {});
  EXPECT_FALSE(dialog.Visible);
  EXPECT_TRUE(dialog.ButtonOK.Enabled);
  EXPECT_EQ(SearchColumn, kWordColumn);
  const platform::TRect screen = platform::Screen().WorkAreaRect();
  EXPECT_EQ(dialog.Position, platform::TPosition::poDesigned) << "a screen would centre it";
  // The right edge lies exactly 10 inside the work area; the bottom edge is only required to stay
  // more than 10 above its end.
  EXPECT_EQ(dialog.Left() + dialog.Width(), screen.Right - 10);
  EXPECT_LT(dialog.Top() + dialog.Height(), screen.Bottom - 10);
}

// Each box has its label on its left, on the box's row; in replace mode
// the context is one line of the preview's size just above it, and when
// only searching it takes the whole text area with the replacement gone.
// A script reaches every control by its name.
TEST_F(SearchReplaceDialog, TheLabelsAndTheContextBoxFollowTheMode) {
  // On the box's row means that the label's top lies from the box's top up to, but not including,
  // its bottom. A box at 40 with height 20 accepts 40 to 59.
  const auto labels_its_box = [](const platform::TControl& label, const platform::TControl& box) {
    EXPECT_LT(label.Left() + label.Width(), box.Left()) << platform::Utf16ToUtf8(label.Caption);
    EXPECT_GE(label.Top(), box.Top());
    EXPECT_LT(label.Top(), box.Top() + box.Height());
  };
  TFakeCells cells({u"the cat"});
  // The empty search is used just to set the mode: it ends at once and hides the dialog, so Show
  // follows before the layout is read.
  Run(cells, true, u"", u"", true, {});
  dialog.Show();
  EXPECT_EQ(dialog.LabelColumn.Caption, u"Search column");
  EXPECT_EQ(dialog.LabelSearch.Caption, u"Search for");
  EXPECT_EQ(dialog.LabelContext.Caption, u"context");
  EXPECT_EQ(dialog.LabelReplace.Caption, u"Replace with");
  labels_its_box(dialog.LabelColumn, dialog.ComboBoxColumn);
  labels_its_box(dialog.LabelSearch, dialog.ComboBoxSearch);
  labels_its_box(dialog.LabelReplace, dialog.ComboBoxReplace);
  labels_its_box(dialog.LabelContext, dialog.MemoContext);
  EXPECT_TRUE(dialog.ComboBoxReplace.Visible && dialog.LabelReplace.Visible && dialog.EditPreview.Visible);
  EXPECT_FALSE(dialog.MemoContext.WordWrap);
  EXPECT_EQ(dialog.MemoContext.Width(), dialog.EditPreview.Width());
  EXPECT_EQ(dialog.MemoContext.Height(), dialog.EditPreview.Height());
  EXPECT_EQ(dialog.MemoContext.Left(), dialog.EditPreview.Left());
  EXPECT_EQ(dialog.MemoContext.Top() + dialog.MemoContext.Height() + 2, dialog.EditPreview.Top());

  dialog.Hide();
  Run(cells, false, u"", u"", true, {});
  dialog.Show();
  EXPECT_FALSE(dialog.ComboBoxReplace.Visible || dialog.LabelReplace.Visible || dialog.EditPreview.Visible);
  EXPECT_TRUE(dialog.MemoContext.WordWrap);
  EXPECT_GT(dialog.MemoContext.Height(), 3 * dialog.EditPreview.Height());
  EXPECT_LT(dialog.MemoContext.Top() + dialog.MemoContext.Height(), dialog.ButtonYes.Top());
  labels_its_box(dialog.LabelContext, dialog.MemoContext);

  for (int32_t i = 0; i < dialog.ControlCount(); ++i) EXPECT_FALSE(dialog.Controls(i).Name.empty()) << i;
  for (int32_t i = 0; i < dialog.PanelLower.ControlCount(); ++i)
    EXPECT_FALSE(dialog.PanelLower.Controls(i).Name.empty()) << i;
}

}  // namespace
}  // namespace qm::views
