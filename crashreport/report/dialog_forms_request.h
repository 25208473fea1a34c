// The how-to-reproduce request as a form: the request, a field for the
// steps, and OK; whatever ends it submits what was typed. The window grows
// by the lines the request takes, so a long request shows whole.
#pragma once

#include "crashreport/report/dialog_forms_support.h"
#include "crashreport/report/dialog_request.h"

namespace qm::crashreport {

// The dialog's client area before it grows: 316 x 153 dialog units of the
// dialog font (an average character 6 x 13 pixels is 4 x 8 units).
inline constexpr int32_t kRequestTemplateWidth = 474;
inline constexpr int32_t kRequestTemplateHeight = 249;

class TReproduceRequestForm final : public TModelForm {
public:
  explicit TReproduceRequestForm(TReproduceRequestDialog& dialog);

private:
  void WriteBack() override;
  void Submit();

  TReproduceRequestDialog& fDialog;
};

}  // namespace qm::crashreport
