// The cell store: values to records and back, rows kept in step with their
// cells, row and column edits, and the writing of a sheet's cells.
#include "gridxls/cell_store.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/cell_records.h"
#include "gridxls/label_records.h"
#include "gridxls/ole2_file.h"
#include "gridxls/rk_value.h"
#include "gridxls/setting_records.h"
#include "gridxls/workbook_globals.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Days between the 1900 and the 1904 date systems.
constexpr double k1904Shift = 1462;
// Rows are written in blocks of 32: first the ROW records of the block, then the cells of the same
// rows.
constexpr int32_t kRowBlock = 32;
// Two 32-bit row limits, two 16-bit column limits and two bytes left at zero.
constexpr int32_t kDimensionsDataSize = 14;

// Needed wherever the first and last items are taken for the lowest and highest column, or where
// neighbours are to be joined on saving.
void EnsureSorted(TCellRecordList& aList) {
  if (!aList.Sorted) aList.Sort();
}

}  // namespace

// Rows and columns count from 0, and MaxRow and MaxCol are themselves valid.
void CheckRowCol(int32_t Row, int32_t Col) {
  if (Row < 0 || Row > MaxRow) RaiseXls(msg::InvalidRow, {int64_t{Row}});
  if (Col < 0 || Col > MaxCol) RaiseXls(msg::InvalidColumn, {int64_t{Col}});
}

// ---- TCellList --------------------------------------------------------------

TCellList::TCellList(TWorkbookGlobals& aGlobals, TRowRecordList& aRowRecordList, TColInfoList& aColInfoList)
    : FGlobals(aGlobals), FRowRecordList(aRowRecordList), FColInfoList(aColInfoList) {}

// The position of a list in the store is its row number, so the gap up to Row is filled with empty
// lists. With two lists present, asking for row 4 adds three.
TCellRecordList& TCellList::RowList(int32_t Row) {
  while (Count() <= Row) AddItem(std::make_unique<TCellRecordList>());
  return *Item(Row);
}

void TCellList::AddRecord(std::unique_ptr<TCellRecord> aRecord, int32_t aRow) {
  // A cell read from a file beyond the sheet's last column would load, and
  // then fail on every later use of its row.
  CheckRowCol(aRow, aRecord->Column());
  // Only the cell list grows here. ROW records are not touched; FixRows can add them later.
  RowList(aRow).Add(std::move(aRecord));
}

void TCellList::GetValueX2(int32_t Row, int32_t Col, TXlsCellValue& V, TRTFRunList& RTFRuns) const {
  // The outputs are reset before the lookup, so a missing cell gives a default value and no runs
  // instead of what the caller passed in.
  RTFRuns.clear();
  CheckRowCol(Row, Col);
  V = TXlsCellValue{};
  if (Row >= Count()) return;
  TCellRecordList& cells = *Item(Row);
  int32_t index = 0;
  if (!cells.Find(Col, index)) return;
  const TCellRecord& record = *cells.Items(index);
  V.XF = record.XF();
  V.IsFormula = record.Id() == xlr::FORMULA;
  TRichString rich;
  // The two kinds of text record can carry formatting runs, so they are read as rich strings. All
  // other records answer through GetValue and leave RTFRuns empty.
  if (const auto* label = dynamic_cast<const TLabelSSTRecord*>(&record)) rich = label->AsRichString();
  else if (const auto* rstring = dynamic_cast<const TRStringRecord*>(&record)) rich = rstring->AsRichString();
  else {
    V.Value = record.GetValue();
    return;
  }
  V.Value = rich.Value;
  RTFRuns = rich.RTFRuns;
}

TXlsCellValue TCellList::GetValue(int32_t Row, int32_t Col) const {
  TXlsCellValue value;
  TRTFRunList runs;
  GetValueX2(Row, Col, value, runs);
  return value;
}

// A formatted row wins over the column, and the column over DefaultCellXF. MakeRecord compares
// against this result to decide whether an empty cell needs a record at all.
int32_t TCellList::DefaultXF(int32_t Row, int32_t Col) const {
  if (FRowRecordList.HasRow(Row) && FRowRecordList.Items(Row)->IsFormatted()) return FRowRecordList.Items(Row)->XF();
  int32_t index = 0;
  if (FColInfoList.Find(Col, index)) return FColInfoList.Item(index)->XF;
  return DefaultCellXF;
}

