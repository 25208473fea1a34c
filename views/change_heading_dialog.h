// The small "Change Heading" dialog in which the user retypes a column's
// heading.
#pragma once

#include <string>

#include "platform/window/button.h"
#include "platform/window/edit.h"
#include "platform/window/form.h"

namespace qm::views {

class TChangeHeadingDialog : public platform::TForm {
public:
  TChangeHeadingDialog();
  platform::TEdit& HeadingEdit;
  platform::TButton& OKButton;
  platform::TButton& CancelButton;
};

// Shows the dialog modally with caption in its edit; on OK caption takes
// the new text and the answer is true. False, with caption as it was, on
// Cancel or when there is no application to show it.
bool InputChangeHeading(std::u16string& caption);

}  // namespace qm::views
