// The "Change Heading" dialog.
#include "views/change_heading_dialog.h"

#include "platform/window/application.h"
#include "views/placed_control.h"

namespace qm::views {

// Asks for a heading in a modal dialog: InputChangeHeading fills the edit, waits for OK or Cancel
// and copies the text back only after mrOk.
TChangeHeadingDialog::TChangeHeadingDialog()
    : HeadingEdit(Placed<platform::TEdit>(*this, u"")),
      OKButton(Placed<platform::TButton>(*this, u"OK")),
      CancelButton(Placed<platform::TButton>(*this, u"Cancel")) {
  Caption = u"Change Heading";
  OKButton.ModalResult = platform::mrOk;
  OKButton.Default = true;
  CancelButton.ModalResult = platform::mrCancel;
  CancelButton.Cancel = true;
}

bool InputChangeHeading(std::u16string& caption) {
  // Tested before the dialog is built, so without an application no form is created and caption
  // stays untouched.
  if (platform::Application() == nullptr) return false;
  TChangeHeadingDialog dialog;
  dialog.HeadingEdit.SetText(caption);
  dialog.HeadingEdit.SelectAll();
  if (dialog.ShowModal() != platform::mrOk) return false;
  caption = dialog.HeadingEdit.Text();
  return true;
}

}  // namespace qm::views
