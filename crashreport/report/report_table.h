// The plain-text grid every table of a report is written as: the caption
// and ":", a rule of "-", the header row, the rule, the body rows and the
// rule again, followed by an empty line. Cells are separated by "|", each
// padded with blanks to its column's width, so every row of a table has the
// same length. The log file and its XML form read this layout back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::crashreport {

struct TTableColumn {
  std::string Caption;
  std::size_t MinimumWidth = 0;
};

// Column widths from the captions and the cells of the rows, and the rows'
// common length (CR LF included).
class TTableLayout {
public:
  explicit TTableLayout(const std::vector<TTableColumn>& columns);
  void Widen(const std::vector<std::string>& cells);

  const std::vector<std::size_t>& Widths() const { return fWidths; }
  std::size_t RowLength() const;
  // "-" as long as a row without its CR LF.
  std::string Rule() const { return std::string(RowLength() - 2, '-'); }
  std::string HeaderRow(const std::vector<TTableColumn>& columns) const;

private:
  std::vector<std::size_t> fWidths;
};

// One body row: "|", each cell padded (or cut) to its width and "|", CR LF.
std::string TableRowText(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths);

// A whole table section for its rows, widths measured over them.
std::string TableSectionText(std::string_view caption, const std::vector<TTableColumn>& columns,
                             const std::vector<std::vector<std::string>>& rows);

// Every CR, LF and "|" of a cell becomes "?", so that a cell stays in its
// row and column.
std::string TableCellText(std::string_view text);

// A section with nothing in it: the caption, ":", a rule one longer than the
// caption, and an empty line.
std::string EmptySectionText(std::string_view caption);

}  // namespace qm::crashreport
