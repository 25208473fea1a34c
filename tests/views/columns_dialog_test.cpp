// The columns dialog: filling from the headings, layout edits sent to the
// grid's owner, moving, hiding, computed and set columns, and the
// customised layout file.
#include "views/columns_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "datamodel/grid_headings.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "platform/services/message_numbers.h"
#include "platform/window/application.h"
#include "platform/window/auto_layout.h"
#include "platform/window/screen.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::views {
namespace {

namespace fs = std::filesystem;
using datamodel::grid_head_type32;
using datamodel::TGrid_header_array;
using platform::list_type;
using platform::mrNo;
using platform::mrYes;
using platform::Utf16ToUtf8;
using platform::testing::TScriptedAnswers;

// One record for each HandleComputeNewColumn call. The formula is held as a copy, so a test can
// still check it after the dialog has changed or cleared its formula box.
struct TComputeCall {
  TNewColumnType type;
  TDeleteOrKeep keeping;
  // Holds the heading's data_column rather than its place in the list: the set column of the
  // sample stands at index 5 but is reported here as 6.
  int32_t column;
  std::u16string formula;
};

// Takes the grid's part towards the dialog. It accepts every column request by returning true and
// only records it, so a test sees exactly what the dialog asked for, and no heading changes
// through the grid.
class TFakeGrid : public TColumnsDialogGrid {
public:
  bool HandleComputeNewColumn(TNewColumnType type, TDeleteOrKeep keeping, int32_t column,
                              const std::u16string& formula) override {
    calls.push_back({type, keeping, column, formula});
    return true;
  }
  void Repaint() override { ++repaints; }
  int32_t ColEx() const override { return current_column; }
  std::vector<TComputeCall> calls;
  int repaints = 0;
  // The dialog reads this through ColEx when it is shown; 2 makes "Freq." the heading that starts
  // out focused.
  int32_t current_column = 2;
};

// Builds a visible heading and leaves the fields not set here at their defaults. Text and numeric
// columns differ in alignment and in case_change, which is 0 for numbers, so case edits must pass
// them by. Widths are pixels at 96 to the inch: the default 96 shows as 1.00 and 144 as 1.50.
grid_head_type32 Heading(std::u16string caption, int16_t data_column, bool numeric, int16_t width = 96) {
  grid_head_type32 h;
  h.caption = std::move(caption);
  h.data_column = data_column;
  h.is_numeric = numeric;
  h.visible = true;
  h.width = width;
  h.alignment = numeric ? 2 : 1;
  h.case_change = numeric ? 0 : 1;
  return h;
}

// N, Word, Freq., a computed column, %, a set column.
TGrid_header_array SampleHeadings() {
  TGrid_header_array headings = {Heading(u"N", 0, false, 48), Heading(u"Word", 1, false, 144),
                                 Heading(u"Freq.", 2, true)};
  // The data column, 5, differs on purpose from the list position, 3, so a test can tell which of
  // the two the dialog uses; the calculator list names this column "#5".
  grid_head_type32 computed = Heading(u"\"Freq.\"*2", 5, true);
  computed.is_extra = true;
  headings.push_back(computed);
  headings.push_back(Heading(u"%", 3, true));
  grid_head_type32 set = Heading(u"Set", 6, true);
  set.is_extra = true;
  // A set column carries both flags, is_extra and is_set_column, while the computed column above
  // has is_extra alone. The dialog has to tell them apart by the second flag.
  set.is_set_column = true;
  headings.push_back(set);
  return headings;
}

// Reduces an array of headings to its captions in order, so that one comparison checks both which
// columns are left and how they are arranged.
std::vector<std::u16string> Captions(const TGrid_header_array& headings) {
  std::vector<std::u16string> captions;
  for (const grid_head_type32& h : headings) captions.push_back(h.caption);
  return captions;
}

std::vector<std::u16string> Items(const platform::TListBox& list) {
  std::vector<std::u16string> items;
  for (int i = 0; i < list.Items.Count(); ++i) items.push_back(list.Items[i]);
  return items;
}

// Opens the dialog on the sample headings for each test. Layout edits arrive through the callback,
// which appends a copy of the whole array to fSent, so the size of fSent counts the edits sent and
// its last entry is the newest layout.
class ColumnsDialog : public ::testing::Test {
protected:
  ColumnsDialog() {
    // The details have to be assigned before Show, because showing is what fills the lists from
    // the headings.
    fDialog.AssignDetails(
        fGrid, {}, [this](TColumnsDialogGrid&, const TGrid_header_array& headings) { fSent.push_back(headings); },
        SampleHeadings(), TColumnWidthUnits::Inches, list_type::KeyWords);
    fDialog.Show();
  }