// Chooses the record class from the value, in this order: empty, number or date, text, and the
// rest as a boolean. A null result means that no record is needed, and ReplaceCell then only
// removes the old one.
std::unique_ptr<TCellRecord> TCellList::MakeRecord(int32_t Row, int32_t Col, uint16_t XF, uint16_t DefaultXFValue,
                                                   const TXlsCellValue& Value, const TRTFRunList& RTFRuns,
                                                   bool Options1904) {
  const auto row = static_cast<uint16_t>(Row);
  const auto col = static_cast<uint16_t>(Col);
  const TXlsVariant& v = Value.Value;
  const std::u16string* text = std::get_if<std::u16string>(&v);
  if (VarIsEmpty(v) || VarIsNull(v) || (text != nullptr && text->empty())) {
    // An empty cell that looks like its row or column default carries no information. With any
    // other XF it needs a BLANK to hold the format.
    if (XF == DefaultXFValue) return nullptr;
    return TBlankRecord::CreateFromData(row, col, XF);
  }
  if (VarIsNumeric(v)) {
    double number = VarToDouble(v);
    // Only dates are shifted; a plain number is stored unchanged in both date systems. Date 1500
    // becomes 38 under the 1904 system.
    if (Options1904 && std::holds_alternative<TXlsDate>(v)) number -= k1904Shift;
    uint32_t rk = 0;
    std::unique_ptr<TCellRecord> record;
    // The 4-byte RK form is preferred, and the 8-byte double is used for numbers that EncodeRK
    // refuses. The encoded result serves only as a test here, as SetValue encodes the number
    // again.
    if (EncodeRK(number, rk)) record = TRKRecord::CreateFromData(row, col, XF);
    else record = TNumberRecord::CreateFromData(row, col, XF);
    record->SetValue(number);
    return record;
  }
  if (text != nullptr) {
    // The label works on the shared string table of the workbook globals, so that table has to
    // outlive the record.
    auto label = TLabelSSTRecord::CreateFromData(row, col, XF, &FGlobals.SST());
    if (RTFRuns.empty()) label->SetAsString(*text);
    else label->SetAsRichString({*text, RTFRuns});
    return label;
  }
  auto boolean = TBoolErrRecord::CreateFromData(row, col, XF);
  // Whatever is neither empty, numeric nor text ends here; SetValue raises if it is not a boolean.
  boolean->SetValue(v);
  return boolean;
}

// Collects what a write needs to know before anything is replaced. Place.Index is a position in
// the row's list, so that list must not change between this call and ReplaceCell.
TCellList::TCellPlace TCellList::PlaceCell(int32_t Row, int32_t Col) {
  CheckRowCol(Row, Col);
  // The row record must exist before ReplaceCell, which reads and widens its column limits.
  FRowRecordList.AddRow(Row);
  TCellPlace place;
  place.DefaultXF = static_cast<uint16_t>(DefaultXF(Row, Col));
  place.Found = Row < Count() && Item(Row)->Find(Col, place.Index);
  // An existing cell keeps its own format when the caller names none; a new one takes the default.
  place.XF = place.Found ? Item(Row)->Items(place.Index)->XF() : place.DefaultXF;
  return place;
}

// Removes the old record, tidies the rows, then puts in the new record if there is one. Place must
// come from PlaceCell for the same cell.
void TCellList::ReplaceCell(int32_t Row, int32_t Col, const TCellPlace& Place, std::unique_ptr<TCellRecord> Record) {
  if (Place.Found) Item(Row)->Delete(Place.Index);
  // With a new record on its way the limits can stay, since its column is the one just vacated.
  if (Record == nullptr && Place.Found) FixRowAfterRemoval(Row);
  // This runs after the deletion, so that a row which has just lost its last cell counts as empty.
  TrimTrailingRows(Row, Record != nullptr);
  if (Record == nullptr) return;
  TRowRecord* rowRecord = FRowRecordList.Items(Row);
  // MaxCol is one past the last used column, MinCol is the first used column itself. A cell in
  // column 5 needs a MaxCol of at least 6 and a MinCol of at most 5.
  if (rowRecord->MaxCol() < Col + 1) rowRecord->SetMaxCol(static_cast<uint16_t>(Col + 1));
  if (rowRecord->MinCol() > Col) rowRecord->SetMinCol(static_cast<uint16_t>(Col));
  TCellRecordList& cells = RowList(Row);
  int32_t index = 0;
  // The position is looked up again because the deletion may have changed the list; Find sets
  // index to the insertion point when the column is absent.
  cells.Find(Col, index);
  cells.Insert(index, std::move(Record));
}

