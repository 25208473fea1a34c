// The columns dialog's computed and set columns: building a formula with
// the calculator, accepting it, deleting or re-editing a computed column,
// and adding or deleting set columns through the grid.
#include "views/columns_dialog.h"

#include "datamodel/formula_handler.h"
#include "platform/rt/format.h"
#include "platform/rt/resources.h"
#include "views/dialog_questions.h"
#include "views/formula_brackets.h"
#include "views/formula_check.h"
#include "views/help_request.h"

namespace qm::views {

namespace {

using datamodel::maths_functions;

// Both constants are positions in maths_functions, the table whose order DDblClick also takes for
// the "Standard" list. Reordering that table would make the column and row terms use the wrong
// names.
constexpr std::size_t kColumnValue = 8;
constexpr std::size_t kRowValue = 9;

// The blanks keep a term apart from what already stands beside it in the formula box.
std::u16string Spaced(const std::u16string& term) { return u" " + term + u" "; }

// An argument list opened with the text in double quotes: ("text"
std::u16string OpeningQuotedArgument(const std::u16string& text) { return u"(\"" + text + u"\""; }

}  // namespace

// A computed column's caption is also its formula, so the text is put in the calculator box before
// the heading goes and can be accepted again from there. The compute page opens even when nothing
// was deleted.
void TFormColumns::SpeedButtonDeleteComputedClick() {
  const int32_t index = ListBoxHeadings.ItemIndex();
  if (ValidHeading(index) && AskDeleteComputedColumn(Headings[index].caption)) {
    // This has to be a copy, because the erase below destroys or overwrites the caption it comes
    // from.
    const std::u16string formula = Headings[index].caption;
    if (ElComboBoxCalculator.Items.IndexOf(formula) < 0) ElComboBoxCalculator.Items.Add(formula);
    ElComboBoxCalculator.SetText(formula);
    // The other columns keep their order.
    Headings.erase(Headings.begin() + index);
    // The erase moves each later heading down by one, so items listed under the old indexes are
    // dropped before the refill.
    ListBoxHeadings.Items.Clear();
    FillHeadingLists();
    NotifyHeadingsChanged();
  }
  Pages.SetActivePage(&ComputePage);
  RefreshViews();
}

// Only the caption is copied to the calculator; the heading stays in the set. ButtonComputeOKClick
// later asks the grid for a column from the edited text.
void TFormColumns::SpeedButtonEditComputedClick() {
  const int32_t index = ListBoxHeadings.ItemIndex();
  if (!ValidHeading(index)) return;
  ElComboBoxCalculator.SetText(Headings[index].caption);
  Pages.SetActivePage(&ComputePage);
}

// Key captions go in without Spaced, so digits pressed one after another are not parted by blanks:
// 1 and then 2 can make 12.
void TFormColumns::CalculatorClick(const platform::TButton& Sender) { InsertCalculatorTerm(Sender.Caption); }

// Controls are compared by address. These are the three senders DDblClick has a branch for, so the
// two must be extended together.
bool TFormColumns::CalculatorDragOver(const platform::TControl& source) const {
  return &source == &StandardFunctions || &source == &ListBoxCalculatorHeadings || &source == &RowEdit;
}

void TFormColumns::CalculatorDragDrop(const platform::TControl& source) {
  if (CalculatorDragOver(source)) DDblClick(source);
}

// A "Standard" item needs only its own selection. A column or row term also needs a column chosen
// in ListBoxCalculatorHeadings, even when the click was in the row box; without one nothing is
// inserted.
void TFormColumns::DDblClick(const platform::TControl& Sender) {
  if (&Sender == &StandardFunctions) {
    const int32_t i = StandardFunctions.ItemIndex();
    if (i < 0) return;
    const std::u16string name(maths_functions.at(static_cast<std::size_t>(i)));
    // Entry 0 takes no argument and goes in bare. The others get an opening bracket that the user
    // closes, which is why ButtonComputeOKClick checks the balance first.
    InsertCalculatorTerm(Spaced(i == 0 ? name : name + u"("));
    return;
  }
  const int32_t column = ListBoxCalculatorHeadings.ItemIndex();
  if (column < 0) return;
  const std::u16string& caption = ListBoxCalculatorHeadings.Items[column];
  if (&Sender == &ListBoxCalculatorHeadings) {
    // For a column captioned Freq. the term is the function name followed by ("Freq."), with a C
    // between name and bracket when Cumulative is ticked.
    const std::u16string name = std::u16string(maths_functions[kColumnValue]) + (Cumulative.Checked() ? u"C" : u"");
    InsertCalculatorTerm(Spaced(name + OpeningQuotedArgument(caption) + u")"));
  } else if (&Sender == &RowEdit) {
    // The row number follows the caption after a semicolon: row 3 of Freq. gives ("Freq.";3) after
    // the function name.
    InsertCalculatorTerm(Spaced(std::u16string(maths_functions[kRowValue]) + OpeningQuotedArgument(caption) + u";" +
                                platform::IntToDecStr(RowEdit.Value()) + u")"));
  }
}

// The checks run from cheap to final: unbalanced brackets stop at once, then clearer brackets may
// be offered, then the grid tries the formula. The box is read again for the last step because an
// accepted offer has replaced the typed text.
void TFormColumns::ButtonComputeOKClick() {
  const std::u16string typed = ElComboBoxCalculator.Text();
  if (!BracketsBalance(typed)) {
    UnMatchedBracketInX(typed);
    return;
  }
  // Brackets are offered only where they keep a formula the list can read.
  const std::u16string bracketed = WithPrecedenceBrackets(typed);
  // The order of the tests matters: the user is asked only when the bracketed text differs and
  // still reads as a formula. Declining keeps the typed text, which goes on to the grid.
  if (bracketed != typed && FormulaReads(Headings, fList_type, bracketed) && InsertBrackets(bracketed))
    ElComboBoxCalculator.SetText(bracketed);
  // A formula the list cannot use stays in the box to be mended.
  if (Grid == nullptr ||
      Grid->HandleComputeNewColumn(TNewColumnType::Computed, TDeleteOrKeep::Keeping, -1, ElComboBoxCalculator.Text()))
    Close();
}

void TFormColumns::ButtonHelpComputeClick() { PostHelpRequest(kComputeHelpContext); }

// The list and fSetColumnHeadings are filled side by side, so item n of one belongs to entry n of
// the other. With set columns at headings 2 and 5 the vector holds 2 and 5, and item 1 means
// heading 5. A change in the order of Headings makes these indexes stale until this runs again.
void TFormColumns::CheckAddDeleteSetColDisplay() {
  SelectHeadingOfGridColumn();
  ListBoxColsToDelete.Items.Clear();
  fSetColumnHeadings.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(Headings.size()); ++i) {
    if (!Headings[i].is_extra || !Headings[i].is_set_column) continue;
    ListBoxColsToDelete.Items.Add(Headings[i].caption);
    fSetColumnHeadings.push_back(i);
  }
  // Without set columns the list is hidden, while the delete button stays in view but disabled.
  DeleteSetColumn.Enabled = ListBoxColsToDelete.Visible = !fSetColumnHeadings.empty();
  if (DeleteSetColumn.Enabled) {
    ListBoxColsToDeleteClick();
  } else {
    DeleteSetColumn.Caption = platform::ResourceText("_QMDelete");
  }
}

