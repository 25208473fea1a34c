// The one-line question dialog.
#include "views/input_query.h"

#include "platform/window/application.h"
#include "views/placed_control.h"

namespace qm::views {

TInputQueryDialog::TInputQueryDialog()
    : PromptLabel(Placed<platform::TLabel>(*this, u"")),
      ValueEdit(Placed<platform::TEdit>(*this, u"")),
      OKButton(Placed<platform::TButton>(*this, u"OK")),
      CancelButton(Placed<platform::TButton>(*this, u"Cancel")) {
  OKButton.ModalResult = platform::mrOk;
  OKButton.Default = true;
  CancelButton.ModalResult = platform::mrCancel;
  CancelButton.Cancel = true;
}

bool InputQuery(const std::u16string& title, const std::u16string& prompt, std::u16string& value) {
  if (platform::Application() == nullptr) return false;
  TInputQueryDialog dialog;
  dialog.Caption = title;
  dialog.PromptLabel.Caption = prompt;
  dialog.ValueEdit.SetText(value);
  dialog.ValueEdit.SelectAll();
  if (dialog.ShowModal() != platform::mrOk) return false;
  value = dialog.ValueEdit.Text();
  return true;
}

}  // namespace qm::views
