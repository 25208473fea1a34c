// Print settings: the arithmetic from margins, paper and orientation to
// the rectangles a preview and a print job use.
#include "views/printer_rec.h"

#include <algorithm>
#include <cmath>

namespace qm::views {

namespace {

// The paper's upright size, in whole millimetres. It has its own place beside the page size at 560
// and 564, which is turned for landscape, so changing the orientation back and forth never loses
// the original.
constexpr std::size_t kUprightPaperWidth = 532;
constexpr std::size_t kUprightPaperHeight = 536;
// Anything but centimetres and inches counts as millimetres, also a byte in the record that
// matches no unit.
double MillimetresPer(TPrint_measurement_units units) {
  switch (units) {
    case TPrint_measurement_units::centimetres:
      return 10.0;
    case TPrint_measurement_units::inches:
      return 25.4;
    default:
      return 1.0;
  }
}

}  // namespace

platform::TRect TQMPrinter_rec::RectAt(std::size_t offset) const {
  return {GetInt32(offset), GetInt32(offset + 4), GetInt32(offset + 8), GetInt32(offset + 12)};
}

void TQMPrinter_rec::SetRectAt(std::size_t offset, const platform::TRect& r) {
  SetInt32(offset, r.Left);
  SetInt32(offset + 4, r.Top);
  SetInt32(offset + 8, r.Right);
  SetInt32(offset + 12, r.Bottom);
}

// The order of the arguments does not matter: 297 by 210 is stored as 210 by 297. The rectangles
// stay as they were until SetPrinterSizesToMargins runs.
void TQMPrinter_rec::SetPaperSizeMm(int32_t width, int32_t height) {
  SetInt32(kUprightPaperWidth, std::min(width, height));
  SetInt32(kUprightPaperHeight, std::max(width, height));
}

void TQMPrinter_rec::SetMargins(float left, float top, float right, float bottom, TPrint_measurement_units units) {
  SetFloat(900, left);
  SetFloat(904, top);
  SetFloat(908, right);
  SetFloat(912, bottom);
  SetByte(916, static_cast<uint8_t>(units));
}

// Resolution and paper size must be set before SetPrinterSizesToMargins, which reads both from the
// record.
TQMPrinter_rec DefaultPrinterRec() {
  TQMPrinter_rec rec;
  rec.SetUnitsPerInch(600);
  rec.SetPreviewPixelsPerInch(kScreenPixelsPerInch);
  rec.SetPaperSizeMm(210, 297);
  rec.SetInColour(true);
  SetFooter(u"<page number>", rec);
  rec.SetFooterShown(true);
  SetPrinterSizesToMargins(15, 15, 15, 15, TPrint_measurement_units::millimetres, rec);
  rec.SetFetched(1);
  return rec;
}

// The margins come here as left, right, top, bottom, but SetMargins takes left, top, right,
// bottom; swapped arguments would still compile.
void SetPrinterSizesToMargins(float left, float right, float top, float bottom, TPrint_measurement_units units,
                              TQMPrinter_rec& rec) {
  rec.SetMargins(left, top, right, bottom, units);
  int32_t width = std::max(1, rec.GetInt32(kUprightPaperWidth));
  int32_t height = std::max(1, rec.GetInt32(kUprightPaperHeight));
  if (rec.Landscape()) std::swap(width, height);
  rec.SetInt32(560, width);
  rec.SetInt32(564, height);

  const double mm = MillimetresPer(units);
  const auto margin_mm = [mm](float m) { return std::max(0.0, static_cast<double>(m) * mm); };
  const double l = margin_mm(left), t = margin_mm(top);
  // Margins that meet or cross leave a strip of 1 mm: on a width of 210, margins of 150 and 100
  // give a left edge of 150 and a right edge of 151, not 110.
  const double r = std::max(l + 1, width - margin_mm(right));
  const double b = std::max(t + 1, height - margin_mm(bottom));
  rec.SetRectAt(496, {0, 0, width, height});
  rec.SetRectAt(512, {static_cast<int32_t>(std::lround(l)), static_cast<int32_t>(std::lround(t)),
                      static_cast<int32_t>(std::lround(r)), static_cast<int32_t>(std::lround(b))});

  const int32_t upi = std::max(1, rec.UnitsPerInch());
  // At 600 units per inch, 15 mm becomes 354 units and the bottom edge at 282 mm becomes 6661, so
  // the body height below is 6307. The unrounded millimetres are used, not the rounded rectangle
  // at 512.
  const auto units_of = [upi](double millimetres) {
    return static_cast<int32_t>(std::lround(millimetres * mm_to_inch * upi));
  };
  rec.SetPageRect(0, 0);
  rec.SetPageRect(1, 0);
  rec.SetPageRect(2, units_of(width));
  rec.SetPageRect(3, units_of(height));
  const platform::TRect margins{units_of(l), units_of(t), units_of(r), units_of(b)};
  rec.SetRectAt(8, margins);
  rec.SetInt32(4, margins.Bottom - margins.Top);
  rec.SetFloat(24, static_cast<float>(upi) / kScreenPixelsPerInch);
}

void SetHeader(const std::u16string& text, TQMPrinter_rec& rec) {
  // The header's 81 two-byte characters fill bytes 574 to 735, right up to the footer at 736.
  rec.SetWideText(574, kHeaderFooterChars, text);
}

void SetFooter(const std::u16string& text, TQMPrinter_rec& rec) {
  rec.SetWideText(736, kHeaderFooterChars, text);
}

void InvertTheRect(platform::TRect& r) {
  // The width is kept first because the next line changes Right. {10, 20, 110, 70} becomes {10,
  // 20, 60, 120}.
  const int32_t width = r.Width();
  r.Right = r.Left + r.Height();
  r.Bottom = r.Top + width;
}

}  // namespace qm::views