void TFormColumns::GvOfficePageAddSetColumnShow() { CheckAddDeleteSetColDisplay(); }

// The button's caption names the column it would delete. With no item selected the caption stays
// as it was.
void TFormColumns::ListBoxColsToDeleteClick() {
  const int32_t item = ListBoxColsToDelete.ItemIndex();
  if (item < 0 || item >= static_cast<int32_t>(fSetColumnHeadings.size())) return;
  DeleteSetColumn.Caption = platform::FormatResource("_QMDeleteXQ", {Headings[fSetColumnHeadings[item]].caption});
}

// Adding closes the dialog whatever the grid answers. Deleting needs a column and the user's
// consent first, and leaves the dialog open if either is lacking.
void TFormColumns::GvGlowButtonHandleSetColClick(const platform::TButton& Sender) {
  if (Grid == nullptr) return;
  if (&Sender == &AddSetColumn) {
    Grid->HandleComputeNewColumn(TNewColumnType::SetColumn, TDeleteOrKeep::Keeping, -1, {});
    Close();
    return;
  }
  // A single set column needs no selection, as there is nothing to choose between.
  const int32_t item = fSetColumnHeadings.size() == 1 ? 0 : ListBoxColsToDelete.ItemIndex();
  if (item < 0 || item >= static_cast<int32_t>(fSetColumnHeadings.size())) {
    NoColumnSelected();
    return;
  }
  const datamodel::grid_head_type32& heading = Headings[fSetColumnHeadings[item]];
  if (!OKtoDelete(heading.caption)) return;
  // The grid is given the data column, not the position in Headings, because UpDown1ChangingEx can
  // move a heading away from its original place.
  Grid->HandleComputeNewColumn(TNewColumnType::SetColumn, TDeleteOrKeep::Deleting, heading.data_column, {});
  Close();
}

}  // namespace qm::views