void TCellList::SetValueX2(int32_t Row, int32_t Col, const TXlsCellValue& Value, const TRTFRunList& RTFRuns,
                           bool Options1904) {
  const TCellPlace place = PlaceCell(Row, Col);
  // A negative XF means that the caller gave no format.
  const uint16_t xf = Value.XF >= 0 ? static_cast<uint16_t>(Value.XF) : place.XF;
  // The new record is complete before the old one goes, so that a value
  // that cannot be stored leaves the cell as it was.
  ReplaceCell(Row, Col, place, MakeRecord(Row, Col, xf, place.DefaultXF, Value, RTFRuns, Options1904));
}

// Called once a cell is gone for good. Remaining cells set new column limits; an emptied row keeps
// its record only if it is marked as modified.
void TCellList::FixRowAfterRemoval(int32_t Row) {
  TCellRecordList& cells = *Item(Row);
  TRowRecord* rowRecord = FRowRecordList.Items(Row);
  if (cells.Count() > 0) {
    EnsureSorted(cells);
    rowRecord->SetMinCol(cells.Items(0)->Column());
    // The list is sorted by now, so the last item has the highest column; + 1 makes the limit
    // exclusive.
    rowRecord->SetMaxCol(static_cast<uint16_t>(cells.Items(cells.Count() - 1)->Column() + 1));
  } else if (rowRecord->IsModified()) {
    rowRecord->SetMinCol(0);
    rowRecord->SetMaxCol(0);
  } else {
    // Only the record goes. The slot stays in place, so the rows below keep their numbers.
    FRowRecordList.SetItems(Row, nullptr);
  }
}

// Walks up from the last row and drops row records that are unmodified and have no cells, stopping
// at the first one that is needed. When a record is about to be inserted the walk ends above Row,
// whose list may still be empty. With Row 4 and ten rows, only rows 9 down to 5 are examined.
void TCellList::TrimTrailingRows(int32_t Row, bool MadeRecord) {
  for (int32_t i = FRowRecordList.Count() - 1; i >= 0 && (!MadeRecord || i > Row); --i) {
    const bool modified = FRowRecordList.HasRow(i) && FRowRecordList.Items(i)->IsModified();
    const bool hasCells = i < Count() && Item(i)->Count() > 0;
    if (modified || hasCells) break;
    FRowRecordList.Delete(i);
  }
  while (Count() > FRowRecordList.Count() && Item(Count() - 1)->Count() == 0) ExtractItem(Count() - 1);
}

void TCellList::SetFormat(int32_t Row, int32_t Col, int32_t XF) {
  CheckRowCol(Row, Col);
  int32_t index = 0;
  if (FRowRecordList.HasRow(Row) && Row < Count() && Item(Row)->Find(Col, index)) {
    // An existing cell keeps its value and changes only its format.
    Item(Row)->Items(index)->SetXF(static_cast<uint16_t>(XF));
    return;
  }
  // With a null value, MakeRecord creates a BLANK for a format other than the default, and no
  // record for the default itself.
  SetValueX2(Row, Col, TXlsCellValue{TXlsNull{}, XF, false}, {}, false);
}

void TCellList::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                         const TSheetInfo& SheetInfo) {
  // Every row is visited, even those before the insert position, as their cells may have to adapt
  // too.
  for (const auto& cells : Entries())
    cells->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
  if (aColCount > 0) FColInfoList.ArrangeInsertCols(aColPos, aColCount, SheetInfo);
}

void TCellList::DeleteRows(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo) {
  // Counts down so that each removal leaves the positions still to be visited unchanged. Deleting
  // 3 rows from row 5 in a store of 7 lists removes 6, then 5.
  for (int32_t i = std::min(aRow + aCount, Count()) - 1; i >= std::max(aRow, 0); --i) ExtractItem(i);
  // The remaining cells are told of the deletion as an insertion of a negative number of rows.
  for (const auto& cells : Entries()) cells->ArrangeInsertRowsAndCols(aRow, -aCount, 0, 0, SheetInfo);
}

void TCellList::DeleteCols(int32_t aCol, int32_t aCount, const TSheetInfo& SheetInfo) {
  for (const auto& cells : Entries()) {
    int32_t index = 0;
    // The cells of the deleted columns go first; shifting before that would move other cells onto
    // their columns.
    for (int32_t col = aCol; col < aCol + aCount; ++col)
      if (cells->Find(col, index)) cells->Delete(index);
    cells->ArrangeInsertRowsAndCols(0, 0, aCol, -aCount, SheetInfo);
  }
}

