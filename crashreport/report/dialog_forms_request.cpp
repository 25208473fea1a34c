// The request's form.
#include "crashreport/report/dialog_forms_request.h"

#include "crashreport/report/dialog_forms_text.h"
#include "crashreport/report/dialog_layout_support.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/facts_windows.h"
#include "platform/window/button.h"
#include "platform/window/memo.h"

namespace qm::crashreport {

TReproduceRequestForm::TReproduceRequestForm(TReproduceRequestDialog& dialog)
    : TModelForm([&dialog] { return dialog.Ended(); }, AutoCloseTicker(dialog),
                 [this] { Submit(); }),
      fDialog(dialog) {
  Name = "CrashReportRequest";
  fDialog.Init();
  const TRequestDialogControls& c = fDialog.Controls();
  Caption = platform::Utf8ToUtf16(c.Caption);
  const TDialogFormFonts fonts(Font);
  TCanvasFontMetrics message(fonts.Message);
  // The window of the template's size, grown by what the request's lines
  // take.
  const TDialogSystemMetrics frame;
  const TWindowRect window = RectAt(0, 0, kRequestTemplateWidth + 2 * frame.CXFRAME,
                                    kRequestTemplateHeight + 2 * frame.CYFRAME + frame.CYCAPTION);
  const TRequestDialogLayout layout = fDialog.Layout(window, message);
  Placed<TDialogText>(*this, "Request", c.Request, layout.Request, fonts.Message);
  auto& text = Placed<platform::TMemo>(*this, "StepsMemo", "", layout.Text, fonts.Fixed);
  text.SetText(platform::Utf8ToUtf16(c.Text));
  auto& ok = Placed<platform::TButton>(*this, "OKButton", c.OKButton, layout.OKButton, fonts.Message);
  ok.Default = true;
  ok.OnClick = [this] {
    Submit();
    CloseWhenEnded();
  };
  SetBounds(0, 0, kRequestTemplateWidth, kRequestTemplateHeight + layout.GrowHeight);
  CenterInWorkArea(TWindowHandle(Handle()), ExceptionDialogState().DialogWorkArea);
  SetActiveControl(&text);
  OnShow = [this] { fDialog.Paint(); };
}

void TReproduceRequestForm::WriteBack() {
  if (auto* steps = dynamic_cast<platform::TControl*>(FindComponent("StepsMemo"))) fDialog.Controls().Text = TextOf(*steps);
}

void TReproduceRequestForm::Submit() {
  if (fDialog.Ended()) return;
  WriteBack();
  fDialog.Submit();
}

}  // namespace qm::crashreport