  // Makes item the only selected and focused heading, as a click does.
  void Choose(int32_t item) { fDialog.ListBoxHeadings.ClickItem(item); }

  // The grid and fSent are declared before the dialog, so they are built before it and destroyed
  // after it. The dialog is given a reference to the one and a callback that writes to the other,
  // and neither may go first.
  TFakeGrid fGrid;
  std::vector<TGrid_header_array> fSent;
  TFormColumns fDialog;
};

TEST_F(ColumnsDialog, ShowingFillsBothListsAndFocusesTheGridsColumn) {
  EXPECT_EQ(Items(fDialog.ListBoxHeadings),
            (std::vector<std::u16string>{u"N", u"Word", u"Freq.", u"\"Freq.\"*2", u"%", u"Set"}));
  // Computed columns by data column, set and plain numeric ones by caption.
  EXPECT_EQ(Items(fDialog.ListBoxCalculatorHeadings), (std::vector<std::u16string>{u"Freq.", u"#5", u"%", u"Set"}));
  // Index 2 comes from the fake grid's current_column, and the width below belongs to that
  // heading: 96 pixels make 1.00 inch.
  EXPECT_EQ(fDialog.ListBoxHeadings.ItemIndex(), 2);
  EXPECT_EQ(fDialog.WidthEdit.Text(), u"1.00");
  EXPECT_EQ(fDialog.ThresholdBox.Items.Count(), 15);
  EXPECT_FALSE(fDialog.DeleteComputed.Visible);
  // Filling the controls must not count as an edit. The same check after Choose shows that merely
  // selecting a heading sends nothing either.
  EXPECT_TRUE(fSent.empty());
  Choose(3);
  EXPECT_TRUE(fDialog.DeleteComputed.Visible);
  EXPECT_TRUE(fSent.empty());
}

// Choosing a heading chooses its two colours in the colour lists and
// scrolls each to the top of its list, where the user sees it even at the
// end of the list; a colour a list does not offer leaves that list as it
// was.
TEST_F(ColumnsDialog, ChoosingAHeadingShowsItsColoursAtTheTopOfTheColourLists) {
  // The colours keep red in the lowest byte, so 0x00FFFF is yellow and 0x000080 maroon. The rows
  // depend on their order: the second expects back item 17 only because the first left it there
  // and 0xF0F0F0 is not in the list.
  struct TCase {
    int32_t heading;
    uint32_t back, text;
    int32_t back_item, text_item;
  };
  const TCase cases[] = {
      {4, 0xFFFFFF, 0x808080, 17, 9},  // white, the last item; grey
      {1, 0xF0F0F0, 0x000080, 17, 3},  // a back colour not offered; maroon
      {2, 0x00FFFF, 0x000000, 13, 2},  // yellow; black
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.heading);
    // The colours are written straight into the dialog's headings, and before Choose, since
    // choosing the heading is what copies them to the colour lists.
    fDialog.Headings[c.heading].back_colour = static_cast<datamodel::TColor>(c.back);
    fDialog.Headings[c.heading].text_colour = static_cast<datamodel::TColor>(c.text);
    Choose(c.heading);
    EXPECT_EQ(fDialog.BackColours.ItemIndex(), c.back_item);
    EXPECT_EQ(fDialog.BackColours.TopIndex(), c.back_item);
    EXPECT_EQ(fDialog.TextColours.ItemIndex(), c.text_item);
    EXPECT_EQ(fDialog.TextColours.TopIndex(), c.text_item);
  }
}