namespace {

// Keeps only the formula cells of a copied row.
void KeepOnlyFormulas(TCellRecordList& aList) {
  // Runs backwards, as a deletion moves the later items down by one.
  for (int32_t i = aList.Count() - 1; i >= 0; --i)
    if (aList.Items(i)->Id() != xlr::FORMULA) aList.Delete(i);
}

}  // namespace

void TCellList::InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                  const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  const int32_t rowsPerCopy = LastRow - FirstRow + 1;
  // The present cells are rearranged before any copy is made, so the copies start from records
  // that already carry their shifted rows.
  for (const auto& cells : Entries())
    cells->ArrangeInsertRowsAndCols(DestRow, aCount * rowsPerCopy, 0, 0, SheetInfo);
  int32_t at = DestRow;
  int32_t offset = 0;
  for (int32_t copy = 0; copy < aCount; ++copy) {
    for (int32_t source = FirstRow; source <= LastRow; ++source) {
      auto copied = std::make_unique<TCellRecordList>();
      // A source row beyond the stored lists still yields an empty list, because each inserted row
      // needs one to keep position and row number equal.
      if (source + offset >= 0 && source + offset < Count()) {
        copied->CopyFrom(Item(source + offset));
        if (OnlyFormulas) KeepOnlyFormulas(*copied);
        // The distance is taken from the copied record's own row, which may have been shifted
        // above. A source moved from row 5 to 7 and copied to row 2 is arranged by -5.
        if (copied->Count() > 0) copied->ArrangeCopyRowsAndCols(at - copied->Items(0)->Row(), 0);
      }
      while (Count() < at) AddItem(std::make_unique<TCellRecordList>());
      InsertItem(at, std::move(copied));
      ++at;
      // When the source starts at or after the destination, every inserted list pushes it one
      // place down. Copying rows 5 and 6 to row 2 reads position 5 first and then position 7.
      if (FirstRow >= DestRow) ++offset;
    }
  }
}

void TCellList::InsertAndCopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aCount,
                                  const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  const int32_t width = LastCol - FirstCol + 1;
  const int32_t inserted = aCount * width;
  ArrangeInsertRowsAndCols(0, 0, DestCol, inserted, SheetInfo);
  // Source columns at or after DestCol have just moved by the whole inserted width. Three copies
  // of columns 4 and 5 put at column 2 insert 6 columns, so the sources are read at 10 and 11.
  const int32_t offset = FirstCol < DestCol ? 0 : inserted;
  int32_t dest = DestCol;
  for (int32_t copy = 0; copy < aCount; ++copy) {
    // dest is not reset between copies, so they land side by side from DestCol onwards.
    for (int32_t source = FirstCol; source <= LastCol; ++source, ++dest) {
      for (const auto& cells : Entries()) {
        int32_t index = 0;
        if (!cells->Find(source + offset, index)) continue;
        if (OnlyFormulas && cells->Items(index)->Id() != xlr::FORMULA) continue;
        std::unique_ptr<TBaseRecord> copied = cells->Items(index)->CopyTo();
        auto& cell = static_cast<TCellRecord&>(*copied);
        cell.ArrangeCopyRowsAndCols(0, dest - cell.Column());
        // index still points at the source cell; this call turns it into the insertion point for
        // the copy.
        cells->Find(dest, index);
        // Ownership passes from the base pointer to a cell pointer. The cast holds because the
        // copy was made from a cell record.
        cells->Insert(index, std::unique_ptr<TCellRecord>(static_cast<TCellRecord*>(copied.release())));
      }
    }
  }
  // The column settings were already shifted by ArrangeInsertRowsAndCols, so their source needs
  // the same offset as the cells.
  FColInfoList.CopyCols(FirstCol + offset, LastCol + offset, DestCol, aCount, SheetInfo);
}

// Lists are appended in row order, empty ones included. Rows keep their numbers only if this store
// was empty before.
void TCellList::CopyFrom(const TCellList& aList) {
  for (const auto& cells : aList.Entries()) {
    auto copied = std::make_unique<TCellRecordList>();
    copied->CopyFrom(cells.get());
    AddItem(std::move(copied));
  }
}

// ---- TGxCells ---------------------------------------------------------------

TGxCells::TGxCells(TWorkbookGlobals& aGlobals, TColInfoList& aColInfoList)
    : FRowList(std::make_unique<TRowRecordList>()),
      FCellList(std::make_unique<TCellList>(aGlobals, *FRowList, aColInfoList)) {}

