// The detailed exception dialog as a form: the message, the OK, terminate,
// details and custom buttons and the send, screenshot and copy boxes;
// Details opens the pages of the report (General, Call Stack, Modules,
// Processes, Assembler, CPU as the model lists them), each the report's own
// section.
#pragma once

#include "crashreport/report/dialog_detailed.h"
#include "crashreport/report/dialog_forms_support.h"

namespace qm::platform {
class TPageControl;
}

namespace qm::crashreport {

class TDetailedExceptionForm final : public TModelForm {
public:
  explicit TDetailedExceptionForm(TDetailedDialog& dialog);

private:
  // Before each click too.
  void WriteBack() override;
  void Press(void (TDetailedDialog::*press)());
  // The pages, once the model is expanded, and the window's size for it.
  void ShowPages();

  TDetailedDialog& fDialog;
  platform::TPageControl* fPages = nullptr;
};

}  // namespace qm::crashreport
