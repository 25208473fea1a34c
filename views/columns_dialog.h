// TFormColumns: the layout dialog of a list grid. It edits a copy of the
// grid's column headings (caption, width, alignment, decimals, threshold,
// typeface, case, colours, visibility, order) and hands the whole set to
// the grid's owner after every change; a calculator page builds the
// formulas of computed columns and a further page adds and deletes set
// columns, both through the grid. It never changes a list itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/grid_heading.h"
#include "platform/rt/types.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/combo_box.h"
#include "platform/window/edit.h"
#include "platform/window/label.h"
#include "views/stylable_form.h"
#include "platform/window/list_box.h"
#include "platform/window/page_control.h"
#include "platform/window/panel.h"
#include "platform/window/radio_group.h"
#include "platform/window/spin_edit.h"
#include "views/change_heading_dialog.h"
#include "views/column_widths.h"
#include "views/columns_dialog_grid.h"

namespace qm::views {

class TFormColumns : public TGvStylableForm {
public:
  static constexpr int32_t kHelpContext = 1320;
  static constexpr int32_t kComputeHelpContext = 1270;

  // The newest dialog becomes the program's one instance; it stops being
  // that when it goes.
  TFormColumns();
  ~TFormColumns() override;

  // Before every showing: the grid, its two events, its headings, its
  // width unit and list type.
  void AssignDetails(TColumnsDialogGrid& Paizinho, TQMGvStringBooleanFunctionEvent AONSaveCustomisedHeadings,
                     TQMGvStringGridGridHeadersChangedEvent AOnGridHeadersChanged,
                     const datamodel::TGrid_header_array& AHeadings, TColumnWidthUnits AUnits,
                     platform::list_type aListType);
  void CheckAddDeleteSetColDisplay();
  void SelectHeadingOfGridColumn();

  // Layout page.
  void FormShow();
  void ListBoxHeadingsAdjustToSelected();
  // Insert shows and Delete hides the focused heading.
  void ListBoxHeadingsKeyDown(uint16_t& Key);
  void ListBoxHeadingsDblClick();
  // direction -1 up, +1 down; true when a heading moved.
  bool UpDown1ChangingEx(int32_t direction);
  void AlignmentClick(const platform::TControl& Sender);
  void TypefaceRadioClick(const platform::TCheckBox& Sender);
  void RadioButtonUnitsClick();
  void ElFloatSpinEditWidthAlter();
  void ElSpinEditDecimalsChange();
  void MinFreqComboChange();
  void ColourListBoxClick(const platform::TListBox& Sender);
  void RadioGroupCaseClick();
  void RadioHideOrShowClick();
  void ButtonRestorePreviousClick();
  void ButtonSaveClick();
  void ButtonOKClick();
  void ButtonHelpClick();
  // Bound to no control: the decimals change followed by refilling the
  // controls from the chosen heading, and a case button known by its tab
  // order (0 to 3, the case styles; others change nothing).
  void DecimalsSpinEditChange();
  void CheckBoxCaseClick(int32_t tab_order);

  // Computed columns.
  void SpeedButtonDeleteComputedClick();
  void SpeedButtonEditComputedClick();
  void CalculatorClick(const platform::TButton& Sender);
  // A double click in the "Standard" list, the column list or the row box.
  void DDblClick(const platform::TControl& Sender);
  void CalculatorEnter();
  void CalculatorExit();
  void ButtonComputeOKClick();
  // Bound to no control: the formula box would take a term dragged from
  // the "Standard" list, the column list or the row box as a double click
  // on it gives.
  bool CalculatorDragOver(const platform::TControl& source) const;
  void CalculatorDragDrop(const platform::TControl& source);
  void ButtonHelpComputeClick();

  // Set columns.
  void GvGlowButtonHandleSetColClick(const platform::TButton& Sender);
  void GvOfficePageAddSetColumnShow();
  void ListBoxColsToDeleteClick();

