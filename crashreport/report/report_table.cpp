// The text grid of the report's tables (see report_table.h).
#include "crashreport/report/report_table.h"

#include <algorithm>

#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {

// Measures rows of cells and writes them as a fixed-width grid. A layout starts each column at the
// larger of its caption and its minimum width, then grows as rows go through Widen; its rule,
// header and widths are right only once every row has been seen. TableSectionText keeps that order
// by walking the rows twice, first to measure and then to write. Widths are string sizes, so they
// count bytes, not displayed characters.
TTableLayout::TTableLayout(const std::vector<TTableColumn>& columns) {
  for (const TTableColumn& column : columns) fWidths.push_back(std::max(column.Caption.size(), column.MinimumWidth));
}

void TTableLayout::Widen(const std::vector<std::string>& cells) {
  for (std::size_t i = 0; i < cells.size() && i < fWidths.size(); ++i)
    fWidths[i] = std::max(fWidths[i], cells[i].size());
}

std::size_t TTableLayout::RowLength() const {
  // One "|" per column, a closing "|" and 2 for CR LF: columns of 4 and 6 give 3 + 2 + 10 = 15,
  // and Rule draws 13 dashes.
  std::size_t length = fWidths.size() + 1 + 2;
  for (std::size_t width : fWidths) length += width;
  return length;
}

std::string TTableLayout::HeaderRow(const std::vector<TTableColumn>& columns) const {
  std::vector<std::string> captions;
  for (const TTableColumn& column : columns) captions.push_back(column.Caption);
  return TableRowText(captions, fWidths);
}

std::string TableRowText(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  std::string row;
  // The widths set the number of columns: a missing cell is written as an empty one and a surplus
  // cell is dropped.
  for (std::size_t i = 0; i < widths.size(); ++i) {
    row += '|';
    const std::string_view cell = i < cells.size() ? std::string_view(cells[i]) : std::string_view();
    row += PadRightTo(cell.substr(0, widths[i]), widths[i]);
  }
  row += "|\r\n";
  return row;
}

std::string TableSectionText(std::string_view caption, const std::vector<TTableColumn>& columns,
                             const std::vector<std::vector<std::string>>& rows) {
  TTableLayout layout(columns);
  for (const auto& cells : rows) layout.Widen(cells);
  // Taken after the widening loop; measured earlier, it would be too short whenever a cell is
  // wider than its column started.
  const std::string rule = layout.Rule();
  std::string text = std::string(caption) + ":\r\n" + rule + "\r\n" + layout.HeaderRow(columns) + rule + "\r\n";
  for (const auto& cells : rows) text += TableRowText(cells, layout.Widths());
  return text + rule + "\r\n\r\n";
}

std::string TableCellText(std::string_view text) {
  std::string cell(text);
  // Replaces one character by one, so the cell keeps its length. TableSectionText does not call
  // this; cells have to be passed through it beforehand.
  std::replace_if(cell.begin(), cell.end(), [](char c) { return c == '\r' || c == '\n' || c == '|'; }, '?');
  return cell;
}

std::string EmptySectionText(std::string_view caption) {
  return std::string(caption) + ":\r\n" + std::string(caption.size() + 1, '-') + "\r\n\r\n";
}

}  // namespace qm::crashreport
