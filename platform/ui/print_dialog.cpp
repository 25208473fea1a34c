// The installed screen print dialog.
#include "platform/ui/print_dialog.h"

#include <utility>

namespace qm::platform {

namespace {
TScreenPrintDialog& Installed() {
  static TScreenPrintDialog dialog;
  return dialog;
}
}  // namespace

void SetScreenPrintDialog(TScreenPrintDialog dialog) { Installed() = std::move(dialog); }

const TScreenPrintDialog& ScreenPrintDialog() { return Installed(); }

}  // namespace qm::platform
