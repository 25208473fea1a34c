// A list grid saved as an Excel 97-2003 workbook: a title row, the column
// statistics when the grid shows them, the heading row, then the chosen
// cells with their number formats and alignment, on as many sheets as the
// rows need, and a sheet of plot-division headings for plot lists.
//
// The workbook is written only when the walk got through every row: a
// stopped or failed export leaves the previous file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "views/grid_text_exports.h"
#include "xlswriter/xls_file.h"

namespace qm::xlswriter {
class TSheet;
}

namespace qm::views {

TExportOutcome SaveToXLS(TQMGvStringGrid& grid, const TQMExportSettings& settings, const std::string& fileName,
                         const TWorkbookExportDetails& details);

// The built-in number format of a format code: 1 "0", 2 "0.00",
// 3 "0%", anything else General (0).
uint16_t ExcelFormatIndex(int32_t code);

// The workbook being filled by one export.
class TGridWorkbook final : public TExportCellWriter {
public:
  TGridWorkbook(TQMGvStringGrid& grid, const TQMExportSettings& settings, const TWorkbookExportDetails& details);

  // Sheets, widths, the title row and the statistics block.
  void Prepare();
  // Throws when the file cannot be written; the old file then stays.
  void Save(const std::string& fileName);

  // Rows above the data: the heading row sits on this one.
  int32_t BottomOfDescriptives() const { return fBottomOfDescriptives; }
  // Rows per sheet.
  int32_t SheetHeight() const { return fSheetHeight; }
  // The sheet a cell lands on; row and column become the sheet's own.
  int32_t SheetForCell(int32_t& row, int32_t& col) const;

  void WriteHeaderLines(const std::vector<std::u16string>& lines) override;
  void WriteCell(int32_t position, int32_t listRow, const TGridCellRec& rec) override;
  void EndRow(int32_t listRow) override;

private:
  xlswriter::TSheet& Sheet(int32_t index);
  xlswriter::TSheet& LastSheet();
  // Nothing is written outside a sheet's 256 columns.
  bool CellFits(int32_t row, int32_t col) const;
  // The workbook row of a list row; -1 for rows the statistics block holds.
  int32_t WorkbookRow(int32_t listRow) const;
  const datamodel::grid_head_type32& HeadingAt(int32_t position) const;

  void NameSheets();
  void SetColumnWidths();
  void FitColumnWidths();
  void WriteTitleRow();
  void WriteStatistics();

  void SetDescriptiveCell(xlswriter::TSheet& sheet, int32_t row, int32_t col, const std::u16string* text);
  void HeadingCell(int32_t row, int32_t col, bool lastSheet, const std::u16string* text);
  void SetNumber(xlswriter::TSheet& sheet, int32_t row, int32_t col, double value, int32_t code);
  void SetNumberWithDecimals(xlswriter::TSheet& sheet, int32_t row, int32_t col, double value, int32_t decimals,
                             bool percent);
  void WriteNumberCell(const TGridCellRec& rec, int32_t col, int32_t row);
  void FillWithCategoryColour(const TGridCellRec& rec, xlswriter::TSheet& sheet, int32_t row, int32_t col);
  void WriteTimelineHeadings(int32_t col, int32_t row);
  void WriteTimelineCells(int32_t col, int32_t row, const TGridCellRec& rec);
  void WriteDescriptiveRows(const TGridCellRec& rec, int32_t col, int32_t row);
  void WriteTextCell(const TGridCellRec& rec, int32_t col, int32_t row);

  TQMGvStringGrid& fGrid;
  // Fetched from the list when the export starts: what was computed into
  // the list's headings since the grid was bound (the column totals) is
  // in them, where the grid's copy does not have it.
  datamodel::TGrid_header_array fHeadings;
  const TQMExportSettings& fSettings;
  TWorkbookExportDetails fDetails;
  std::vector<int32_t> fChosenColumns;  // displayed positions, ascending
  bool fTotalsShown = false;
  int32_t fStatisticsRows = 0;
  int32_t fBottomOfDescriptives = 2;
  int32_t fSheetHeight = 0xFFFE - 2;
  int32_t fDataSheets = 1;
  bool fHasPlotSheet = false;
  std::unique_ptr<xlswriter::TXLSFile> fExcelFile;
};

}  // namespace qm::views
