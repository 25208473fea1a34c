// TQMPrinter_rec: the print settings of a grid, kept whole in the suite's
// shared 920-byte printer block: the page and printable rectangles and the
// page size in millimetres, the margins and their unit, orientation and
// colour, the header and footer, and what the print job needs in printer
// units (margins, body height, and the scale from screen pixels).
//
// SetPrinterSizesToMargins derives every rectangle from the margins, the
// page size and the orientation, so a change of any of these is one call.
#pragma once

#include <cstdint>
#include <string>

#include "platform/toolhub/records.h"
#include "platform/ui/graphics.h"

namespace qm::views {

// The resolution the screen's pixel sizes are given in.
inline constexpr int32_t kScreenPixelsPerInch = 96;

inline constexpr double mm_to_inch = 1.0 / 25.4;

// The unit the margins are given in.
enum class TPrint_measurement_units : uint8_t { millimetres = 0, centimetres = 1, inches = 2 };

inline constexpr std::size_t kHeaderFooterChars = 81;

struct TQMPrinter_rec : platform::TPrinterInfoRec {
  // Not zero once the settings were fetched for a grid.
  uint16_t Fetched() const { return GetUInt16(0); }
  void SetFetched(uint16_t v) { SetUInt16(0, v); }

  // Printer units: the height rows may fill on a page, the margins (left,
  // top, right edge, bottom edge), and printer units per screen pixel.
  int32_t BodyHeight() const { return GetInt32(4); }
  platform::TRect PrinterMargins() const { return RectAt(8); }
  float ScaleFactor() const { return GetFloat(24); }

  int32_t PreviewPixelsPerInch() const { return GetInt32(488); }
  void SetPreviewPixelsPerInch(int32_t v) { SetInt32(488, v); }
  platform::TRect PaperRectMm() const { return RectAt(496); }
  platform::TRect PrintableRectMm() const { return RectAt(512); }
  int32_t PageWidthMm() const { return GetInt32(560); }
  int32_t PageHeightMm() const { return GetInt32(564); }
  // The paper's size upright (portrait), whatever the orientation.
  void SetPaperSizeMm(int32_t width, int32_t height);

  bool HeaderShown() const { return GetBool(572); }
  void SetHeaderShown(bool v) { SetBool(572, v); }
  bool FooterShown() const { return GetBool(573); }
  void SetFooterShown(bool v) { SetBool(573, v); }
  std::u16string HeaderText() const { return GetWideText(574, kHeaderFooterChars); }
  std::u16string FooterText() const { return GetWideText(736, kHeaderFooterChars); }

  float MarginLeft() const { return GetFloat(900); }
  float MarginTop() const { return GetFloat(904); }
  float MarginRight() const { return GetFloat(908); }
  float MarginBottom() const { return GetFloat(912); }
  TPrint_measurement_units Units() const { return static_cast<TPrint_measurement_units>(GetByte(916)); }
  bool InColour() const { return GetBool(917); }
  void SetInColour(bool v) { SetBool(917, v); }
  bool Landscape() const { return GetByte(918) == 1; }
  void SetLandscape(bool v) { SetByte(918, v ? 1 : 0); }

  // Writers used by SetPrinterSizesToMargins.
  void SetRectAt(std::size_t offset, const platform::TRect& r);
  void SetMargins(float left, float top, float right, float bottom, TPrint_measurement_units units);

private:
  platform::TRect RectAt(std::size_t offset) const;
};

// Settings for A4 paper at 600 printer units per inch, margins of 15 mm,
// portrait, a footer with the page number; ready to print.
TQMPrinter_rec DefaultPrinterRec();

// Stores the margins (in units) and recomputes the paper and printable
// rectangles, the page size and every printer-unit measure from them, the
// paper size and the orientation. Margins that leave no printable area are
// cut to leave one printer unit at least.
void SetPrinterSizesToMargins(float left, float right, float top, float bottom, TPrint_measurement_units units,
                              TQMPrinter_rec& rec);
// Store the text (cut to 80 characters) in the record.
void SetHeader(const std::u16string& text, TQMPrinter_rec& rec);
void SetFooter(const std::u16string& text, TQMPrinter_rec& rec);
// Swaps the rectangle's width and height about its top-left corner.
void InvertTheRect(platform::TRect& r);

}  // namespace qm::views