void TGxCells::Clear() {
  // Cell lists and row records are separate stores, so both have to be emptied.
  FCellList->Clear();
  while (FRowList->Count() > 0) FRowList->Delete(FRowList->Count() - 1);
}

void TGxCells::CopyFrom(const TGxCells& aList) {
  // Gaps in the row list are skipped; AddRecord receives a copy of each existing row record.
  for (int32_t row = 0; row < aList.FRowList->Count(); ++row)
    if (aList.FRowList->HasRow(row))
      FRowList->AddRecord(std::unique_ptr<TRowRecord>(
          static_cast<TRowRecord*>(aList.FRowList->Items(row)->CopyTo().release())));
  FCellList->CopyFrom(*aList.FCellList);
}

void TGxCells::AddRow(std::unique_ptr<TRowRecord> aRecord) { FRowList->AddRecord(std::move(aRecord)); }

void TGxCells::AddCell(std::unique_ptr<TCellRecord> aRecord, int32_t aRow) {
  FCellList->AddRecord(std::move(aRecord), aRow);
}

void TGxCells::AddMultipleCells(TMultipleValueRecord& aRecord) {
  while (!aRecord.Eof()) {
    std::unique_ptr<TCellRecord> cell = aRecord.ExtractOneRecord();
    // The row is read first, because the move leaves cell null.
    const int32_t row = cell->Row();
    AddCell(std::move(cell), row);
  }
}

void TGxCells::DeleteRows(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo) {
  // Both lists get the same edit, since a position in either stands for the same row.
  FRowList->DeleteRows(aRow, aCount, SheetInfo);
  FCellList->DeleteRows(aRow, aCount, SheetInfo);
}

void TGxCells::DeleteCols(int32_t aCol, int32_t aCount, const TSheetInfo& SheetInfo) {
  FCellList->DeleteCols(aCol, aCount, SheetInfo);
  // The removal of cells does not update the row records, so their column limits are worked out
  // anew.
  FixMinMaxCols();
}

void TGxCells::InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                 const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  FRowList->InsertAndCopyRows(FirstRow, LastRow, DestRow, aCount, SheetInfo);
  FCellList->InsertAndCopyRows(FirstRow, LastRow, DestRow, aCount, SheetInfo, OnlyFormulas);
}

void TGxCells::InsertAndCopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aCount,
                                 const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  FCellList->InsertAndCopyCols(FirstCol, LastCol, DestCol, aCount, SheetInfo, OnlyFormulas);
  FixMinMaxCols();
}

// Recomputes the limits of every existing row record from its cells. Unlike FixRowAfterRemoval it
// removes no record: a row without cells gets 0 and 0.
void TGxCells::FixMinMaxCols() {
  for (int32_t row = 0; row < FRowList->Count(); ++row) {
    if (!FRowList->HasRow(row)) continue;
    TRowRecord* record = FRowList->Items(row);
    if (row < FCellList->Count() && FCellList->Items(row)->Count() > 0) {
      TCellRecordList& cells = *FCellList->Items(row);
      EnsureSorted(cells);
      record->SetMinCol(cells.Items(0)->Column());
      record->SetMaxCol(static_cast<uint16_t>(cells.Items(cells.Count() - 1)->Column() + 1));
    } else {
      record->SetMinCol(0);
      record->SetMaxCol(0);
    }
  }
}

// Adds row records when the cell lists reach further down than the row list. If the row list is
// long enough nothing is added, even for a row with cells but no record; WalkRows writes such
// cells all the same.
void TGxCells::FixRows() {
  if (FRowList->Count() >= FCellList->Count()) return;
  for (int32_t row = 0; row < FCellList->Count(); ++row)
    if (FCellList->Items(row)->Count() > 0) FRowList->AddRow(row);
  // The last row is added even if its list is empty, so that the row list reaches as far as the
  // cell lists.
  FRowList->AddRow(FCellList->Count() - 1);
}

