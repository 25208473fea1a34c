// TFormWordCloudOptions: the window in which the user chooses the column
// whose values weigh the words of a list's cloud. It lists the list's
// column headings; OK, with a line chosen and the choice confirmed, makes
// that column the list's cloud column (for the lists whose cloud can be
// weighed by another column) and closes the window with OK.
#pragma once

#include <cstdint>

#include "datamodel/base_data_class.h"
#include "platform/rt/types.h"
#include "platform/window/list_box.h"
#include "views/glow_button.h"
#include "views/stylable_form.h"

namespace qm::app {

class TFormWordCloudOptions : public views::TGvStylableForm {
public:
  TFormWordCloudOptions();

  platform::TListBox& ListBox1;
  views::TGlowButton& GvGlowButtonOK;

  // The list whose cloud is drawn (not owned) and its type; set before
  // every showing.
  datamodel::TQMBaseDataClass* list = nullptr;
  platform::list_type listtype = platform::list_type::WordList;

  // Lists every column heading of list, each after two spaces.
  void FormShow();
  void FormActivate();
  // With a line chosen and the choice confirmed (AskDataFromColumn), the
  // list's cloud column becomes that line: at least 1 for key-word plots
  // and patterns, as chosen for collocates; other lists keep theirs. The
  // window then closes with OK.
  void GvGlowButtonOKClick();

private:
  void ChooseColumn();
};

// Whether a cloud of this list type may be weighed by another column than
// its first: the lists whose cloud column the options window sets.
bool CloudColumnIsChosen(platform::list_type type);

}  // namespace qm::app
