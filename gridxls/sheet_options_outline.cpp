// Outline levels of rows and columns, with the GUTS record that sums them up.
#include "gridxls/sheet_options_outline.h"

#include <algorithm>

#include "gridxls/rowcol_ops_attributes.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Reads and sets outline levels, and keeps the sheet's GUTS summary current through a mark instead
// of an immediate count. The setters and NoteDeletion raise RecalcNeeded; RecalcMarkedGuts does
// the work and clears it. It therefore has to run after the last change and before the record is
// written.
constexpr int32_t kGutsDataSize = 8;
// Levels are three bits wide.
constexpr int32_t kMaxOutlineLevel = 7;

void CheckLevel(int32_t Level) {
  if (Level < 0 || Level > kMaxOutlineLevel)
    RaiseXls(msg::PropertyIndexOutOfRange, {int64_t{Level}, std::u16string(u"OutlineLevel"), int64_t{0},
                                            int64_t{kMaxOutlineLevel}});
}

}  // namespace

void TSheetOutline::MarkGuts() {
  if (FSheet.FGuts == nullptr) {
    TBaseRecordList& list = FSheet.FMiscRecords1;
    int32_t at = list.Count();
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i) != nullptr && list.Items(i)->Id() == xlr::DEFAULTROWHEIGHT) {
        at = i;
        break;
      }
    auto guts = std::make_unique<TGutsRecord>(xlr::GUTS, std::vector<uint8_t>(kGutsDataSize, 0));
    // FMiscRecords1 owns the record and FGuts merely points at it, so deleting the record means
    // resetting FGuts too.
    FSheet.FGuts = guts.get();
    list.Insert(at, std::move(guts));
  }
  FSheet.FGuts->RecalcNeeded = true;
}

void TSheetOutline::RecalcMarkedGuts() {
  TGutsRecord* guts = FSheet.FGuts;
  if (guts == nullptr || !guts->RecalcNeeded) return;
  // Both passes work on the same record, so the mark is cleared only after the two of them.
  FSheet.Cells().RowList().CalcGuts(*guts);
  FSheet.Columns().CalcGuts(*guts);
  guts->RecalcNeeded = false;
}

void TSheetOutline::NoteDeletion(int32_t aRow, int32_t aRowCount, int32_t aCol, int32_t aColCount) {
  // A record already marked will be recounted anyway.
  if (FSheet.FGuts == nullptr || FSheet.FGuts->RecalcNeeded) return;
  const TRowRecordList& rows = FSheet.Cells().RowList();
  bool outlined = false;
  // Stops at the first outlined row; with aRow 2 and aRowCount 3 it looks at rows 2 to 4 at most.
  for (int32_t row = std::max(aRow, 0); !outlined && row < aRow + aRowCount && row < rows.Count(); ++row)
    outlined = rows.HasRow(row) && (rows.Items(row)->Options() & kMaxOutlineLevel) != 0;
  for (int32_t i = 0; !outlined && i < FSheet.Columns().Count(); ++i) {
    const TColInfo& column = *FSheet.Columns().Item(i);
    outlined = column.Column >= aCol && column.Column < aCol + aColCount && column.GetColOutlineLevel() != 0;
  }
  if (outlined) FSheet.FGuts->RecalcNeeded = true;
}

int32_t TSheetOutline::GetColOutlineLevel(int32_t aCol) {
  TRowColAttributes attributes(FSheet);
  if (attributes.GetColFormat(aCol) < 0) return 0;
  int32_t index = 0;
  // The result of Find can be ignored, because the format check above has shown that the column
  // has an entry.
  FSheet.Columns().Find(aCol, index);
  return FSheet.Columns().Item(index)->GetColOutlineLevel();
}

void TSheetOutline::SetColOutlineLevel(int32_t aCol, int32_t Level) {
  CheckLevel(Level);
  TRowColAttributes attributes(FSheet);
  // Setting the width creates the column's entry, which the lookup below relies on.
  if (attributes.GetColFormat(aCol) < 0) attributes.SetColWidth(aCol, FSheet.DefColWidth());
  int32_t index = 0;
  FSheet.Columns().Find(aCol, index);
  FSheet.Columns().Item(index)->SetColOutlineLevel(Level);
  MarkGuts();
}

int32_t TSheetOutline::GetRowOutlineLevel(int32_t aRow) {
  TRowRecordList& rows = FSheet.Cells().RowList();
  if (aRow < 0 || aRow > 65535) RaiseXls(msg::InvalidRow, {int64_t{aRow}});
  // The level is the low three bits of the options: 0x0143 gives 3.
  return rows.HasRow(aRow) ? rows.Items(aRow)->Options() & kMaxOutlineLevel : 0;
}

void TSheetOutline::SetRowOutlineLevel(int32_t aRow, int32_t Level) {
  CheckLevel(Level);
  // Checked before AddRow, so a bad row or level adds no record.
  if (aRow < 0 || aRow > 65535) RaiseXls(msg::InvalidRow, {int64_t{aRow}});
  TRowRecordList& rows = FSheet.Cells().RowList();
  rows.AddRow(aRow);
  rows.Items(aRow)->SetRowOutlineLevel(Level);
  MarkGuts();
}

}  // namespace qm::gridxls
