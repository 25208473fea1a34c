// The request's form.
#include "crashreport/report/dialog_forms_request.h"

#include "platform/window/button.h"
#include "platform/window/label.h"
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
  NamedControl<platform::TLabel>(*this, "Request", c.Request, 8, 8, 400, 36);
  auto& text = NamedControl<platform::TMemo>(*this, "StepsMemo", "", 8, 50, 400, 120);
  text.SetText(platform::Utf8ToUtf16(c.Text));
  auto& ok = NamedControl<platform::TButton>(*this, "OKButton", c.OKButton, 318, 178, 90, 25);
  ok.Default = true;
  ok.OnClick = [this] {
    Submit();
    CloseWhenEnded();
  };
  SetBounds(0, 0, 416, 211);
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
