// The columns dialog: its controls, its filling from the headings and the
// sending of the edited set.
#include "views/columns_dialog.h"

#include <array>
#include <utility>

#include "datamodel/formula_handler.h"
#include "platform/rt/format.h"
#include "platform/rt/resources.h"
#include "platform/services/message_numbers.h"
#include "views/help_request.h"
#include "views/placed_control.h"
#include "views/shown_numbers.h"
#include "views/text_typeface_form.h"

namespace qm::views {

namespace {

using datamodel::grid_head_type32;
using platform::TButton;
using platform::TCheckBox;
using platform::TControl;
using platform::TLabel;
using platform::TListBox;
using platform::TPanel;
using platform::TRadioButton;

// Lets the user edit a copy of the grid's headings and sends the edited set back through a
// callback. The constructor builds the controls and attaches their handlers; AssignDetails then
// supplies the grid, the headings and the unit, and FormShow fills the lists from them.
// ListBoxHeadingsAdjustToSelected loads the focused heading into the controls, with ColumnsBusy
// set so that this loading is not taken for an edit. In the other direction EditSelected changes
// the selected headings, refills the lists, notifies the owner and repaints the grid.
struct TNamedColour {
  const char16_t* name;
  uint32_t colour;
};

// The colours the two colour lists offer, the window's own two first.
constexpr std::array<TNamedColour, 18> kColours = {{
    {u"window", platform::clWindow},     {u"window text", platform::clWindowText},
    {u"black", 0x000000},  {u"maroon", 0x000080},  {u"green", 0x008000},   {u"olive", 0x008080},
    {u"navy", 0x800000},   {u"purple", 0x800080},  {u"teal", 0x808000},    {u"grey", 0x808080},
    {u"silver", 0xC0C0C0}, {u"red", 0x0000FF},     {u"lime", 0x00FF00},    {u"yellow", 0x00FFFF},
    {u"blue", 0xFF0000},   {u"fuchsia", 0xFF00FF}, {u"aqua", 0xFFFF00},    {u"white", 0xFFFFFF},
}};

// The keypad row by row: the brackets above the digits, each operator at
// the end of its row.
constexpr std::array<std::array<const char16_t*, 4>, 5> kKeypadRows = {{
    {u"(", u")", nullptr, nullptr},
    {u"7", u"8", u"9", u"\u00F7"},
    {u"4", u"5", u"6", u"\u00D7"},
    {u"1", u"2", u"3", u"-"},
    {u"0", u"\u00B7", u"+", nullptr},
}};
constexpr int32_t kKeySize = 36;
constexpr int32_t kKeyGap = 4;

platform::TTabSheet& PlacedPage(platform::TPageControl& pages, std::u16string caption) {
  platform::TTabSheet& page = pages.Create<platform::TTabSheet>();
  page.SetPageControl(&pages);
  page.Caption = std::move(caption);
  return page;
}

// An item's position is its position in kColours, which ColourOfItem and SelectColourInList rely
// on, so the list must keep this order.
void FillColourList(TListBox& list) {
  for (const TNamedColour& c : kColours) list.Items.Add(c.name);
}

// The threshold box's offers: -999999.0, 0.0, then 0.1 down to 1e-13.
void FillThresholds(platform::TComboBox& box) {
  box.Items.Add(WithUserDecimal(u"-999999.0"));
  std::u16string zeros;
  box.Items.Add(WithUserDecimal(u"0.0"));
  // The zeros grow after each offer is added, so the first pass gives 0.1, the second 0.01, and
  // the thirteenth has twelve zeros before the 1.
  for (int k = 0; k <= 12; ++k, zeros += u'0') box.Items.Add(WithUserDecimal(u"0." + zeros + u"1"));
}

}  // namespace

// Points to the dialog constructed last, and is null before the first one and after that one is
// destroyed.
TFormColumns* FormColumns = nullptr;

// Members are initialised in the order the class declares them, whatever the order here. Each page
// or panel must therefore be declared ahead of the controls placed on it, and Pages ahead of them
// all.
TFormColumns::TFormColumns()
    : Pages(Named<platform::TPageControl>(*this, "Pages")),
      LayoutPage(PlacedPage(Pages, u"Layout")),
      ComputePage(PlacedPage(Pages, u"Add computed data")),
      SetColumnPage(PlacedPage(Pages, u"Extra Set column")),
      ListBoxHeadings(Named<TListBox>(LayoutPage, "ListBoxHeadings")),
      MoveLabel(Named<TLabel>(LayoutPage, "MoveLabel", u"move")),
      MoveUp(Named<TButton>(LayoutPage, "MoveUp", u"up")),
      MoveDown(Named<TButton>(LayoutPage, "MoveDown", u"down")),
      DeleteComputed(Named<TButton>(LayoutPage, "DeleteComputed", u"Del")),
      EditComputed(Named<TButton>(LayoutPage, "EditComputed", u"Edit")),
      AlignmentBar(Named<TPanel>(LayoutPage, "AlignmentBar", u"Alignment")),
      AlignLeft(Named<TRadioButton>(AlignmentBar, "AlignLeft", u"left")),
      AlignCentre(Named<TRadioButton>(AlignmentBar, "AlignCentre", u"centre")),
      AlignRight(Named<TRadioButton>(AlignmentBar, "AlignRight", u"right")),
      AlignDecimal(Named<TRadioButton>(AlignmentBar, "AlignDecimal", u"decimal")),
      TypefaceGroup(Named<TPanel>(LayoutPage, "TypefaceGroup", u"Typeface")),
      Bold(Named<TCheckBox>(TypefaceGroup, "Bold", u"Bold")),
      Italics(Named<TCheckBox>(TypefaceGroup, "Italics", u"Italics")),
      Underlined(Named<TCheckBox>(TypefaceGroup, "Underlined", u"Underlined")),
      Strikeout(Named<TCheckBox>(TypefaceGroup, "Strikeout", u"Strikeout")),
      WidthGroup(Named<TPanel>(LayoutPage, "WidthGroup", u"Screen Width")),
      UnitInches(Named<TRadioButton>(WidthGroup, "UnitInches", u"inches")),
      UnitCentimetres(Named<TRadioButton>(WidthGroup, "UnitCentimetres", u"centimetres")),
      WidthEdit(Named<platform::TEdit>(WidthGroup, "WidthEdit")),
      DecimalsGroup(Named<TPanel>(LayoutPage, "DecimalsGroup", u"Decimals")),
      DecimalsEdit(Named<platform::TSpinEdit>(DecimalsGroup, "DecimalsEdit", u"places")),
      ThresholdBox(Named<platform::TComboBox>(DecimalsGroup, "ThresholdBox")),
      TextColours(Named<TListBox>(LayoutPage, "TextColours")),
      BackColours(Named<TListBox>(LayoutPage, "BackColours")),
      CaseGroup(Named<platform::TRadioGroup>(LayoutPage, "CaseGroup", u"Case")),
      VisibilityGroup(Named<platform::TRadioGroup>(LayoutPage, "VisibilityGroup", u"Visibility")),
      RestoreButton(Named<TButton>(LayoutPage, "RestoreButton", u"Restore")),
      HelpButton(Named<TButton>(LayoutPage, "HelpButton", u"Help")),
      SaveButton(Named<TButton>(LayoutPage, "SaveButton", u"Save")),
      OKButton(Named<TButton>(LayoutPage, "OKButton", u"OK")),
      ElComboBoxCalculator(Named<platform::TComboBox>(ComputePage, "ElComboBoxCalculator")),
      Keypad(Named<TPanel>(ComputePage, "Keypad")),
      StandardGroup(Named<TPanel>(ComputePage, "StandardGroup", u"Standard")),
      StandardFunctions(Named<TListBox>(StandardGroup, "StandardFunctions")),
      YourDataGroup(Named<TPanel>(ComputePage, "YourDataGroup", u"Your data")),
      Relative(Named<TRadioButton>(YourDataGroup, "Relative", u"Relative")),
      Absolute(Named<TRadioButton>(YourDataGroup, "Absolute", u"Absolute")),
      ListBoxCalculatorHeadings(Named<TListBox>(YourDataGroup, "ListBoxCalculatorHeadings")),
      Cumulative(Named<TCheckBox>(YourDataGroup, "Cumulative", u"cumulative")),
      RowEdit(Named<platform::TSpinEdit>(YourDataGroup, "RowEdit", u"Row")),
      ComputeOKButton(Named<TButton>(ComputePage, "ComputeOKButton", u"OK")),
      ComputeHelpButton(Named<TButton>(ComputePage, "ComputeHelpButton", u"&Help")),
      AddSetColumn(Named<TButton>(SetColumnPage, "AddSetColumn", u"Add")),
      DeleteSetColumn(Named<TButton>(SetColumnPage, "DeleteSetColumn", u"Delete")),
      ListBoxColsToDelete(Named<TListBox>(SetColumnPage, "ListBoxColsToDelete")) {
  Caption = u"Columns: Layout & Format";
  // Starting values are set before these controls get their handlers further down, so setting them
  // can't run the dialog's editing code while it is still being built.
  Relative.SetChecked(true);
  ListBoxHeadings.SetMultiSelect(true);
  ListBoxHeadings.Hint = u"double-click to edit the headings";
  DeleteComputed.Hint = u"delete computed column";
  EditComputed.Hint = u"re-edit computed column";
  DecimalsEdit.SetMaxValue(255);
  DecimalsEdit.SetValue(2);
  DecimalsEdit.Hint = u"e.g 2 = 0.01, 3=0.001";
  ThresholdBox.Hint = u"threshold for visibility";
  FillThresholds(ThresholdBox);
  FillColourList(TextColours);
  FillColourList(BackColours);
  for (const char16_t* item : {u"UPPER", u"Title", u"lower", u"source"}) CaseGroup.Items.Add(item);
  for (const char16_t* item : {u"Show", u"Hide"}) VisibilityGroup.Items.Add(item);
  for (std::size_t row = 0; row < kKeypadRows.size(); ++row) {
    for (std::size_t column = 0; column < kKeypadRows[row].size(); ++column) {
      const char16_t* key = kKeypadRows[row][column];
      // A null cell leaves a gap in the row but still takes up its column, so the keys after it
      // would keep their places.
      if (key == nullptr) continue;
      TButton& button = Placed<TButton>(Keypad, key);
      // Keys sit on a grid of 40 pixels, the key size plus the gap. The 9, in row 1 and column 2,
      // lands at left 84 and top 44.
      button.SetBounds(kKeyGap + static_cast<int32_t>(column) * (kKeySize + kKeyGap),
                       kKeyGap + static_cast<int32_t>(row) * (kKeySize + kKeyGap), kKeySize, kKeySize);
      // The capture refers to the key placed on the keypad, so each handler passes its own button
      // to CalculatorClick.
      button.OnClick = [this, &button] { CalculatorClick(button); };
      CalculatorButtons.push_back(&button);
    }
  }
  for (const char16_t* item : {u"pi", u"cumulative", u"square root", u"exponential", u"sine", u"cosine", u"log",
                               u"squared"}) {
    StandardFunctions.Items.Add(item);
  }
  StandardFunctions.Hint = ListBoxCalculatorHeadings.Hint = u"drag";
  // The set-column page is not offered in this version of the program.
  SetColumnPage.TabVisible = false;
  Pages.SetActivePage(&LayoutPage);

  ListBoxHeadings.OnClick = [this] { ListBoxHeadingsAdjustToSelected(); };
  ListBoxHeadings.OnKeyDown = [this](uint16_t& key, platform::TShiftState) { ListBoxHeadingsKeyDown(key); };
  ListBoxHeadings.OnDblClick = [this] { ListBoxHeadingsDblClick(); };
  // The argument is the direction in the list: -1 towards the top, +1 towards the end.
  MoveUp.OnClick = [this] { UpDown1ChangingEx(-1); };
  MoveDown.OnClick = [this] { UpDown1ChangingEx(+1); };
  DeleteComputed.OnClick = [this] { SpeedButtonDeleteComputedClick(); };
  EditComputed.OnClick = [this] { SpeedButtonEditComputedClick(); };
  for (TRadioButton* button : {&AlignLeft, &AlignCentre, &AlignRight, &AlignDecimal}) {
    // The pointer is captured by value because the loop variable is gone by the time the button is
    // clicked.
    button->OnClick = [this, button] { AlignmentClick(*button); };
  }
  for (TCheckBox* box : {&Bold, &Italics, &Underlined, &Strikeout}) {
    box->OnClick = [this, box] { TypefaceRadioClick(*box); };
  }
  // Both buttons share one handler, which is not told which of them was clicked.
  UnitInches.OnClick = UnitCentimetres.OnClick = [this] { RadioButtonUnitsClick(); };
  WidthEdit.OnChange = [this] { ElFloatSpinEditWidthAlter(); };
  DecimalsEdit.OnChange = [this] { ElSpinEditDecimalsChange(); };
  ThresholdBox.OnChange = [this] { MinFreqComboChange(); };
  TextColours.OnClick = [this] { ColourListBoxClick(TextColours); };
  BackColours.OnClick = [this] { ColourListBoxClick(BackColours); };
  CaseGroup.OnClick = [this] { RadioGroupCaseClick(); };
  VisibilityGroup.OnClick = [this] { RadioHideOrShowClick(); };
  StandardFunctions.OnDblClick = [this] { DDblClick(StandardFunctions); };
  ListBoxCalculatorHeadings.OnDblClick = [this] { DDblClick(ListBoxCalculatorHeadings); };
  RowEdit.OnDblClick = [this] { DDblClick(RowEdit); };
  ElComboBoxCalculator.OnEnter = [this] { CalculatorEnter(); };
  ElComboBoxCalculator.OnExit = [this] { CalculatorExit(); };
  RestoreButton.OnClick = [this] { ButtonRestorePreviousClick(); };
  HelpButton.OnClick = [this] { ButtonHelpClick(); };
  SaveButton.OnClick = [this] { ButtonSaveClick(); };
  OKButton.OnClick = [this] { ButtonOKClick(); };
  ComputeOKButton.OnClick = [this] { ButtonComputeOKClick(); };
  ComputeHelpButton.OnClick = [this] { ButtonHelpComputeClick(); };
  AddSetColumn.OnClick = [this] { GvGlowButtonHandleSetColClick(AddSetColumn); };
  DeleteSetColumn.OnClick = [this] { GvGlowButtonHandleSetColClick(DeleteSetColumn); };
  ListBoxColsToDelete.OnClick = [this] { ListBoxColsToDeleteClick(); };
  OnShow = [this] { FormShow(); };
  TakeTextSettingsTypeface(*this);
  FormColumns = this;
}

TFormColumns::~TFormColumns() {
  // The pointer is cleared only while it still names this dialog, so destroying an older dialog
  // does not wipe out the entry of a newer one.
  if (FormColumns == this) FormColumns = nullptr;
}

void TFormColumns::AssignDetails(TColumnsDialogGrid& Paizinho, TQMGvStringBooleanFunctionEvent AONSaveCustomisedHeadings,
                                 TQMGvStringGridGridHeadersChangedEvent AOnGridHeadersChanged,
                                 const datamodel::TGrid_header_array& AHeadings, TColumnWidthUnits AUnits,
                                 platform::list_type aListType) {
  OnSaveCustomisedHeadings = std::move(AONSaveCustomisedHeadings);
  OnGridHeadersChanged = std::move(AOnGridHeadersChanged);
  fList_type = aListType;
  // Only the address is kept, so the grid must outlive the dialog's use of it. The other methods
  // test Grid for null because they can run before this call.
  Grid = &Paizinho;
  Headings = AHeadings;
  // Headings is the copy that the edits change, while this second one keeps the set as it was
  // handed over.
  PreviousHeadings = AHeadings;
  // The unit is stored first, so that checking its button converts nothing.
  fUnits = AUnits;
  (AUnits == TColumnWidthUnits::Inches ? UnitInches : UnitCentimetres).SetChecked(true);
}

void TFormColumns::FormShow() {
  PlaceBesideMainForm();
  // The window's own colours are the starting choice, and they stay selected if no heading is
  // focused to replace them below.
  SelectColourInList(BackColours, static_cast<datamodel::TColor>(platform::clWindow));
  SelectColourInList(TextColours, static_cast<datamodel::TColor>(platform::clWindowText));
  // The order matters: the grid's column is checked against the number of items in the list, so
  // the list must be filled first, and the controls are loaded last from the heading that ends up
  // focused.
  FillHeadingLists();
  SelectHeadingOfGridColumn();
  ListBoxHeadingsAdjustToSelected();
}

void TFormColumns::SelectHeadingOfGridColumn() {
  if (Grid == nullptr) return;
  // The grid's column number is used directly as the heading's position. When it is out of range,
  // the selection is left as it was.
  const int32_t column = Grid->ColEx();
  if (column < 0 || column >= ListBoxHeadings.Items.Count()) return;
  ListBoxHeadings.ClearSelection();
  // In a multi-select list the focused item and the selected items are separate.
  // ListBoxHeadingsAdjustToSelected reads the first and EditSelected the second, so both are set.
  ListBoxHeadings.SetItemIndex(column);
  ListBoxHeadings.SetSelected(column, true);
}

void TFormColumns::FillHeadingLists() {
  // The choice survives a refill that keeps the number of headings.
  const int32_t focused = ListBoxHeadings.ItemIndex();
  std::vector<bool> selected;
  for (int32_t i = 0; i < ListBoxHeadings.Items.Count(); ++i) selected.push_back(ListBoxHeadings.Selected(i));
  ListBoxHeadings.Items.Clear();
  ListBoxCalculatorHeadings.Items.Clear();
  for (const grid_head_type32& heading : Headings) {
    // A hidden heading keeps its place in the list, so positions in ListBoxHeadings and in
    // Headings stay the same.
    ListBoxHeadings.Items.Add(heading.visible ? heading.caption : u"( " + heading.caption + u" )");
    // Non-numeric headings are left out of the calculator's list, so a position there is not a
    // position in Headings.
    if (!heading.is_numeric) continue;
    const bool computed = heading.is_extra && !heading.is_set_column;
    // A computed column is offered by its number, so one with data_column 7 reads "#7"; a set
    // column or an ordinary one goes by its caption.
    ListBoxCalculatorHeadings.Items.Add(computed ? u"#" + platform::IntToDecStr(heading.data_column)
                                                 : heading.caption);
  }
  // The choice is put back by position, not by caption, so it is dropped when the number of
  // headings differs, as on the first fill of an empty list.
  if (selected.size() != Headings.size()) return;
  ListBoxHeadings.SetItemIndex(focused);
  for (std::size_t i = 0; i < selected.size(); ++i)
    ListBoxHeadings.SetSelected(static_cast<int32_t>(i), selected[i]);
}

void TFormColumns::ListBoxHeadingsAdjustToSelected() {
  // Setting the controls below can fire their change handlers. While this flag is up, EditSelected
  // and NotifyHeadingsChanged return at once, so showing a heading does not write to the selected
  // ones. The flag is lowered at the very end, so an early return added in between would leave
  // editing blocked.
  ColumnsBusy = true;
  WidthEdit.Enabled = MoveLabel.Enabled = MoveUp.Enabled = MoveDown.Enabled = true;
  AlignmentBar.Enabled = TypefaceGroup.Enabled = VisibilityGroup.Enabled = false;
  const int32_t index = ListBoxHeadings.ItemIndex();
  if (ValidHeading(index)) {
    const grid_head_type32& heading = Headings[index];
    AlignmentBar.Enabled = TypefaceGroup.Enabled = true;
    // The first column never moves.
    MoveLabel.Enabled = MoveUp.Enabled = MoveDown.Enabled = index > 0 && ListBoxHeadings.SelCount() == 1;
    VisibilityGroup.Enabled = true;
    CaseGroup.Enabled = heading.case_change != 0;
    VisibilityGroup.SetItemIndex(heading.visible ? 0 : 1);
    // Only a computed column can be deleted or edited again. A set column is also marked is_extra,
    // so it has to be ruled out separately.
    DeleteComputed.Visible = EditComputed.Visible = heading.is_extra && !heading.is_set_column;
    // Shown with two decimals in the current unit: 96 pixels at 96 pixels per inch reads 1.00 in
    // inches and 2.54 in centimetres.
    WidthEdit.SetText(WithUserDecimal(platform::Format(u"%.2f", {ShownWidth(heading.width, fUnits, PixelsPerInch())})));
    AlignDecimal.Enabled = ThresholdBox.Enabled = DecimalsGroup.Enabled = heading.is_numeric;
    if (heading.is_numeric) {
      DecimalsEdit.SetValue(heading.decimals);
      ThresholdBox.SetText(WithUserDecimal(platform::Format(u"%.3g", {double{heading.min_shown}})));
    } else {
      // A heading that is not numeric shows 0 and a blank threshold, so the values of the heading
      // looked at before do not linger.
      DecimalsEdit.SetValue(0);
      ThresholdBox.SetText(u"");
    }
    SelectColourInList(BackColours, heading.back_colour);
    SelectColourInList(TextColours, heading.text_colour);
    CaseGroup.SetItemIndex(heading.case_style);
    // font_style is a set of bits, one for each box: a value of 6 is 2 + 4 and ticks both Bold and
    // Italics.
    Bold.SetChecked((heading.font_style & 2) != 0);
    Italics.SetChecked((heading.font_style & 4) != 0);
    Underlined.SetChecked((heading.font_style & 8) != 0);
    Strikeout.SetChecked((heading.font_style & 16) != 0);
    // Ordered by the alignment number a heading stores: 0 centre, 1 left, 2 right, 3 decimal. This
    // differs from the order of the buttons on the bar, so the two must not be made alike.
    TRadioButton* const alignments[] = {&AlignCentre, &AlignLeft, &AlignRight, &AlignDecimal};
    if (heading.alignment < std::size(alignments)) {
      alignments[heading.alignment]->SetChecked(true);
    } else {
      // An alignment above 3 has no button to check, so the alignment and typeface groups are both
      // closed for such a heading.
      AlignmentBar.Enabled = TypefaceGroup.Enabled = false;
    }
  }
  ColumnsBusy = false;
}

void TFormColumns::NotifyHeadingsChanged() {
  if (ColumnsBusy || !OnGridHeadersChanged || Grid == nullptr) return;
  // The owner gets the whole set of headings, not just the changed ones.
  OnGridHeadersChanged(*Grid, Headings);
}

void TFormColumns::RefreshViews() {
  // If the repaint leads back here, the inner call returns at once instead of starting another
  // repaint.
  if (busy_refreshing) return;
  busy_refreshing = true;
  if (Grid != nullptr) Grid->Repaint();
  busy_refreshing = false;
}

datamodel::TColor TFormColumns::ColourOfItem(int32_t index) {
  // The checked access throws for a position outside the table. That includes -1, which becomes a
  // very large number in the cast.
  return static_cast<datamodel::TColor>(kColours.at(static_cast<std::size_t>(index)).colour);
}

void TFormColumns::SelectColourInList(TListBox& list, datamodel::TColor colour) {
  // The first match wins, and a colour that is not in the table leaves the list's selection
  // unchanged.
  for (int32_t i = 0; i < static_cast<int32_t>(kColours.size()); ++i) {
    if (ColourOfItem(i) != colour) continue;
    list.SetItemIndex(i);
    // At the top of the list: a colour near the end is in view too.
    list.SetTopIndex(i);
    return;
  }
}

void TFormColumns::EditSelected(const std::function<void(grid_head_type32&)>& edit) {
  if (ColumnsBusy) return;
  // Applies the edit to each selected heading, not just the focused one. The second bound keeps
  // the loop inside Headings should the list hold more items than there are headings.
  for (int32_t i = 0; i < ListBoxHeadings.Items.Count() && ValidHeading(i); ++i) {
    if (ListBoxHeadings.Selected(i)) edit(Headings[i]);
  }
  // Hidden headings show in brackets.
  FillHeadingLists();
  NotifyHeadingsChanged();
  RefreshViews();
}

bool TFormColumns::ValidHeading(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(Headings.size());
}

int16_t TFormColumns::WidthBoxPixels() const {
  const std::optional<double> shown = ReadShownNumber(WidthEdit.Text());
  // Text that does not read as a number gives a width of 0 pixels.
  return shown ? WidthInPixels(*shown, fUnits, PixelsPerInch()) : 0;
}

void TFormColumns::InsertCalculatorTerm(const std::u16string& term) { ElComboBoxCalculator.SetSelText(term); }

// Entering the formula box posts 1 to the main window and leaving it posts 0. The two belong
// together: without the second, the main window would not be told that the focus has gone.
void TFormColumns::CalculatorEnter() { PostToMainWindow(platform::QM_FORMULA_FOCUS, 1); }

void TFormColumns::CalculatorExit() { PostToMainWindow(platform::QM_FORMULA_FOCUS, 0); }

}  // namespace qm::views
