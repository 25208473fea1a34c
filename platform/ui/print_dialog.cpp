// The installed screen print dialog.
#include "platform/ui/print_dialog.h"

#include <utility>

namespace qm::platform {

namespace {
// Keeps one print dialog and one paper orientation for the whole process in function-local
// statics, made on first use, which the functions below read and replace.
TScreenPrintDialog& Installed() {
  static TScreenPrintDialog dialog;
  return dialog;
}
TPaperOrientation& Orientation() {
  static TPaperOrientation orientation = TPaperOrientation::Portrait;
  return orientation;
}
}  // namespace

void SetPrinterOrientation(TPaperOrientation orientation) { Orientation() = orientation; }

TPaperOrientation PrinterOrientation() { return Orientation(); }

void SetScreenPrintDialog(TScreenPrintDialog dialog) { Installed() = std::move(dialog); }

// A reference to the stored function itself, so a later install changes it.
const TScreenPrintDialog& ScreenPrintDialog() { return Installed(); }

}  // namespace qm::platform
