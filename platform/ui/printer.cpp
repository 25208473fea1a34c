// Print jobs: pages recorded, then written as PDF or handed to the desktop.
#include "platform/ui/printer.h"

#include <cairo-pdf.h>

#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/ui/cairo_stream_writer.h"
#include "platform/ui/drawing_error.h"

namespace qm::platform {
namespace {

// Runs a print job: BeginDoc opens it, each page is recorded on its own cairo surface through
// fCanvas, and EndDoc plays the recordings into a PDF or hands them to fDestination. The surfaces
// in fPages belong to the printer until Release destroys them and ends the job. SetPage belongs
// before BeginDoc, because each page takes its size and scale as it starts and EndDoc reads the
// size again for the output.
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

// Printer units to points: a Right of 5100 at 600 units per inch gives 5100 * 72 / 600 = 612.
// Right is used rather than Width(), since the paper begins at 0 and Left is margin.
double TPrinter::PageWidth() const { return fPageRect.Right * kPointsPerInch / fUnitsPerInch; }
double TPrinter::PageHeight() const { return fPageRect.Bottom * kPointsPerInch / fUnitsPerInch; }

void TPrinter::BeginDoc() {
  if (Printing()) throw EDrawingError("a print job is already running");
  fPrinting = true;
  StartPage();
}

void TPrinter::StartPage() {
  const cairo_rectangle_t extents{0, 0, PageWidth(), PageHeight()};
  cairo_surface_t* page = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  // Stored before the check, so that Release also destroys a surface that failed.
  fPages.push_back(page);
  if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
    Release();
    throw EDrawingError("cannot start a page of the print job");
  }
  fCanvas = std::make_unique<TCairoCanvas>(page, fUnitsPerInch, kPointsPerInch / fUnitsPerInch);
}

TCanvas& TPrinter::Canvas() {
  if (!Printing()) throw EDrawingError("no print job is running");
  return *fCanvas;
}

void TPrinter::NewPage() {
  if (!Printing()) throw EDrawingError("no print job is running");
  fCanvas.reset();
  StartPage();
}

void TPrinter::EndDoc() {
  if (!Printing()) throw EDrawingError("no print job is running");
  // The recordings are not finished: finishing drops what they hold.
  fCanvas.reset();
  std::string error;
  // Taken out of the member first, so that it serves this job only and the next one goes to the
  // file unless another is set.
  const TPagesDestination destination = std::move(fDestination);
  fDestination = nullptr;
  const bool printed = destination ? destination(fPages, PageWidth(), PageHeight(), error) : WritePdf(error);
  // Comes before the throw, so that the job is over even when printing failed.
  Release();
  if (!printed) throw EDrawingError(error);
}

bool TPrinter::WritePdf(std::string& error) const {
  TMemoryStream bytes;
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(WriteCairoBytesToStream, &bytes, PageWidth(), PageHeight());
  cairo_t* cairo = cairo_create(pdf);
  for (cairo_surface_t* page : fPages) {
    cairo_set_source_surface(cairo, page, 0, 0);
    cairo_paint(cairo);
    cairo_show_page(cairo);
  }
  cairo_destroy(cairo);
  cairo_surface_finish(pdf);
  const bool complete = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(pdf);
  if (!complete) {
    error = "the print job could not be completed";
    return false;
  }
  // The file is touched only once the whole PDF is in memory.
  const bool saved = SaveFileAtomically(
      fFileName, [&bytes](TStream& out) { return out.Write(bytes.Bytes().data(), bytes.Bytes().size()); });
  if (!saved) error = "cannot write the printed file " + fFileName;
  return saved;
}

void TPrinter::Abort() {
  fDestination = nullptr;
  Release();
}

void TPrinter::Release() {
  fCanvas.reset();
  for (cairo_surface_t* page : fPages) cairo_surface_destroy(page);
  fPages.clear();
  fPrinting = false;
}

}  // namespace qm::platform