// A control's place on the form.
platform::TRect PlaceOnForm(const platform::TControl& control) {
  platform::TRect place{control.Left(), control.Top(), control.Left() + control.Width(),
                        control.Top() + control.Height()};
  // Adds the offset of every container between the control and the form. The loop stops at the
  // parent that has no parent itself, so the form's own position is left out. A control at left 10
  // in a group at left 100 gives 110.
  for (const platform::TControl* parent = control.Parent(); parent != nullptr && parent->Parent() != nullptr;
       parent = parent->Parent()) {
    place.Left += parent->Left();
    place.Right += parent->Left();
    place.Top += parent->Top();
    place.Bottom += parent->Top();
  }
  return place;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// 24 and one starting at 24 pass.
bool Overlap(const platform::TRect& a, const platform::TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The compute page as the program shows it: each group holds its list at
// a usable size, filled, and the keys stand as a calculator's keypad, row
// by row, none over another or over the groups.
TEST_F(ColumnsDialog, TheComputePageShowsItsGroupsAndAKeypad) {
  fDialog.Pages.SetActivePage(&fDialog.ComputePage);
  fDialog.LayoutPage.TabVisible = false;
  // Positions are measured only after this call has laid out the form; the page has to be chosen
  // and the other tab hidden beforehand so that the layout is made for the compute page.
  platform::FitFormToControls(fDialog);

  struct TGroupCase {
    const platform::TPanel* group;
    const platform::TListBox* list;
    std::u16string title;
  };
  for (const TGroupCase& c : {TGroupCase{&fDialog.StandardGroup, &fDialog.StandardFunctions, u"Standard"},
                              TGroupCase{&fDialog.YourDataGroup, &fDialog.ListBoxCalculatorHeadings, u"Your data"}}) {
    SCOPED_TRACE(Utf16ToUtf8(c.title));
    EXPECT_EQ(c.group->Caption, c.title);
    EXPECT_EQ(c.list->Parent(), c.group);
    const platform::TRect group = PlaceOnForm(*c.group), list = PlaceOnForm(*c.list);
    EXPECT_GE(list.Left, group.Left);
    EXPECT_GE(list.Top, group.Top + 16) << "below the group's title";
    EXPECT_LE(list.Right, group.Right);
    EXPECT_LE(list.Bottom, group.Bottom);
    EXPECT_GE(list.Bottom - list.Top, 100);
    EXPECT_GT(c.list->Items.Count(), 0);
  }
  EXPECT_EQ(Items(fDialog.StandardFunctions),
            (std::vector<std::u16string>{u"pi", u"cumulative", u"square root", u"exponential", u"sine", u"cosine",
                                         u"log", u"squared"}));
  using TControls = std::vector<const platform::TControl*>;
  for (const platform::TControl* control :
       TControls{&fDialog.Relative, &fDialog.Absolute, &fDialog.Cumulative, &fDialog.RowEdit})
    EXPECT_EQ(control->Parent(), &fDialog.YourDataGroup) << Utf16ToUtf8(control->Caption);

  // The expected keypad from top to bottom, each row from left to right. The escapes are the
  // division sign, the multiplication sign and the middle dot.
  const std::vector<std::vector<std::u16string>> rows = {
      {u"(", u")"}, {u"7", u"8", u"9", u"\u00F7"}, {u"4", u"5", u"6", u"\u00D7"}, {u"1", u"2", u"3", u"-"},
      {u"0", u"\u00B7", u"+"}};
  // Both maps sort by position, so reading them back gives the order seen on the form, whatever
  // the order of CalculatorButtons. Keys count as one row only if their tops are exactly equal; a
  // key one pixel off would start a row of its own.
  std::map<int32_t, std::map<int32_t, std::u16string>> shown;  // by top, then by left
  for (const platform::TButton* key : fDialog.CalculatorButtons) {
    const platform::TRect place = PlaceOnForm(*key);
    EXPECT_GE(place.Right - place.Left, 24);
    EXPECT_GE(place.Bottom - place.Top, 24);
    for (const platform::TControl* other : TControls{&fDialog.StandardGroup, &fDialog.YourDataGroup,
                                                     &fDialog.ElComboBoxCalculator, &fDialog.ComputeOKButton,
                                                     &fDialog.ComputeHelpButton})
      EXPECT_FALSE(Overlap(place, PlaceOnForm(*other))) << "key " << Utf16ToUtf8(key->Caption);
    // emplace refuses a key that is already present, so its second value is false when two buttons
    // share the same top and left.
    EXPECT_TRUE(shown[place.Top].emplace(place.Left, key->Caption).second) << "two keys in one place";
  }
  std::vector<std::vector<std::u16string>> read;
  for (const auto& [top, row] : shown) {
    read.emplace_back();
    for (const auto& [left, caption] : row) read.back().push_back(caption);
  }
  EXPECT_EQ(read, rows);
  // The keys of a column stand one above the other.
  EXPECT_EQ(shown.begin()->second.begin()->first, std::prev(shown.end())->second.begin()->first);
}

TEST_F(ColumnsDialog, MovesOneHeadingNeverIntoOrOutOfTheFirstPlace) {
  struct TCase {
    std::vector<int32_t> selected;
    int32_t direction;
    bool moves;
  };
  // The refused moves are the first heading going down, the second going up into first place, the
  // last going down, and two headings selected at once. The last two rows are moves that must
  // succeed.
  const TCase cases[] = {
      {{0}, +1, false}, {{1}, -1, false}, {{5}, +1, false}, {{2, 3}, +1, false}, {{2}, -1, true}, {{1}, +1, true},
  };
  for (const TCase& c : cases) {
    // Each case starts again from the sample order, so the captions checked after the loop show
    // the last case alone: "Word" moved from 1 to 2, with the focus following it.
    fDialog.Headings = SampleHeadings();
    fDialog.ListBoxHeadings.ClearSelection();
    for (const int32_t item : c.selected) fDialog.ListBoxHeadings.SetSelected(item, true);
    fDialog.ListBoxHeadings.SetItemIndex(c.selected.front());
    // Cleared after the selection is made, so that the count below covers the move alone.
    fSent.clear();
    EXPECT_EQ(fDialog.UpDown1ChangingEx(c.direction), c.moves) << c.selected.front() << " " << c.direction;
    EXPECT_EQ(fSent.size(), c.moves ? 1u : 0u);
  }
  EXPECT_EQ(Captions(fDialog.Headings),
            (std::vector<std::u16string>{u"N", u"Freq.", u"Word", u"\"Freq.\"*2", u"%", u"Set"}));
  EXPECT_EQ(fDialog.ListBoxHeadings.ItemIndex(), 2);
  Choose(0);
  EXPECT_FALSE(fDialog.MoveUp.Enabled);
  EXPECT_FALSE(fDialog.MoveLabel.Enabled);
  // With Ctrl the click adds heading 4 to heading 0 instead of replacing it, and a selection of
  // two cannot be moved.
  fDialog.ListBoxHeadings.ClickItem(4, platform::ssCtrl);
  EXPECT_FALSE(fDialog.MoveDown.Enabled);
}

// The two arrows say which way they move, under their label, and do so.
TEST_F(ColumnsDialog, TheUpAndDownButtonsMoveTheChosenHeadingTheirWay) {
  EXPECT_EQ(fDialog.MoveLabel.Caption, u"move");
  EXPECT_EQ(fDialog.MoveUp.Caption, u"up");
  EXPECT_EQ(fDialog.MoveDown.Caption, u"down");
  fDialog.Headings = SampleHeadings();
  // A heading from the middle of the list is needed here, since only there are both arrows
  // enabled.
  Choose(2);
  ASSERT_TRUE(fDialog.MoveUp.Enabled && fDialog.MoveDown.Enabled && fDialog.MoveLabel.Enabled);
  const std::u16string chosen = fDialog.Headings[2].caption;
  fDialog.MoveDown.Click();
  EXPECT_EQ(fDialog.Headings[3].caption, chosen);
  // The heading goes 2 to 3, then back to 2 and on to 1. This works only if the selection follows
  // the heading after every click; otherwise the later clicks would move its neighbour.
  fDialog.MoveUp.Click();
  fDialog.MoveUp.Click();
  EXPECT_EQ(fDialog.Headings[1].caption, chosen);
}

TEST_F(ColumnsDialog, HidingKeepsTheWidthNegativeAndShowingTakesTheWidthBox) {
  Choose(2);
  // Item 1 of the group hides and item 0 shows. A hidden width keeps its size with a minus sign,
  // so 96 becomes -96, and typing 1.5 while hidden stores -144; showing the column again turns
  // that into 144.
  fDialog.VisibilityGroup.SetItemIndex(1);
  fDialog.RadioHideOrShowClick();
  EXPECT_FALSE(fDialog.Headings[2].visible);
  EXPECT_EQ(fDialog.Headings[2].width, -96);
  EXPECT_EQ(fDialog.ListBoxHeadings.Items[2], u"( Freq. )");
  fDialog.WidthEdit.SetText(u"1.5");
  EXPECT_EQ(fDialog.Headings[2].width, -144);
  fDialog.VisibilityGroup.SetItemIndex(0);
  fDialog.RadioHideOrShowClick();
  EXPECT_TRUE(fDialog.Headings[2].visible);
  EXPECT_EQ(fDialog.Headings[2].width, 144);
  EXPECT_EQ(fSent.back()[2].width, 144);
}

TEST_F(ColumnsDialog, InsertAndDeleteKeysOnlySwitchVisibility) {
  Choose(1);
  // 46 is the virtual key code of Delete and 45 that of Insert. Unlike the hide button, the keys
  // leave the width positive, so it stays 144 while the column is hidden.
  uint16_t key = 46;
  fDialog.ListBoxHeadingsKeyDown(key);
  EXPECT_FALSE(fDialog.Headings[1].visible);
  EXPECT_EQ(fDialog.Headings[1].width, 144);
  key = 45;
  fDialog.ListBoxHeadingsKeyDown(key);
  EXPECT_TRUE(fDialog.Headings[1].visible);
  EXPECT_EQ(fSent.size(), 2u);
}

TEST_F(ColumnsDialog, RetypedHeadingIsMarkedEditedAndSent) {
  platform::TApplication application;
  platform::TForm& main_form = application.CreateForm<platform::TForm>();
  main_form.Show();
  struct TCase {
    std::u16string typed;
    bool ok;
    std::u16string caption;
  };
  // Cancel comes first because it must leave "Freq." in place: the handler expects that text in
  // the edit box in both rounds, and the OK round replaces it.
  const TCase cases[] = {{u"Frequency", false, u"Freq."}, {u"Frequency", true, u"Frequency"}};
  for (const TCase& c : cases) {
    // The double click opens a modal dialog and does not return until that closes. This handler
    // therefore does the user's part from inside the modal message loop: it finds the active
    // dialog, types the text and clicks a button.
    main_form.SetMessageHandler(platform::WM_USER, [&c](platform::TMessage&) {
      auto* asked = dynamic_cast<TChangeHeadingDialog*>(platform::Screen().ActiveForm());
      ASSERT_NE(asked, nullptr);
      EXPECT_EQ(asked->HeadingEdit.Text(), u"Freq.");
      asked->HeadingEdit.SetText(c.typed);
      (c.ok ? asked->OKButton : asked->CancelButton).Click();
    });
    // Posted, not sent, and before the double click: the message waits in the queue until the
    // modal dialog's loop picks it up, when the dialog is there to be found.
    platform::PostMessageW(main_form.Handle(), platform::WM_USER, 0, 0);
    Choose(2);
    fSent.clear();
    fDialog.ListBoxHeadingsDblClick();
    EXPECT_EQ(fDialog.Headings[2].caption, c.caption);
    EXPECT_EQ(fDialog.Headings[2].caption_edited, c.ok);
    EXPECT_EQ(fSent.size(), c.ok ? 1u : 0u);
  }
}

TEST_F(ColumnsDialog, UnitsChangeTheShownWidthNotThePixels) {
  Choose(1);
  EXPECT_EQ(fDialog.WidthEdit.Text(), u"1.50");
  fSent.clear();
  fDialog.UnitCentimetres.Click();
  EXPECT_EQ(fDialog.fUnits, TColumnWidthUnits::Centimetres);
  // 144 pixels are 1.5 inches, and 1.5 * 2.54 = 3.81. The change of units is still sent to the
  // owner once, with the pixel width as it was.
  EXPECT_EQ(fDialog.WidthEdit.Text(), u"3.81");
  ASSERT_EQ(fSent.size(), 1u);
  EXPECT_EQ(fSent[0][1].width, 144);
}

TEST_F(ColumnsDialog, EditsReachEverySelectedHeadingExceptFixedAlignments) {
  // Alignment 4 is the fixed kind: the centre button must skip this heading even though it is
  // selected, while the font, colour and threshold edits below still reach it.
  fDialog.Headings[4].alignment = 4;
  Choose(2);
  fDialog.ListBoxHeadings.ClickItem(4, platform::ssCtrl);
  fDialog.AlignCentre.Click();
  EXPECT_EQ(fDialog.Headings[2].alignment, 0);
  EXPECT_EQ(fDialog.Headings[4].alignment, 4);
  fDialog.Bold.Click();
  EXPECT_EQ(fDialog.Headings[2].font_style, 2);
  EXPECT_EQ(fDialog.Headings[4].font_style, 2);
  // Heading 3 lies between the two selected ones and must stay untouched, so an edit may not treat
  // the selection as a range.
  EXPECT_EQ(fDialog.Headings[3].font_style, 0);
  fDialog.BackColours.ClickItem(11);
  EXPECT_EQ(fDialog.Headings[2].back_colour, 0x0000FF);
  EXPECT_EQ(fDialog.Headings[4].back_colour, 0x0000FF);
  fDialog.ThresholdBox.SetText(u"0.01");
  EXPECT_FLOAT_EQ(fDialog.Headings[2].min_shown, 0.01f);
  // Text that does not read as a number leaves the last good threshold, 0.01, in force.
  fDialog.ThresholdBox.SetText(u"abc");
  EXPECT_FLOAT_EQ(fDialog.Headings[4].min_shown, 0.01f);
  // The owner receives the complete array each time, not only the headings that were edited.
  EXPECT_EQ(fSent.back(), fDialog.Headings);
}

TEST_F(ColumnsDialog, CalculatorInsertsTermsAtTheCaret) {
  // Starts from an empty box, so the expected text is just the inserted terms one after another.
  // Function and column terms bring a space at each end, which is why two spaces stand between
  // "sqrt(" and "colC", while the key adds its bare sign.
  fDialog.ElComboBoxCalculator.SetText(u"");
  fDialog.StandardFunctions.SetItemIndex(0);
  fDialog.DDblClick(fDialog.StandardFunctions);
  fDialog.CalculatorButtons[9]->Click();
  fDialog.StandardFunctions.SetItemIndex(2);
  fDialog.DDblClick(fDialog.StandardFunctions);
  fDialog.ListBoxCalculatorHeadings.SetItemIndex(0);
  // The checked option decides how the chosen column is written, here as colC. The row box instead
  // joins the same column with its row number, giving abs("Freq.";3).
  fDialog.Cumulative.SetChecked(true);
  fDialog.DDblClick(fDialog.ListBoxCalculatorHeadings);
  fDialog.RowEdit.SetValue(3);
  fDialog.DDblClick(fDialog.RowEdit);
  EXPECT_EQ(fDialog.ElComboBoxCalculator.Text(),
            u" pi \u00D7 sqrt(  colC(\"Freq.\")  abs(\"Freq.\";3) ");
}

// The handlers no control calls: the decimals change refills the controls
// from the heading; a case button by its tab order sets the case of every
// chosen heading whose case applies; the formula box takes a term dragged
// from the three term sources only.
TEST_F(ColumnsDialog, UnboundHandlersEditLikeTheirControls) {
  Choose(2);  // Freq.
  fDialog.DecimalsEdit.SetValue(3);
  fDialog.DecimalsSpinEditChange();
  EXPECT_EQ(fDialog.Headings[2].decimals, 3);
  EXPECT_EQ(fSent.back()[2].decimals, 3);
  EXPECT_EQ(fDialog.DecimalsEdit.Value(), 3);

  // The rows build on one another: tab order 2 sets style 2, then 4 and -1 match no case button
  // and must leave that 2 alone, and 1 finally sets style 1.
  struct CaseCase {
    int32_t tab_order;
    uint8_t word_case;  // Word's case style afterwards; Freq. keeps 0
  };
  for (const CaseCase c : {CaseCase{2, 2}, CaseCase{4, 2}, CaseCase{-1, 2}, CaseCase{1, 1}}) {
    Choose(1);
    // "Freq." is selected as well, to show that a heading whose case_change is 0 is passed over
    // rather than stopping the edit for "Word".
    fDialog.ListBoxHeadings.ClickItem(2, platform::ssCtrl);
    fDialog.CheckBoxCaseClick(c.tab_order);
    EXPECT_EQ(fDialog.Headings[1].case_style, c.word_case) << "tab order " << c.tab_order;
    EXPECT_EQ(fDialog.Headings[2].case_style, 0) << "tab order " << c.tab_order;
  }

  fDialog.ElComboBoxCalculator.SetText(u"");
  fDialog.StandardFunctions.SetItemIndex(2);
  EXPECT_TRUE(fDialog.CalculatorDragOver(fDialog.StandardFunctions));
  EXPECT_FALSE(fDialog.CalculatorDragOver(fDialog.DecimalsEdit));
  // A drop has to check its source itself, even though the drag was already refused above; nothing
  // may be inserted from the decimals box.
  fDialog.CalculatorDragDrop(fDialog.DecimalsEdit);
  EXPECT_EQ(fDialog.ElComboBoxCalculator.Text(), u"");
  fDialog.CalculatorDragDrop(fDialog.StandardFunctions);
  EXPECT_EQ(fDialog.ElComboBoxCalculator.Text(), u" sqrt( ");
}

TEST_F(ColumnsDialog, AcceptingAFormula) {
  // The questions field counts every message shown, errors included, and created holds the formula
  // the grid should receive, or nothing when the formula must be refused.
  struct TCase {
    const char* what;
    std::u16string typed;
    platform::TModalResult answer;
    std::size_t questions;
    std::optional<std::u16string> created;
  };
  // Brackets are offered where a multiplication follows an addition, and the opening one goes
  // directly after the plus, so the space ends up inside: "1 +( 2 * 3)". The final row has as many
  // opening as closing brackets, so comparing counts would not catch it; their order matters too.
  const TCase cases[] = {
      {"brackets taken", u"1 + 2 * 3", mrYes, 1, u"1 +( 2 * 3)"},
      {"brackets declined", u"1 + 2 * 3", mrNo, 1, u"1 + 2 * 3"},
      {"nothing to bracket", u"2 * 3 + 1", mrYes, 0, u"2 * 3 + 1"},
      {"brackets that would not read are not offered", u"1 + pi * 3", mrYes, 0, u"1 + pi * 3"},
      {"unbalanced", u"(1 + 2", mrYes, 1, std::nullopt},
      {"closed before opened", u")1 + 2(", mrYes, 1, std::nullopt},
  };
  for (const TCase& c : cases) {
    fGrid.calls.clear();
    const TScriptedAnswers answers(c.answer);
    // Shown again for every case, because an accepted formula closes the dialog.
    fDialog.Show();
    fDialog.ElComboBoxCalculator.SetText(c.typed);
    fDialog.ButtonComputeOKClick();
    EXPECT_EQ(answers.Requests().size(), c.questions) << c.what;
    // A refused formula must leave the dialog open and the grid uncalled, so the user can correct
    // the text; its single message is the bracket error.
    if (!c.created) {
      EXPECT_TRUE(fGrid.calls.empty()) << c.what;
      EXPECT_TRUE(fDialog.Visible) << c.what;
      ASSERT_FALSE(answers.Requests().empty());
      EXPECT_EQ(answers.Requests()[0].resource_id, "_QMUnMatchedBracketInX") << c.what;
      continue;
    }
    ASSERT_EQ(fGrid.calls.size(), 1u) << c.what;
    EXPECT_EQ(fGrid.calls[0].type, TNewColumnType::Computed);
    EXPECT_EQ(fGrid.calls[0].formula, *c.created) << c.what;
    EXPECT_FALSE(fDialog.Visible) << c.what;
  }
}

TEST_F(ColumnsDialog, DeletingAComputedColumnKeepsTheOtherColumnsInOrder) {
  Choose(3);
  {
    // The braces end each scripted answer before the next begins. Answering No must leave all six
    // headings in place.
    const TScriptedAnswers answers(mrNo);
    fDialog.SpeedButtonDeleteComputedClick();
  }
  EXPECT_EQ(fDialog.Headings.size(), 6u);
  {
    const TScriptedAnswers answers(mrYes);
    fDialog.SpeedButtonDeleteComputedClick();
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].text, u"Delete \"Freq.\"*2?");
  }
  // The columns after the deleted one move up by one place. The dialog's headings, the layout sent
  // to the owner and the visible list must all agree on this.
  const std::vector<std::u16string> kept = {u"N", u"Word", u"Freq.", u"%", u"Set"};
  EXPECT_EQ(Captions(fDialog.Headings), kept);
  EXPECT_EQ(Captions(fSent.back()), kept);
  EXPECT_EQ(Items(fDialog.ListBoxHeadings), kept);
  // The formula waits in the formula box for re-use.
  EXPECT_EQ(fDialog.ElComboBoxCalculator.Text(), u"\"Freq.\"*2");
  EXPECT_EQ(fDialog.ElComboBoxCalculator.Items.IndexOf(u"\"Freq.\"*2"), 0);
  EXPECT_EQ(fDialog.Pages.ActivePage(), &fDialog.ComputePage);
}

