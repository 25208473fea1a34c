// TPrinter: a print job whose pages go to a PDF file, or to a destination
// that prints them (the desktop's printing, set by its print dialog for one
// job). Between BeginDoc and EndDoc its canvas draws on the current page in
// printer units; each page is kept as a recording in points, and the file
// is written, whole, only by EndDoc, so an aborted job leaves no file.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  // What takes the next job's pages instead of the file: the pages (cairo
  // recordings in points, each width x height) in order; false, with the
  // reason, when they could not be printed. EndDoc hands them over once;
  // Abort drops the destination unused.
  using TPagesDestination =
      std::function<bool(const std::vector<cairo_surface_t*>& pages, double width, double height, std::string& error)>;
  void SetPagesDestination(TPagesDestination destination) { fDestination = std::move(destination); }
  // The printable rectangle in units_per_inch; its Right and Bottom are
  // also the paper's width and height. EDrawingError unless units_per_inch
  // is positive and the rectangle is not empty.
  void SetPage(int32_t units_per_inch, const TRect& page_rect);
  const TRect& PageRect() const { return fPageRect; }

  // EDrawingError when a job is already running.
  void BeginDoc();
  bool Printing() const { return fPrinting; }
  // The page being printed; EDrawingError when no job is running.
  TCanvas& Canvas();
  // Finishes the current page; the canvas draws on a new one.
  void NewPage();
  // Finishes the job and writes the file (or hands the pages to the
  // destination); EDrawingError when that fails (the job is over either
  // way).
  void EndDoc();
  // Drops the job; nothing is written.
  void Abort();

private:
  void StartPage();
  double PageWidth() const;
  double PageHeight() const;
  bool WritePdf(std::string& error) const;
  void Release();

  std::string fFileName;
  TPagesDestination fDestination;
  int32_t fUnitsPerInch = 72;
  TRect fPageRect{0, 0, 612, 792};
  bool fPrinting = false;
  std::vector<cairo_surface_t*> fPages;
  std::unique_ptr<TCairoCanvas> fCanvas;
};

}  // namespace qm::platform
