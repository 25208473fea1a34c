// A small dialog that asks for one line of text: a prompt above an edit,
// OK and Cancel.
#pragma once

#include <string>

#include "platform/window/button.h"
#include "platform/window/edit.h"
#include "platform/window/label.h"
#include "views/stylable_form.h"

namespace qm::views {

class TInputQueryDialog : public TGvStylableForm {
public:
  TInputQueryDialog();
  platform::TLabel& PromptLabel;
  platform::TEdit& ValueEdit;
  platform::TButton& OKButton;
  platform::TButton& CancelButton;
};

// Shows the dialog modally, titled title, with value in its edit; on OK
// value takes the text typed and the answer is true. False, with value as
// it was, on Cancel or when there is no application to show it.
bool InputQuery(const std::u16string& title, const std::u16string& prompt, std::u16string& value);

}  // namespace qm::views
