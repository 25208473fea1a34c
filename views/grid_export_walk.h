// TGridExportWalk: walks the cells a user chose to export from a list grid
// and writes them as separated text or XML, or hands each cell's display
// record to a writer of its own (rich text, workbook). It mirrors the
// list grid's shape and answers the export callbacks of the grid's
// walkers by asking the list grid, so the list grid itself is left as it
// is while a file is written.
//
// Rows are chosen by the save-as dialog's numbers (0 the heading row,
// 1 .. header lines the header lines, then the grid rows of the list);
// columns by their displayed position. Header lines never come as rows:
// the chosen ones are written once, before the rows. The walk yields at
// every row, reports progress to the grid's status-bar event, and stops,
// writing nothing, once the stop level reaches 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "views/export_settings.h"
#include "views/list_grid.h"

namespace qm::views {

enum class TExportOutcome : uint8_t { Saved, Stopped, Failed };

// The save-as dialog's number of grid row r: 0 the heading row, 1 ..
// headerLines the header lines above it, then the list's rows by their
// grid row.
int32_t ExportChoiceNumberOfRow(int32_t r, int32_t headerLines);

// Receives the cells of a walk that writes them itself.
class TExportCellWriter {
public:
  virtual ~TExportCellWriter() = default;
  // Once, before the rows: the chosen header lines.
  virtual void WriteHeaderLines(const std::vector<std::u16string>& lines) = 0;
  // position: the displayed column; listRow as GridRowToDataRow gives it.
  virtual void WriteCell(int32_t position, int32_t listRow, const TGridCellRec& rec) = 0;
  virtual void EndRow(int32_t listRow) = 0;
};

class TGridExportWalk : public platform::TDrawGrid {
public:
  TGridExportWalk(TQMGvStringGrid& grid, const TQMExportSettings& settings);

  // Each cell as prefix + text + suffix + separator, one line per row.
  TExportOutcome SaveText(const std::string& fileName, const std::u16string& separator);
  // Field names: the heading-row texts of the chosen columns, in order.
  TExportOutcome SaveXML(const std::string& fileName);
  // The chosen cells into the writer; no file is written.
  TExportOutcome WalkInto(TExportCellWriter& writer);

  // The formatted display record of a cell (position, list row).
  TGridCellRec ExportRecord(int32_t position, int32_t listRow) const;
  // The chosen header lines, in order.
  std::vector<std::u16string> ChosenHeaderLines() const;
  bool ColumnChosen(int32_t position) const;

protected:
  void WriteExportHeader(std::vector<std::u16string>& lines) override;
  bool IsRowExported(int32_t row) override;
  bool IsColumnExported(int32_t col) override;
  void GetExportCellText(int32_t col, int32_t row, std::u16string& value) override;
  void EndExportRow(int32_t row) override;

private:
  int32_t HeaderLineCount() const;
  TExportOutcome Outcome(bool written) const;

  TQMGvStringGrid& fGrid;
  std::vector<bool> fChosenRows;     // by the dialog's row number
  std::vector<bool> fChosenColumns;  // by displayed position
  std::u16string fSeparator;
  TExportCellWriter* fWriter = nullptr;
  bool fStopped = false;
};

// The grid in output mode 3 (and the grid's DoingRTF or DoingExcel set,
// when given) for the guard's life; both are put back however the export
// ends.
class TFileExportMode {
public:
  explicit TFileExportMode(TQMGvStringGrid& grid, bool* doingFlag = nullptr);
  ~TFileExportMode();
  TFileExportMode(const TFileExportMode&) = delete;
  TFileExportMode& operator=(const TFileExportMode&) = delete;

private:
  TQMGvStringGrid& fGrid;
  bool* fDoingFlag;
};

// Saved: the offer to view the file; Stopped: the stop is reported and the
// file is not offered; Failed: the cannot-save message, with why when known.
void ReportExportOutcome(TExportOutcome outcome, const std::string& fileName, const std::u16string& why = {});

}  // namespace qm::views
