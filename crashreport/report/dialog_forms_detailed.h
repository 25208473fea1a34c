// The detailed exception dialog as a form: the error sign and the message,
// the OK, terminate, details and custom buttons, the send, screenshot and
// copy boxes and the support link. Collapsed, the window is sized to the
// message; Details opens the pages of the report (General, Call Stack,
// Modules, Processes, Assembler, CPU as the model lists them) in a window
// whose size, place and state the settings file keeps. The text pages show
// the report's sections as rich text, coloured by column; the list pages
// draw their rows. The controls follow every size of the window. With the
// library's own look it draws its caption and frame (a sizing border while
// expanded), stands on a face of its own and has flat buttons.
#pragma once

#include "crashreport/report/dialog_detailed.h"
#include "crashreport/report/dialog_forms_support.h"
#include "crashreport/report/dialog_forms_text.h"
#include "crashreport/report/dialog_layout_support.h"

namespace qm::platform {
class TPageControl;
}

namespace qm::crashreport {

// The report's text of a text page (General, Assembler, CPU) as the rich
// text it shows, in the fixed-pitch font.
std::string RichPageText(TForegroundType page, const platform::TFont& fixed);

class TDetailedExceptionForm final : public TModelForm {
public:
  explicit TDetailedExceptionForm(TDetailedDialog& dialog);

private:
  // Before each click too: the boxes, and where the window is.
  void WriteBack() override;
  void Press(void (TDetailedDialog::*press)());
  // The window for the model's state: collapsed, as large as the message;
  // expanded, where the settings file keeps it.
  void LayoutWindow();
  // The controls for the form's size.
  void LayoutControls();
  // The pages, once the model is expanded.
  void ShowPages();

  TDetailedDialog& fDialog;
  TDialogFormFonts fFonts;
  platform::TPageControl* fPages = nullptr;
  TWindowRect fCollapsedMessage;
  // Resizes before the window is laid out are the layout's own.
  bool fLaidOut = false;
};

}  // namespace qm::crashreport