TEST_F(ColumnsDialog, SetColumnsAreDeletedThroughTheGrid) {
  // Fills the list of deletable columns from the headings; it has to be called again below, after
  // a second set column is added.
  fDialog.CheckAddDeleteSetColDisplay();
  EXPECT_EQ(Items(fDialog.ListBoxColsToDelete), (std::vector<std::u16string>{u"Set"}));
  EXPECT_TRUE(fDialog.DeleteSetColumn.Enabled);
  const TScriptedAnswers answers(mrYes);
  fDialog.DeleteSetColumn.Click();
  ASSERT_EQ(fGrid.calls.size(), 1u);
  EXPECT_EQ(fGrid.calls[0].keeping, TDeleteOrKeep::Deleting);
  // The grid is told the data column, 6, and not the heading's index, 5.
  EXPECT_EQ(fGrid.calls[0].column, 6);

  // Two set columns and none chosen: nothing is deleted.
  grid_head_type32 second = fDialog.Headings[5];
  second.caption = u"Set 2";
  fDialog.Headings.push_back(second);
  fDialog.CheckAddDeleteSetColDisplay();
  // Clears the choice after the refill, so the click meets two candidates and no selection, which
  // must end in a message instead of a guess.
  fDialog.ListBoxColsToDelete.SetItemIndex(-1);
  fGrid.calls.clear();
  fDialog.DeleteSetColumn.Click();
  EXPECT_TRUE(fGrid.calls.empty());
  EXPECT_EQ(answers.Requests().back().resource_id, "_QMNoColumnSelected");
}

