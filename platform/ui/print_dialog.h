// The print dialog's question and answer, and the desktop's print dialog
// when the program runs on a screen that has one. Without it (headless)
// the program asks in its own way and prints to PDF files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/printer.h"

namespace qm::platform {

enum class TPrintRange : uint8_t { AllPages, Selection, PageNums };

// What the print dialog is asked (the title, the pages there are and the
// current one as from/to) and answers (the range and its pages).
struct TPrintDialogRequest {
  std::u16string title;
  int32_t min_page = 1;
  int32_t max_page = 1;
  int32_t from_page = 1;
  int32_t to_page = 1;
  TPrintRange range = TPrintRange::PageNums;
};

// Shows the dialog: false when cancelled. When accepted it has set the
// printer's destination, so that the job's pages go where the user chose.
using TScreenPrintDialog = std::function<bool(TPrintDialogRequest& request, TPrinter& printer)>;

// The paper's orientation the printer is set to: the print preview turns
// it, and the desktop's print dialog starts from it. Portrait at start.
enum class TPaperOrientation : uint8_t { Portrait, Landscape };
void SetPrinterOrientation(TPaperOrientation orientation);
TPaperOrientation PrinterOrientation();

// Installed by the screen's display while it is up; empty otherwise.
void SetScreenPrintDialog(TScreenPrintDialog dialog);
const TScreenPrintDialog& ScreenPrintDialog();

}  // namespace qm::platform
