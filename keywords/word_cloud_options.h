// TFormWordCloudOptions: the choice of the column whose values weigh the
// words of a cloud, without its window. The window layer shows
// ListBoxItems and sets ItemIndex before OK is pressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "platform/rt/types.h"

namespace qm::keywords {

class TFormWordCloudOptions {
public:
  // Lists every column heading of list, each after two spaces.
  void FormShow();
  // With a line chosen and the choice confirmed (AskDataFromColumn), the
  // list's cloud column becomes that line: at least 1 for key-word plots
  // and patterns, as chosen for collocates; other lists keep theirs.
  void GvGlowButtonOKClick();

  datamodel::TQMBaseDataClass* list = nullptr;
  platform::list_type listtype = platform::list_type::WordList;

  std::u16string Caption;
  std::vector<std::u16string> ListBoxItems;
  int32_t ItemIndex = -1;  // -1: no line chosen
  bool ModalResultOK = false;
};

}  // namespace qm::keywords
