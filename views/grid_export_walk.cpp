// The export walk over a list grid's chosen cells, its file-export mode
// guard and the report of how an export ended.
#include "views/grid_export_walk.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "views/saved_file_offer.h"

namespace qm::views {

namespace {

// Exports chosen cells by letting the inherited text and XML walkers run over a grid of the same
// size and answering their callbacks from the list grid. The constructor turns the chosen numbers
// into flags, by which the callbacks pass or skip rows and columns. SaveText, SaveXML and WalkInto
// first set the separator and writer that the callbacks read, then start a walker. A stop noticed
// at a row is remembered in fStopped, which Outcome reads at the end. TFileExportMode and
// ReportExportOutcome serve the caller around the walk.
std::vector<bool> ChosenSet(const std::vector<int32_t>& numbers, int32_t size) {
  std::vector<bool> chosen(static_cast<std::size_t>(std::max(size, 0)), false);
  // Numbers out of range are dropped and repeats do no harm: 0, 2, 2, 9 with size 4 set flags 0
  // and 2.
  for (const int32_t n : numbers)
    if (n >= 0 && n < size) chosen[static_cast<std::size_t>(n)] = true;
  return chosen;
}

// A folder of its own for a walk whose text nobody reads; gone afterwards.
class TScratchFolder {
public:
  TScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_export_XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the path is taken from pattern afterwards;
    // on failure fPath stays empty, which Made reports.
    if (mkdtemp(pattern.data()) != nullptr) fPath = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!fPath.empty()) std::filesystem::remove_all(fPath, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  bool Made() const { return !fPath.empty(); }
  std::string File() const { return (std::filesystem::path(fPath) / "walk.txt").string(); }

private:
  std::string fPath;
};

}  // namespace

// With 2 header lines, grid rows 0 and 1 give 1 and 2, row 2 (the heading row) gives 0, and row 3
// onwards keep their own number.
int32_t ExportChoiceNumberOfRow(int32_t r, int32_t headerLines) {
  if (r < headerLines) return r + 1;
  return r == headerLines ? 0 : r;
}

// The grid's size is copied here once and the grid itself is held by reference, so it must outlive
// the walk and keep its shape meanwhile.
TGridExportWalk::TGridExportWalk(TQMGvStringGrid& grid, const TQMExportSettings& settings) : fGrid(grid) {
  SetColCount(grid.ColCount());
  SetRowCount(grid.RowCount());
  fChosenRows = ChosenSet(settings.rows, grid.RowCount());
  fChosenColumns = ChosenSet(settings.columns, grid.ColCount());
}

TExportOutcome TGridExportWalk::SaveText(const std::string& fileName, const std::u16string& separator) {
  fSeparator = separator.empty() ? u"\t" : separator;
  ExportSuppliedText = true;
  return Outcome(SaveToASCII(fileName));
}

TExportOutcome TGridExportWalk::SaveXML(const std::string& fileName) {
  // GetExportCellText appends the separator to each value, so one left from an earlier SaveText
  // must go.
  fSeparator.clear();
  std::vector<std::u16string> fieldNames;
  for (int32_t position = 0; position < ColCount(); ++position) {
    // The same test as in IsColumnExported, which keeps the field names in step with the exported
    // columns.
    if (!ColumnChosen(position)) continue;
    const TGridCellRec rec = ExportRecord(position, 0);
    fieldNames.push_back(rec.prefix + rec.text + rec.suffix);
  }
  const std::u16string listElement =
      platform::FormatResource("_QMQuillmarkList", {platform::ResourceText("_QMXMLData")});
  // The full range of columns and rows is passed; the callbacks do the choosing.
  return Outcome(SaveToXML(fileName, listElement, platform::ResourceText("_QMXMLRow"), ChosenHeaderLines(),
                           fieldNames, 0, ColCount() - 1, 0, RowCount() - 1, false));
}

TExportOutcome TGridExportWalk::WalkInto(TExportCellWriter& writer) {
  // The walkers write text as they go; that text goes to a folder of our
  // own and away, never next to the user's file.
  TScratchFolder scratch;
  if (!scratch.Made()) return TExportOutcome::Failed;
  // While this is set, the callbacks send header lines, cells and row ends to the writer instead
  // of the text file.
  fWriter = &writer;
  fSeparator.clear();
  ExportSuppliedText = true;
  const bool walked = SaveToASCII(scratch.File());
  fWriter = nullptr;
  return Outcome(walked);
}

TGridCellRec TGridExportWalk::ExportRecord(int32_t position, int32_t listRow) const {
  const int32_t column = fGrid.ColumnAtPosition(position);
  // Negative list rows stand for the header lines; 0 is the heading row, which SaveXML uses for
  // its field names.
  TGridCellRec rec =
      listRow < 0 ? fGrid.HeaderLineDataRec(column, listRow) : fGrid.GetADrawgridDataRec(column, listRow, true);
  fGrid.DecimalFormatIt(rec, column, listRow);
  return rec;
}

std::vector<std::u16string> TGridExportWalk::ChosenHeaderLines() const {
  std::vector<std::u16string> lines;
  const std::vector<std::u16string>& all = fGrid.HeaderStrings();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (i + 1 < fChosenRows.size() && fChosenRows[i + 1]) lines.push_back(all[i]);
  return lines;
}

bool TGridExportWalk::ColumnChosen(int32_t position) const {
  return position >= 0 && position < static_cast<int32_t>(fChosenColumns.size()) &&
         fChosenColumns[static_cast<std::size_t>(position)];
}

void TGridExportWalk::WriteExportHeader(std::vector<std::u16string>& lines) {
  if (fWriter != nullptr) {
    fWriter->WriteHeaderLines(ChosenHeaderLines());
    return;
  }
  lines = ChosenHeaderLines();
}

bool TGridExportWalk::IsRowExported(int32_t row) {
  platform::MyYieldProcess();
  if (fGrid.On_StatusbarMessage) {
    // The share of the rows visited, this one counted, until the export
    // ends (TFileExportMode).
    const int32_t rows = RowCount();
    // Widened to 64 bits so that the product cannot overflow on long lists. Row 49 of 200 gives 50
    // * 100 / 200, so 25%.
    const std::u16string percent = platform::IntToDecStr(rows > 0 ? (int64_t{row} + 1) * 100 / rows : 0) + u"%";
    fGrid.On_StatusbarMessage(fGrid, row, rows - fGrid.FixedRows(), percent, kStatusProgress);
  }
  // Read after the yield and the status event, so a stop level raised during either takes effect
  // at this row.
  if (platform::panic_mode >= 2) {
    fStopped = true;
    AbortExport();
    return false;
  }
  // Header lines are refused here because WriteExportHeader has already dealt with them.
  if (row < HeaderLineCount()) return false;
  const int32_t number = ExportChoiceNumberOfRow(row, HeaderLineCount());
  return number < static_cast<int32_t>(fChosenRows.size()) && fChosenRows[static_cast<std::size_t>(number)];
}

bool TGridExportWalk::IsColumnExported(int32_t col) { return ColumnChosen(col); }

void TGridExportWalk::GetExportCellText(int32_t col, int32_t row, std::u16string& value) {
  const int32_t listRow = fGrid.GridRowToDataRow(row);
  const TGridCellRec rec = ExportRecord(col, listRow);
  if (fWriter != nullptr) {
    fWriter->WriteCell(col, listRow, rec);
    // The cell has gone to the writer, so the scratch file gets no text for it.
    value.clear();
    return;
  }
  // The separator follows the last chosen column too.
  value = rec.prefix + rec.text + rec.suffix + fSeparator;
}

void TGridExportWalk::EndExportRow(int32_t row) {
  if (fWriter != nullptr) fWriter->EndRow(fGrid.GridRowToDataRow(row));
}

int32_t TGridExportWalk::HeaderLineCount() const { return static_cast<int32_t>(fGrid.HeaderStrings().size()); }

TExportOutcome TGridExportWalk::Outcome(bool written) const {
  // A stop outranks the walker's own result. Nothing resets fStopped, so a stopped walk keeps
  // answering Stopped; make a new object for the next export.
  if (fStopped) return TExportOutcome::Stopped;
  return written ? TExportOutcome::Saved : TExportOutcome::Failed;
}

TFileExportMode::TFileExportMode(TQMGvStringGrid& grid, bool* doingFlag) : fGrid(grid), fDoingFlag(doingFlag) {
  fGrid.SetOutputMode(TQMoutput::FileExport);
  if (fDoingFlag != nullptr) *fDoingFlag = true;
}

TFileExportMode::~TFileExportMode() {
  if (fDoingFlag != nullptr) *fDoingFlag = false;
  fGrid.SetOutputMode(TQMoutput::Screen);
  // Comes last, when the flag is cleared and the grid is back in screen mode.
  fGrid.ReportWorkEnded();
}

void ReportExportOutcome(TExportOutcome outcome, const std::string& fileName, const std::u16string& why) {
  const std::u16string name = platform::Utf8ToUtf16(fileName);
  switch (outcome) {
    case TExportOutcome::Saved:
      OfferToViewSavedFile(fileName, u"");
      break;
    case TExportOutcome::Stopped:
      platform::StoppedWhenProcessingX(name);
      break;
    case TExportOutcome::Failed:
      platform::FailedToSave(name, why);
      break;
  }
}

}  // namespace qm::views
