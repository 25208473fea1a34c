// Printing on the screen through the desktop's print dialog. The dialog
// asks for the printer and the pages (all, the current one, ranges or the
// selection) before the program cuts its pages. Once it is accepted the
// print operation waits, paginating, while the program draws its pages
// with its own painting into cairo recordings; the operation then plays
// them to the printer chosen (or the file, for "Print to File"), keeping
// those of the ranges asked. The choices are kept for the next job.
#pragma once

#include <gtk/gtk.h>

#include "platform/ui/print_dialog.h"

namespace qm::platform::gtk {

class TGtkPrinting {
public:
  TGtkPrinting() = default;
  ~TGtkPrinting();
  TGtkPrinting(const TGtkPrinting&) = delete;
  TGtkPrinting& operator=(const TGtkPrinting&) = delete;

  // The screen print dialog (see print_dialog.h).
  bool AskAndPrepare(TPrintDialogRequest& request, TPrinter& printer);

private:
  GtkPrintSettings* fSettings = nullptr;
  GtkPageSetup* fPageSetup = nullptr;
};

}  // namespace qm::platform::gtk
