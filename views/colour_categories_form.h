// TFormColourCategories: the dialog in which the user colours a list's
// rows by conditions on its columns. Its controls carry the choices of two
// conditions, their link and a colour; Add builds a category from them,
// Find colours the shown list by the ticked categories.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "platform/window/button.h"
#include "platform/window/combo_box.h"
#include "platform/window/label.h"
#include "platform/window/list_box.h"
#include "platform/window/radio_group.h"
#include "platform/window/spin_edit.h"
#include "views/colour_category_items.h"
#include "views/colour_category_list_box.h"
#include "views/stylable_form.h"

namespace qm::views {

class TFormColourCategories : public TGvStylableForm {
public:
  // The states of the controls are restored from settings_file and saved
  // there when the dialog is destroyed (RecentColourCategoriesFileName()
  // in the program; empty keeps nothing). The typed values keep a history.
  explicit TFormColourCategories(std::string settings_file);
  ~TFormColourCategories() override;

  TColourCategoryListBox& CheckListBox1;
  platform::TComboBox& GvComboBoxDataColumn1;
  platform::TComboBox& GvComboBoxDataColumn2;
  platform::TComboBox& GvComboBoxCondition1;
  platform::TComboBox& GvComboBoxCondition2;
  platform::TComboBox& ElCombo1;
  platform::TComboBox& ElCombo2;
  platform::TComboBox& ElCombo1UpTo;
  platform::TComboBox& ElCombo2Upto;
  platform::TSpinEdit& GvSpinEdit1;
  platform::TSpinEdit& GvSpinEdit2;
  platform::TComboBox& ElCombo2ndWord1;
  platform::TComboBox& ElCombo2ndWord2;
  platform::TLabel& Label1;
  platform::TLabel& Label2;
  platform::TLabel& LabelWords1;
  platform::TLabel& LabelWords2;
  platform::TRadioGroup& GvOfficeRadioGroup1;
  platform::TListBox& WebColourListBox1;
  platform::TLabel& LabelGoal;
  platform::TButton& GvGlowButtonAdd;
  platform::TButton& GvGlowButtonDelete;
  platform::TButton& ButtonOK;
  platform::TButton& GvGlowButtonClear;
  platform::TButton& ButtonHelp;

  // Prepares the dialog for a list shown in a grid whose current column is
  // current_column: the shown columns in the data-column boxes, the tests
  // in the condition boxes.
  void SetTheHeaders(datamodel::TQMBaseDataClass& list, int32_t current_column);
  TCategoryChoices ChoicesFromControls() const;
  const TColourCategoryItems& Categories() const { return fCategories; }

  // The category list follows the form's style.
  void SetComponentStyle(TGvStyle style) override;

  // The buttons' work.
  void AddASearch();
  void DeleteSelected();
  void ProcessTheConditions();
  void ClearColours();
  // Shows the boxes the chosen tests need and describes the choice.
  void ConditionsChanged();

  // The list's colours changed: the grid showing it is to be redrawn.
  std::function<void()> OnListColoured;

private:
  struct TConditionControls {
    platform::TComboBox& column;
    platform::TComboBox& condition;
    platform::TComboBox& value;
    platform::TComboBox& upper;
    platform::TLabel& and_label;
    platform::TSpinEdit& span;
    platform::TComboBox& second_word;
    platform::TLabel& words_label;
  };
  TConditionControls Condition(std::size_t n) const;
  // Each condition's controls read as a line, labelled, with the link of
  // the two between them: the form's controls are laid out in that order.
  void ShowConditionsInRows();
  TConditionChoice ChoiceOf(const TConditionControls& controls) const;
  // The typed values, spans, link and colour of choices kept in the
  // settings file's earlier form; the tests are chosen afresh for each list.
  void ShowChoices(const TCategoryChoices& choices);

  std::string fSettingsFile;

  datamodel::TQMBaseDataClass* fCurrentList = nullptr;
  std::vector<std::unique_ptr<THeaderInfoRec>> fHolders;
  TColourCategoryItems fCategories;
};

// The colours offered, lightest first.
const std::vector<datamodel::TColor>& CategoryColourChoices();

}  // namespace qm::views
