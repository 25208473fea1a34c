// The MS-style exception dialog as a form: the heading in a white band with
// the error sign, the message, the terminate (or restart) box, the
// invitation to send with its details link, the "what were you doing" and
// e-mail fields, and the custom, send and don't-send (or OK) buttons, each
// shown as the model says and placed by the dialog's layout. Escape
// cancels the report; closing the window takes what was entered.
#pragma once

#include "crashreport/report/dialog_forms_support.h"
#include "crashreport/report/dialog_msstyle.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/edit.h"
#include "platform/window/memo.h"

namespace qm::crashreport {

class TMSStyleExceptionForm final : public TModelForm {
public:
  explicit TMSStyleExceptionForm(TMSStyleDialog& dialog);

private:
  // Before each click too.
  void WriteBack() override;
  void Press(void (TMSStyleDialog::*press)());

  TMSStyleDialog& fDialog;
};

}  // namespace qm::crashreport
