// The HTML page of a sheet's rectangle: the style classes of its cells'
// formats, then the table row by row.
#include "xlswriter/xls_writer_html.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/rt/utf.h"
#include "xlswriter/xls_hash_list.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_writer_html_css.h"
#include "xlswriter/xls_writer_txt_file.h"

namespace qm::xlswriter {

namespace {

// Large enough that finding the class of each cell stays fast on large
// rectangles.
constexpr uint32_t kCSSHashTableSize = 8191;

// Cuts every byte up to and including the space from both ends, so tabs and line breaks go as
// well. The casts matter where char is signed: the bytes of a multi-byte UTF-8 character are 0x80
// or more and would otherwise compare as negative and be cut. The result points into AText's
// memory and must not outlive it.
std::string_view TrimText(std::string_view AText) {
  while (!AText.empty() && static_cast<unsigned char>(AText.front()) <= ' ') AText.remove_prefix(1);
  while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= ' ') AText.remove_suffix(1);
  return AText;
}

// Text as HTML character data, fit for element content and for attribute
// values in double quotes.
std::string EscapeHTML(std::string_view AText) {
  std::string escaped;
  escaped.reserve(AText.size());
  for (char c : AText) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Inclusive bounds, zero-based, within one sheet.
struct TArea {
  int32_t RowFrom;
  int32_t RowTo;
  int32_t ColumnFrom;
  int32_t ColumnTo;
};

// The constructor does all measuring and collects the style classes; the const methods then only
// read these results, so they may be called in any order and repeatedly.
class THTMLPage {
 public:
  THTMLPage(TSheet& ASheet, const TRangeRect& ARect);

  std::string StyleElement() const;
  std::string TableStart() const;
  // "<tr>" ... "</tr>" of a row of the rectangle.
  std::string Row(int32_t ARow) const;
  int32_t RowFrom() const { return FArea.RowFrom; }
  int32_t RowTo() const { return FArea.RowTo; }

 private:
  // Const although it hands out a changeable cell: FSheet is a reference, so the constness of the
  // page does not extend to the sheet.
  TCell& CellAt(int32_t ARow, int32_t AColumn) const {
    return FSheet.Cells().ItemAt({static_cast<uint16_t>(ARow), static_cast<uint16_t>(AColumn)});
  }
  int32_t ColumnCount() const { return FArea.ColumnTo - FArea.ColumnFrom + 1; }
  // False for a cell that a merged area covers but does not start;
  // otherwise the area the cell's table cell spans and whether it is a
  // merged one.
  bool CellSpan(int32_t ARow, int32_t AColumn, TArea& ASpan, bool& AMerged) const;
  std::string TableCell(int32_t ARow, int32_t AColumn, const TArea& ASpan, bool AMerged) const;

  TSheet& FSheet;
  TArea FArea;
  // The distinct CSS texts; the position of a text is the number in its class name, so entries
  // must not be reordered once FCellMap refers to them.
  THashedStringList FCSSTexts{kCSSHashTableSize};
  std::vector<int32_t> FCellMap;        // class of each cell, row by row
  std::vector<int32_t> FColumnWidths;   // visible width + 1, in pixels
  std::vector<int32_t> FRowHeights;     // visible height + 1, in pixels
};

THTMLPage::THTMLPage(TSheet& ASheet, const TRangeRect& ARect)
    : FSheet(ASheet), FArea{ARect.RowFrom, ARect.RowTo, ARect.ColumnFrom, ARect.ColumnTo} {
  if (FArea.RowTo < FArea.RowFrom || FArea.ColumnTo < FArea.ColumnFrom) {
    // An empty area is normalised to end one before its start, for example 0..-1, which the signed
    // fields can hold. Loops over it run zero times and ColumnCount() gives 0.
    FArea.RowTo = FArea.RowFrom - 1;
    FArea.ColumnTo = FArea.ColumnFrom - 1;
    return;
  }
  for (int32_t c = FArea.ColumnFrom; c <= FArea.ColumnTo; ++c)
    FColumnWidths.push_back(FSheet.Columns().ItemAt(static_cast<uint16_t>(c)).VisibleWidthPx() + 1);
  for (int32_t r = FArea.RowFrom; r <= FArea.RowTo; ++r)
    FRowHeights.push_back(FSheet.Rows().ItemAt(static_cast<uint16_t>(r)).VisibleHeightPx() + 1);

  FCellMap.reserve(FRowHeights.size() * FColumnWidths.size());
  for (int32_t r = FArea.RowFrom; r <= FArea.RowTo; ++r) {
    for (int32_t c = FArea.ColumnFrom; c <= FArea.ColumnTo; ++c) {
      // Cells are grouped by their finished CSS text, not by a format number. If a 2 by 3
      // rectangle has the texts A, B, A and then B, B, C, the map becomes 0, 1, 0, 1, 1, 2 and
      // three classes are kept.
      const std::string css = CellCSSText(CellAt(r, c));
      int32_t index = FCSSTexts.IndexByKey(css);
      if (index < 0) {
        FCSSTexts.Add(css);
        index = FCSSTexts.Count() - 1;
      }
      FCellMap.push_back(index);
    }
  }
}

// Writes the texts by position, so that .xl0 is the first text met and matches the number
// TableCell takes from FCellMap.
std::string THTMLPage::StyleElement() const {
  std::string style = "<style>" + std::string(kLineEnd);
  for (int32_t i = 0; i < FCSSTexts.Count(); ++i)
    style += ".xl" + std::to_string(i) + std::string(kLineEnd) + " {" + FCSSTexts.GetString(i) + "}" +
             std::string(kLineEnd);
  return style + "</style>" + std::string(kLineEnd);
}

// The total uses the same enlarged widths as the cells: visible widths of 64 and 20 pixels give 65
// + 21 = 86.
std::string THTMLPage::TableStart() const {
  int32_t width = 0;
  for (int32_t w : FColumnWidths) width += w;
  return "<table cellpadding=0 cellspacing=0 border=0 width=" + std::to_string(width) +
         " style=\"border-collapse:collapse;\">" + std::string(kLineEnd);
}

bool THTMLPage::CellSpan(int32_t ARow, int32_t AColumn, TArea& ASpan, bool& AMerged) const {
  TRangeRect merged;
  AMerged = FSheet.FindMergedRectContainingCellCoord(static_cast<uint16_t>(ARow), static_cast<uint8_t>(AColumn),
                                                      merged);
  if (!AMerged) {
    ASpan = {ARow, ARow, AColumn, AColumn};
    return true;
  }
  // The inner min and max accept a merged area with its bounds in either order; the outer ones
  // clip it to the rectangle. Merged rows 2..5 and columns 1..3 in a rectangle of rows 4..9 and
  // columns 2..6 leave rows 4..5 and columns 2..3.
  ASpan = {std::max<int32_t>(std::min(merged.RowFrom, merged.RowTo), FArea.RowFrom),
           std::min<int32_t>(std::max(merged.RowFrom, merged.RowTo), FArea.RowTo),
           std::max<int32_t>(std::min(merged.ColumnFrom, merged.ColumnTo), FArea.ColumnFrom),
           std::min<int32_t>(std::max(merged.ColumnFrom, merged.ColumnTo), FArea.ColumnTo)};
  // Only the first cell of the clipped part gets a table cell, (4, 2) in that example. Writing the
  // covered ones too would push the rest of the row to the right.
  return ARow == ASpan.RowFrom && AColumn == ASpan.ColumnFrom;
}

std::string THTMLPage::TableCell(int32_t ARow, int32_t AColumn, const TArea& ASpan, bool AMerged) const {
  // Row-major position, matching the order in which the constructor filled the map. With rows from
  // 5 and columns 2..4, cell (6, 3) is at 1 * 3 + 1 = 4. Both factors are widened before the
  // multiplication.
  const size_t mapIndex =
      static_cast<size_t>(ARow - FArea.RowFrom) * static_cast<size_t>(ColumnCount()) +
      static_cast<size_t>(AColumn - FArea.ColumnFrom);
  std::string td = "<td class=\"xl" + std::to_string(FCellMap[mapIndex]) + "\"";
  if (AMerged)
    td += " colspan=" + std::to_string(ASpan.ColumnTo - ASpan.ColumnFrom + 1) +
          " rowspan=" + std::to_string(ASpan.RowTo - ASpan.RowFrom + 1) + " ";
  int32_t width = 0;
  // The vectors start at the rectangle's first column and row, so the span must already be clipped
  // by CellSpan or these indexes would leave them.
  for (int32_t c = ASpan.ColumnFrom; c <= ASpan.ColumnTo; ++c) width += FColumnWidths[c - FArea.ColumnFrom];
  int32_t height = 0;
  for (int32_t r = ASpan.RowFrom; r <= ASpan.RowTo; ++r) height += FRowHeights[r - FArea.RowFrom];
  td += " width=" + std::to_string(width) + " height=" + std::to_string(height) + ">";

  const TCell& cell = CellAt(ARow, AColumn);
  const std::string text = platform::Utf16ToUtf8(cell.ValueAsString());
  // A view into text, which therefore has to stay alive until the cell is written.
  const std::string_view shown = TrimText(text);
  const bool linked = !cell.Hyperlink().empty();
  if (linked) td += "<a href=\"" + EscapeHTML(platform::Utf16ToUtf8(cell.Hyperlink())) + "\">";
  // A text of nothing but blanks counts as empty because it is trimmed first. The entity bypasses
  // EscapeHTML, which would turn its ampersand into visible text.
  td += shown.empty() ? std::string("&nbsp;") : EscapeHTML(shown);
  if (linked) td += "</a>";
  return td + "</td>" + std::string(kLineEnd);
}

// A row wholly covered by merged areas from above still gives an empty tr element, which the
// rowspan of those areas counts on.
std::string THTMLPage::Row(int32_t ARow) const {
  std::string tr = "<tr>" + std::string(kLineEnd);
  for (int32_t c = FArea.ColumnFrom; c <= FArea.ColumnTo; ++c) {
    TArea span;
    bool merged = false;
    if (CellSpan(ARow, c, span, merged)) tr += TableCell(ARow, c, span, merged);
  }
  return tr + "</tr>" + std::string(kLineEnd);
}

}  // namespace

void TXLSWriterHTML::Save(const std::string& AFileName, const TRangeRect& ARect) {
  SaveTextFile(AFileName, [&](platform::TStream& AStream) { SaveToStream(AStream, ARect); });
}

void TXLSWriterHTML::SaveToStream(platform::TStream& AStream, const TRangeRect& ARect) {
  // The page is complete before the first byte goes out, because the style element precedes the
  // table yet needs the formats of all cells. For an empty rectangle the result is a page with a
  // table without rows.
  const THTMLPage page(FSheet, ARect);
  WriteTextBytes(AStream, "<html>" + std::string(kLineEnd));
  WriteTextBytes(AStream, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" +
                              std::string(kLineEnd));
  WriteTextBytes(AStream, page.StyleElement());
  WriteTextBytes(AStream, page.TableStart());
  for (int32_t r = page.RowFrom(); r <= page.RowTo(); ++r) WriteTextBytes(AStream, page.Row(r));
  WriteTextBytes(AStream, "</table>" + std::string(kLineEnd) + "</html>");
}

}  // namespace qm::xlswriter