// Points the global user folder at a temporary one, so that saving and deleting layouts never
// touches real files. The process id in its name keeps test programs running at the same time
// apart.
class CustomisedLayout : public ColumnsDialog {
protected:
  CustomisedLayout()
      : fFolder(fs::temp_directory_path() / ("columns_test_" + std::to_string(::getpid()))),
        fOldFolder(platform::Global_user_ReadWrite_folder) {
    fs::create_directories(fFolder);
    platform::Global_user_ReadWrite_folder = fFolder.string();
    // Saving is left to the owner of the dialog. This handler does that job by building a header
    // list from the dialog's current headings and writing it as the customised layout.
    fDialog.OnSaveCustomisedHeadings = [this](TColumnsDialogGrid&) {
      datamodel::TGridHeaderList list(list_type::KeyWords);
      for (const grid_head_type32& h : fDialog.Headings) list.AddOne(h);
      return list.SaveAsCustomised(list_type::KeyWords);
    };
  }
  ~CustomisedLayout() override {
    // The global outlives the test, so the old folder is put back before the temporary one is
    // removed; otherwise later tests would use a folder that no longer exists.
    platform::Global_user_ReadWrite_folder = fOldFolder;
    fs::remove_all(fFolder);
  }
  fs::path fFolder;
  std::string fOldFolder;
};

