// TFormSearchAndReplaceFilename: what to replace by what in the file names
// a list holds, within the paths only or the file names only. The command
// that shows it makes the change (DoAFilenameSearchAndReplace).
#pragma once

#include "datamodel/base_data_class.h"
#include "platform/window/button.h"
#include "platform/window/edit.h"
#include "platform/window/radio_group.h"
#include "views/stylable_form.h"

namespace qm::views {

class TFormSearchAndReplaceFilename : public TGvStylableForm {
public:
  TFormSearchAndReplaceFilename();

  platform::TEdit& EditFind;
  platform::TEdit& EditReplacement;
  platform::TRadioGroup& ElRadioGroup1;
  platform::TButton& ButtonOK;
  platform::TButton& ButtonCancel;
  platform::TButton& ButtonHelp;

  // The first edit's label follows what the replacement works within.
  void ElRadioGroup1Click();
  bool WithinPathOnly() const { return ElRadioGroup1.ItemIndex() == 0; }
  // The choice carried out on the list's file names; how many changed.
  int32_t ReplaceInFileNames(datamodel::TQMBaseDataClass& list) const;
};

}  // namespace qm::views
