// The how-to-reproduce request as a form: the request, a field for the
// steps, and OK; whatever ends it submits what was typed.
#pragma once

#include "crashreport/report/dialog_forms_support.h"
#include "crashreport/report/dialog_request.h"

namespace qm::crashreport {

class TReproduceRequestForm final : public TModelForm {
public:
  explicit TReproduceRequestForm(TReproduceRequestDialog& dialog);

private:
  void WriteBack() override;
  void Submit();

  TReproduceRequestDialog& fDialog;
};

}  // namespace qm::crashreport
