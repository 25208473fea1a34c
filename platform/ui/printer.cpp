// Printing to PDF files.
#include "platform/ui/printer.h"

#include <cairo-pdf.h>

#include "platform/rt/files.h"
#include "platform/ui/cairo_stream_writer.h"
#include "platform/ui/drawing_error.h"

namespace qm::platform {
namespace {

constexpr double kPointsPerInch = 72.0;

}  // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() { Release(); }

void TPrinter::SetPage(int32_t units_per_inch, const TRect& page_rect) {
  if (units_per_inch <= 0) throw EDrawingError("the printer's units per inch must be above 0");
  if (page_rect.IsEmpty() || page_rect.Left < 0 || page_rect.Top < 0)
    throw EDrawingError("the printer's page rectangle is empty");
  fUnitsPerInch = units_per_inch;
  fPageRect = page_rect;
}

void TPrinter::BeginDoc() {
  if (Printing()) throw EDrawingError("a print job is already running");
  fBytes = TMemoryStream();
  const double scale = kPointsPerInch / fUnitsPerInch;
  fPdf = cairo_pdf_surface_create_for_stream(WriteCairoBytesToStream, &fBytes, fPageRect.Right * scale,
                                             fPageRect.Bottom * scale);
  if (cairo_surface_status(fPdf) != CAIRO_STATUS_SUCCESS) {
    Release();
    throw EDrawingError("cannot start the print job");
  }
  fCanvas = std::make_unique<TCairoCanvas>(fPdf, fUnitsPerInch, scale);
}

TCanvas& TPrinter::Canvas() {
  if (!Printing()) throw EDrawingError("no print job is running");
  return *fCanvas;
}

void TPrinter::NewPage() {
  if (!Printing()) throw EDrawingError("no print job is running");
  cairo_surface_show_page(fPdf);
}

void TPrinter::EndDoc() {
  if (!Printing()) throw EDrawingError("no print job is running");
  fCanvas.reset();
  cairo_surface_finish(fPdf);
  const bool complete = cairo_surface_status(fPdf) == CAIRO_STATUS_SUCCESS;
  Release();
  if (!complete) throw EDrawingError("the print job could not be completed");
  const bool saved = SaveFileAtomically(
      fFileName, [this](TStream& out) { return out.Write(fBytes.Bytes().data(), fBytes.Bytes().size()); });
  fBytes = TMemoryStream();
  if (!saved) throw EDrawingError("cannot write the printed file " + fFileName);
}

void TPrinter::Abort() {
  Release();
  fBytes = TMemoryStream();
}

void TPrinter::Release() {
  fCanvas.reset();
  if (fPdf != nullptr) cairo_surface_destroy(fPdf);
  fPdf = nullptr;
}

}  // namespace qm::platform
