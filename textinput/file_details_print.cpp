// Printing the list of chosen texts: a title, a heading row, then one row
// per text with its full name, size, words, contents kind, date and wanted
// state, page after page.
#include "textinput/file_details.h"

#include <algorithm>
#include <array>

#include "platform/rt/datetime.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"

namespace qm::textinput {

namespace {

constexpr int32_t kLeastPrintedPointSize = 8;
constexpr int32_t kCells = 7;

// The printed page's columns: the name at the left of the first, the rest
// ending at their right edges; every cell clipped to its column and to the
// page between its top and bottom margins.
class TListPage {
public:
  explicit TListPage(platform::TPrinter& printer) : fPrinter(printer) {
    const platform::TRect page = printer.PageRect();
    const int32_t W = page.Width(), H = page.Height();
    fTop = H / 10;
    fBottom = H - H / 10;
    const int32_t m = W / 10;
    fEdges[0] = m;
    fEdges[1] = W / 2;
    for (int k = 2; k < kCells; ++k) fEdges[k] = fEdges[1] + (k - 1) * m;
    y = fTop;
  }

  platform::TCanvas& Canvas() { return fPrinter.Canvas(); }
  int32_t LineHeight() { return Canvas().TextExtent(u"Xy").cy; }

  void Cell(int k, const std::u16string& text) {
    platform::TCanvas& canvas = Canvas();
    const int32_t left = k == 0 ? fEdges[0] : fEdges[k - 1];
    const int32_t right = k == 0 ? fEdges[1] : fEdges[k];
    const int32_t x = k == 0 ? left : right - canvas.TextExtent(text).cx;
    canvas.PushClipRect({left, fTop, right, fBottom});
    canvas.TextOut(x, y, text);
    canvas.PopClip();
  }

  // A new page (headings are not repeated) once the rows reach the bottom.
  void NewPageWhenFull() {
    if (y <= fBottom) return;
    fPrinter.NewPage();
    y = fTop;
  }

  int32_t y = 0;

private:
  platform::TPrinter& fPrinter;
  std::array<int32_t, kCells> fEdges{};
  int32_t fTop = 0;
  int32_t fBottom = 0;
};

}  // namespace

void TQMFileDetails::Print(platform::TPrinter* printer, const platform::TFont& AFont, platform::tool_type ATool) {
  if (printer == nullptr) return;
  printer->BeginDoc();
  try {
    TListPage page(*printer);
    platform::TFont& font = page.Canvas().Font;
    font = AFont;
    font.Style = platform::TFontStyle::fsBold;
    font.Size = std::max(kLeastPrintedPointSize, AFont.Size);
    page.Cell(0, platform::FormatResource("_QMToolTextFiles", {platform::Tool_Name(ATool)}));
    page.y += 2 * page.LineHeight();
    const std::array<std::pair<int, const char*>, 6> headings{
        {{0, "_QMFilename"}, {2, "_QMSize"}, {3, "_QMWords"}, {4, "_QMUnicode"}, {5, "_QMDate"}, {6, "_QMWanted"}}};
    for (const auto& [cell, id] : headings) page.Cell(cell, platform::ResourceText(id));
    page.y += page.LineHeight();
    font.Style = platform::TFontStyle::None;
    for (int32_t i = 0; i < FileCount(); ++i) {
      page.NewPageWhenFull();
      const TChosenFileDetailsFullRec d = GetFullFileDetails(i);
      page.Cell(1, platform::Utf8ToUtf16(FullFilename(i)));
      page.Cell(2, SizeAsString(d.size));
      page.Cell(3, WordsAsString(d.words));
      page.Cell(4, KindAsString(d.contents));
      page.Cell(5, FormatJulianDateAsString(d.textual_date, platform::TTimeLinePlotbase::Year));
      page.Cell(6, WantedAsString(d.wanted));
      page.y += page.LineHeight();
    }
    printer->EndDoc();
  } catch (...) {
    if (printer->Printing()) printer->Abort();
    throw;
  }
}

}  // namespace qm::textinput