// Finds the used rows from row records and cells together, but the right edge from the row records
// alone, so their MaxCol must be up to date.
TGxCells::TDimensions TGxCells::CalcDimensions() const {
  TDimensions dim;
  // Without any row record or cell, Top stays one greater than Bottom, which makes an empty range.
  dim.Top = FRowList->Count();
  for (int32_t row = 0; row < FRowList->Count(); ++row)
    if (FRowList->HasRow(row)) {
      dim.Top = row;
      break;
    }
  dim.Bottom = FRowList->Count() - 1;
  // Cells in rows without a ROW record are written too, never dropped.
  for (int32_t row = 0; row < FCellList->Count(); ++row)
    if (FCellList->Items(row)->Count() > 0) {
      dim.Top = std::min(dim.Top, row);
      dim.Bottom = std::max(dim.Bottom, row);
    }
  for (int32_t row = 0; row < FRowList->Count(); ++row)
    if (FRowList->HasRow(row)) dim.Right = std::max<int32_t>(dim.Right, FRowList->Items(row)->MaxCol());
  // MaxCol is exclusive while Right is the last column itself: limits of 4 and 7 give a Right of
  // 6.
  if (dim.Right > 0) --dim.Right;
  return dim;
}

// Saving and measuring share this walk so that the two follow the same rows and ranges. A null
// DataStream only adds up sizes.
int64_t TGxCells::WalkRows(TOle2File* DataStream, const TDimensions& Dim, const TXlsCellRange& CellRange) {
  if (DataStream != nullptr) {
    std::vector<uint8_t> data(kDimensionsDataSize, 0);
    SetCardinal(data, 0, static_cast<uint32_t>(std::max(Dim.Top, 0)));
    // The lower row limit and the right column limit are stored one past the last one used.
    SetCardinal(data, 4, static_cast<uint32_t>(Dim.Bottom + 1));
    SetWord(data, 8, Dim.Left);
    SetWord(data, 10, Dim.Right + 1);
    DataStream->WriteHeader(xlr::DIMENSIONS, kDimensionsDataSize);
    DataStream->WriteMem(data.data(), kDimensionsDataSize);
  }
  int64_t total = RecordHeaderSize + kDimensionsDataSize;
  // Rows come from Dim, columns from the requested range. Dim.Right goes only into the DIMENSIONS
  // record.
  const TXlsCellRange cells{CellRange.Left, Dim.Top, CellRange.Right, Dim.Bottom};
  // The blocks count from Dim.Top, not from row 0: rows 10 to 50 are written as 10 to 41 and 42 to
  // 50.
  for (int32_t first = Dim.Top; first <= Dim.Bottom; first += kRowBlock) {
    const int32_t last = std::min(first + kRowBlock - 1, Dim.Bottom);
    for (int32_t row = first; row <= last; ++row) {
      if (!FRowList->HasRow(row)) continue;
      TRowRecord* record = FRowList->Items(row);
      if (DataStream != nullptr) record->SaveRangeToStream(*DataStream, CellRange.Left, CellRange.Right);
      total += record->TotalSize();
    }
    // The cell lists may end before the row records do, hence the second bound.
    for (int32_t row = first; row <= last && row < FCellList->Count(); ++row) {
      TCellRecordList& list = *FCellList->Items(row);
      // Sorting comes before both saving and measuring, because cells can be joined only when
      // neighbours in the sheet are neighbours in the list.
      EnsureSorted(list);
      if (DataStream != nullptr) list.SaveRangeToStream(*DataStream, cells);
      total += list.TotalRangeSize(cells, false);
    }
  }
  return total;
}

void TGxCells::SaveToStream(TOle2File& DataStream) { WalkRows(&DataStream, CalcDimensions(), WholeSheetRange); }

int64_t TGxCells::TotalSize() { return WalkRows(nullptr, CalcDimensions(), WholeSheetRange); }

namespace {

// Columns pass through unchanged. If the ranges do not meet, Top ends up greater than Bottom and
// the row loop of WalkRows does not run.
TXlsCellRange ClippedRows(const TXlsCellRange& CellRange, int32_t Top, int32_t Bottom) {
  return {CellRange.Left, std::max(CellRange.Top, Top), CellRange.Right, std::min(CellRange.Bottom, Bottom)};
}

}  // namespace

void TGxCells::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  TDimensions dim = CalcDimensions();
  const TXlsCellRange range = ClippedRows(CellRange, dim.Top, dim.Bottom);
  WalkRows(&DataStream, {range.Top, range.Bottom, range.Left, std::min(range.Right, dim.Right)}, range);
}

// Clips the range exactly as SaveRangeToStream does; a change to one has to be made in the other,
// or the size will no longer match the bytes written.
int64_t TGxCells::TotalRangeSize(const TXlsCellRange& CellRange) {
  TDimensions dim = CalcDimensions();
  const TXlsCellRange range = ClippedRows(CellRange, dim.Top, dim.Bottom);
  return WalkRows(nullptr, {range.Top, range.Bottom, range.Left, std::min(range.Right, dim.Right)}, range);
}

}  // namespace qm::gridxls
