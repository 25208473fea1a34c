// The holder's cells for grids that show its lists: heading-row and
// row-number cells, and the file-name cell of a statistics list.
#include "datamodel/descriptive_labels.h"
#include "datamodel/quillmark_holder.h"
#include "datamodel/stats_list.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"

namespace qm::datamodel {

namespace {

// The cast assigns only the heading part of D and leaves the cell's own fields at their defaults.
// From then on the column is the heading's data_column, which also decides main_column, rather
// than TheCol.
drawgrid_data_rec HeadingCell(const TQMBaseDataClass& AList, int32_t TheCol, int32_t TheRow) {
  drawgrid_data_rec D;
  static_cast<grid_head_type32&>(D) = AList.OneGridHeading(TheCol);
  D.cell_column = D.data_column;
  D.cell_row = TheRow;
  D.fixed_cell = true;
  D.main_column = AList.MainWordColumn() == D.cell_column;
  return D;
}

// A row-number cell of any list but a statistics list.
void NumberTheRow(const TQMBaseDataClass& AList, int32_t TheRow, bool ShowingColTotals, drawgrid_data_rec& D) {
  const int32_t total_rows = AList.ColumnTotalRows;
  D.data_kind = TDataKind::WholeNumber;
  D.decimals = 0;
  // Numbering starts below the totals rows: with 3 of them, row 4 is numbered 1. Rows 1 to 3 would
  // get -2 to 0, and the branch below gives them labels instead when totals are showing.
  D.value = TheRow - total_rows;
  if (ShowingColTotals && TheRow > 0 && TheRow <= total_rows) {
    D.data_kind = TDataKind::Text;
    D.text = DescriptiveStatisticsLabel(TheRow, total_rows - kColumnTotalFirstDivision);
  }
}

}  // namespace

// Returns true when the cell lies in row 0 or column 0 and D has been filled. On false D is left
// as it was, and the caller must supply the data cell.
bool TQuillmarkholder::IsAColumnOrRowHeader(const TQMBaseDataClass& AList, int32_t TheCol, int32_t TheRow,
                                            int32_t /*ColumnTotalRows*/, bool ShowingColTotals,
                                            drawgrid_data_rec& D) {
  if (TheRow >= 1 && TheCol >= 1) return false;
  D = HeadingCell(AList, TheCol, TheRow);
  D.data_kind = TDataKind::Text;
  // Row 0 is tested first, so the corner cell shows its column's caption and not a row number.
  if (TheRow == 0) {
    D.text = D.caption;
    return true;
  }
  // Row 1 of a statistics list is the overall row, so the first text is in row 2 and is numbered
  // 1.
  if (dynamic_cast<const TQMStatsList*>(&AList) != nullptr) {
    D.text = TheRow == 1 ? platform::ResourceText("_QMOverall") : platform::IntToDecStr(TheRow - 1);
    return true;
  }
  NumberTheRow(AList, TheRow, ShowingColTotals, D);
  D.is_numeric = true;
  D.alignment = 0;
  return true;
}

drawgrid_data_rec TQuillmarkholder::AStatsFilenameDataRec(const TQMBaseDataClass& AList, int32_t TheCol,
                                                          int32_t TheRow) {
  drawgrid_data_rec D;
  const auto* stats = dynamic_cast<const TQMStatsList*>(&AList);
  // While the global flag is set, or for any other kind of list, the caller gets a default record
  // and no cell is looked up.
  if (platform::Global_Busy_Dont_Show_Data || stats == nullptr) return D;
  if (IsAColumnOrRowHeader(AList, TheCol, TheRow, AList.ColumnTotalRows, false, D)) return D;
  const int32_t index = TheRow - 1;
  // A busy list is not asked for its entry. Row 1 is index 0, and a null entry ends in the same
  // untouched record.
  const TStatsEntry* entry = AList.ListBusy() ? nullptr : stats->Entry(index);
  if (entry == nullptr) return D;
  // HeadingCell marks the cell as fixed, so the flags that make it a data cell must be set after
  // this call.
  D = HeadingCell(AList, TheCol, TheRow);
  D.fixed_cell = false;
  D.in_data = true;
  D.data_kind = TDataKind::Text;
  D.text = stats->FullFileName(index);
  D.julian_date = entry->fdata.date;
  // Deleted here means that the file is not found on disk at this moment; the disk is asked each
  // time the cell is built.
  D.deleted = !platform::DriveAndFileExist(platform::Utf16ToUtf8(D.text));
  return D;
}

}  // namespace qm::datamodel
