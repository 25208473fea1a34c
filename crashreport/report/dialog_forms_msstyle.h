// The MS-style exception dialog as a form: the heading, the message, the
// terminate box, the invitation to send with its details link, the
// "what were you doing" and e-mail fields, and the custom, send and
// don't-send buttons, each shown as the model says.
#pragma once

#include "crashreport/report/dialog_forms_support.h"
#include "crashreport/report/dialog_msstyle.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/edit.h"
#include "platform/window/label.h"
#include "platform/window/memo.h"

namespace qm::crashreport {

class TMSStyleExceptionForm final : public TModelForm {
public:
  explicit TMSStyleExceptionForm(TMSStyleDialog& dialog);

private:
  // What was typed and ticked goes back to the model before each click.
  void WriteBack();
  void Press(void (TMSStyleDialog::*press)());

  TMSStyleDialog& fDialog;
};

}  // namespace qm::crashreport
