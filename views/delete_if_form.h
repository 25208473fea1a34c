// TFormDeleteIf: asks which column to look in and what a line must
// contain to be deleted; the command that shows it does the deleting.
#pragma once

#include <cstdint>
#include <vector>

#include "datamodel/base_data_class.h"
#include "platform/window/button.h"
#include "platform/window/combo_box.h"
#include "platform/window/edit.h"
#include "views/stylable_form.h"

namespace qm::views {

class TFormDeleteIf : public TGvStylableForm {
public:
  TFormDeleteIf();

  platform::TEdit& EditContains;
  platform::TComboBox& ComboBox1;
  platform::TButton& ButtonOK;
  platform::TButton& ButtonHelp;

  // Offers the list's visible columns from column 1 on, the one of
  // aColumn chosen (none when it is hidden).
  void SetTheHeaders(int32_t aColumn, datamodel::TQMBaseDataClass& AList);
  void ComboBox1Select();
  // The entries of the list whose cell in the chosen column holds the
  // text of "Line contains:" as a search word.
  std::vector<int32_t> RowsToDelete() const;

  datamodel::TQMBaseDataClass* fDataList = nullptr;
  // The column chosen; the one given until the user picks another.
  int32_t DataColumn = -1;
};

}  // namespace qm::views
