// TPrinter: a print job whose pages go to a PDF file. Between BeginDoc and
// EndDoc its canvas draws on the current page in printer units; the file
// is written, whole, only by EndDoc, so an aborted job leaves no file.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rt/stream.h"
#include "platform/ui/cairo_canvas.h"

namespace qm::platform {

class TPrinter {
public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Where EndDoc writes the pages.
  void SetFileName(const std::string& file_name) { fFileName = file_name; }
  const std::string& FileName() const { return fFileName; }
  // The printable rectangle in units_per_inch; its Right and Bottom are
  // also the paper's width and height. EDrawingError unless units_per_inch
  // is positive and the rectangle is not empty.
  void SetPage(int32_t units_per_inch, const TRect& page_rect);
  const TRect& PageRect() const { return fPageRect; }

  // EDrawingError when a job is already running.
  void BeginDoc();
  bool Printing() const { return fPdf != nullptr; }
  // The page being printed; EDrawingError when no job is running.
  TCanvas& Canvas();
  // Finishes the current page; the canvas draws on a new one.
  void NewPage();
  // Finishes the job and writes the file; EDrawingError when it cannot be
  // written (the job is over either way).
  void EndDoc();
  // Drops the job; nothing is written.
  void Abort();

private:
  void Release();

  std::string fFileName;
  int32_t fUnitsPerInch = 72;
  TRect fPageRect{0, 0, 612, 792};
  TMemoryStream fBytes;
  cairo_surface_t* fPdf = nullptr;
  std::unique_ptr<TCairoCanvas> fCanvas;
};

}  // namespace qm::platform