TEST_F(CustomisedLayout, SavedThenDeletedOnRestore) {
  // Asked for only now that the fixture has redirected the folder, so the name refers to the
  // temporary one.
  const std::string file = datamodel::TGridHeaderList::CustomisedFileName(list_type::KeyWords);
  Choose(2);
  fDialog.Bold.Click();
  {
    const TScriptedAnswers answers(mrYes);
    fDialog.ButtonSaveClick();
    // Saving shows two messages, and the second one confirms that the file was written.
    ASSERT_EQ(answers.Requests().size(), 2u);
    EXPECT_EQ(answers.Requests()[1].resource_id, "_QMXSavedOK");
  }
  ASSERT_TRUE(fs::exists(file));
  // Six headings are saved, so the file must hold more than six heading images.
  EXPECT_GT(fs::file_size(file), 6 * datamodel::kHeadingImageSize);
  {
    // The answer decides only about the file. After No it stays on disk, yet the headings still
    // return to those the dialog was opened with.
    const TScriptedAnswers answers(mrNo);
    fDialog.ButtonRestorePreviousClick();
  }
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(fDialog.Headings, SampleHeadings());
  // Makes the layout differ again, so the second restore has something to undo. This time Yes
  // deletes the file too, and the restored headings are sent to the owner.
  fDialog.Bold.Click();
  {
    const TScriptedAnswers answers(mrYes);
    fDialog.ButtonRestorePreviousClick();
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(fDialog.Headings, SampleHeadings());
  EXPECT_EQ(fSent.back(), SampleHeadings());
  EXPECT_EQ(fDialog.ListBoxHeadings.ItemIndex(), 2);
}

}  // namespace
}  // namespace qm::views
