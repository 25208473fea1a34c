// The one-line question dialog.
#include "views/input_query.h"

#include "platform/window/application.h"
#include "views/placed_control.h"

namespace qm::views {

// Builds the one-line question and runs it. InputQuery fills a dialog that lives only for the
// call, shows it modally and copies the edit's text out only when the answer is mrOk, the
// ModalResult given to OKButton here.
TInputQueryDialog::TInputQueryDialog()
    : PromptLabel(Named<platform::TLabel>(*this, "PromptLabel")),
      ValueEdit(Named<platform::TEdit>(*this, "ValueEdit")),
      OKButton(Named<platform::TButton>(*this, "OKButton", u"OK")),
      CancelButton(Named<platform::TButton>(*this, "CancelButton", u"Cancel")) {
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
  // The suggested text is selected as a whole, so that typing replaces it.
  dialog.ValueEdit.SelectAll();
  if (dialog.ShowModal() != platform::mrOk) return false;
  value = dialog.ValueEdit.Text();
  return true;
}

}  // namespace qm::views