  TQMGvStringBooleanFunctionEvent OnSaveCustomisedHeadings;
  TQMGvStringGridGridHeadersChangedEvent OnGridHeadersChanged;
  bool busy_refreshing = false;
  // Set while the controls are filled from the headings: their change
  // events then edit nothing and nothing is sent.
  bool ColumnsBusy = true;
  platform::list_type fList_type = platform::list_type::WordList;
  TColumnWidthUnits fUnits = TColumnWidthUnits::Inches;
  datamodel::TGrid_header_array PreviousHeadings;
  datamodel::TGrid_header_array Headings;
  TColumnsDialogGrid* Grid = nullptr;
  // Asks for a heading's new text; false when the user cancels.
  std::function<bool(std::u16string& caption)> AskNewHeading = InputChangeHeading;

  platform::TPageControl& Pages;
  platform::TTabSheet& LayoutPage;
  platform::TTabSheet& ComputePage;
  platform::TTabSheet& SetColumnPage;
  // Layout page.
  platform::TListBox& ListBoxHeadings;
  // The move arrows and their label.
  platform::TLabel& MoveLabel;
  platform::TButton& MoveUp;
  platform::TButton& MoveDown;
  platform::TButton& DeleteComputed;
  platform::TButton& EditComputed;
  platform::TPanel& AlignmentBar;
  platform::TRadioButton& AlignLeft;
  platform::TRadioButton& AlignCentre;
  platform::TRadioButton& AlignRight;
  platform::TRadioButton& AlignDecimal;
  platform::TPanel& TypefaceGroup;
  platform::TCheckBox& Bold;
  platform::TCheckBox& Italics;
  platform::TCheckBox& Underlined;
  platform::TCheckBox& Strikeout;
  platform::TPanel& WidthGroup;
  platform::TRadioButton& UnitInches;
  platform::TRadioButton& UnitCentimetres;
  platform::TEdit& WidthEdit;
  platform::TPanel& DecimalsGroup;
  platform::TSpinEdit& DecimalsEdit;
  platform::TComboBox& ThresholdBox;
  platform::TListBox& TextColours;
  platform::TListBox& BackColours;
  platform::TRadioGroup& CaseGroup;
  platform::TRadioGroup& VisibilityGroup;
  platform::TButton& RestoreButton;
  platform::TButton& HelpButton;
  platform::TButton& SaveButton;
  platform::TButton& OKButton;
  // Compute page.
  platform::TComboBox& ElComboBoxCalculator;
  // The calculator's keys, laid out as a calculator's keypad.
  platform::TPanel& Keypad;
  std::vector<platform::TButton*> CalculatorButtons;
  platform::TPanel& StandardGroup;
  platform::TListBox& StandardFunctions;
  platform::TPanel& YourDataGroup;
  platform::TRadioButton& Relative;
  platform::TRadioButton& Absolute;
  platform::TListBox& ListBoxCalculatorHeadings;
  platform::TCheckBox& Cumulative;
  platform::TSpinEdit& RowEdit;
  platform::TButton& ComputeOKButton;
  platform::TButton& ComputeHelpButton;
  // Set-column page.
  platform::TButton& AddSetColumn;
  platform::TButton& DeleteSetColumn;
  platform::TListBox& ListBoxColsToDelete;

private:
  void NotifyHeadingsChanged();
  void FillHeadingLists();
  void RefreshViews();
  void InsertCalculatorTerm(const std::u16string& term);
  void SelectColourInList(platform::TListBox& list, datamodel::TColor colour);
  // Runs edit on every selected heading, then sends and repaints.
  void EditSelected(const std::function<void(datamodel::grid_head_type32&)>& edit);
  bool ValidHeading(int32_t index) const;
  // The colour of an item of the two colour lists.
  static datamodel::TColor ColourOfItem(int32_t index);
  // The shown width in pixels; 0 when the width box does not read.
  int16_t WidthBoxPixels() const;
  // The heading index of each item of the set-column list.
  std::vector<int32_t> fSetColumnHeadings;
};

// The columns dialog of every grid; nullptr until a grid first opens it.
extern TFormColumns* FormColumns;

}  // namespace qm::views
