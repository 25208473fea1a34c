// The request's form.
#include "crashreport/report/dialog_forms_request.h"

#include "crashreport/report/dialog_caption.h"
#include "crashreport/report/dialog_forms_text.h"
#include "crashreport/report/dialog_layout_support.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/facts_windows.h"
#include "platform/window/button.h"
#include "platform/window/memo.h"

namespace qm::crashreport {

// Shows the request with a field for the steps and hands the typed text to the dialog's model. The
// layout is computed for a window of the template's size, and the window is then made taller by
// the growth the layout reports. OK and the closing callback both end in Submit, which copies the
// text before submitting it.
TReproduceRequestForm::TReproduceRequestForm(TReproduceRequestDialog& dialog)
    : TModelForm([&dialog] { return dialog.Ended(); }, AutoCloseTicker(dialog),
                 [this] { Submit(); }),
      fDialog(dialog) {
  Name = "CrashReportRequest";
  fDialog.Init();
  const TRequestDialogControls& c = fDialog.Controls();
  Caption = platform::Utf8ToUtf16(c.Caption);
  if (PaintsOwnCaption(fDialog.Options())) DrawOwnFrame(platform::clBtnFace);
  KeepOnTop(ExceptionDialogState().TopMostMode);
  const TDialogFormFonts fonts(Font);
  TCanvasFontMetrics message(fonts.Message);
  // The window of the template's size, grown by what the request's lines
  // take.
  const TWindowRect window = WindowRectFor(0, 0, kRequestTemplateWidth, kRequestTemplateHeight);
  const TRequestDialogLayout layout = fDialog.Layout(window, message);
  Placed<TDialogText>(Client(), "Request", c.Request, layout.Request, fonts.Message);
  auto& text = Placed<platform::TMemo>(Client(), "StepsMemo", "", layout.Text, fonts.Fixed);
  text.SetText(platform::Utf8ToUtf16(c.Text));
  auto& ok = Placed<platform::TButton>(Client(), "OKButton", c.OKButton, layout.OKButton, fonts.Message);
  ok.Default = true;
  ok.OnClick = [this] {
    Submit();
    CloseWhenEnded();
  };
  SetWindowRect(WindowRectFor(0, 0, kRequestTemplateWidth, kRequestTemplateHeight + layout.GrowHeight));
  CenterInWorkArea(TWindowHandle(Handle()), ExceptionDialogState().DialogWorkArea);
  SetActiveControl(&text);
  OnShow = [this] { fDialog.Paint(); };
}

void TReproduceRequestForm::WriteBack() {
  // Looked up through Client(), because with the own frame the controls stand on the client area
  // and not on the form itself.
  if (auto* steps = dynamic_cast<platform::TControl*>(Client().FindComponent("StepsMemo")))
    fDialog.Controls().Text = TextOf(*steps);
}

void TReproduceRequestForm::Submit() {
  // OK and closing can both lead here, so a dialog that has already ended is not submitted a
  // second time.
  if (fDialog.Ended()) return;
  WriteBack();
  fDialog.Submit();
}

}  // namespace qm::crashreport
