// Records that start with a row and a column: the base of cells and of ROW
// records, the cell base with its XF index and the hooks by which
// neighbouring cells join into one MULRK or MULBLANK record, and the ROW
// record itself.
#pragma once

#include <cstdint>

#include "gridxls/base_record.h"
#include "gridxls/sheet_info.h"
#include "gridxls/xls_variant.h"

namespace qm::gridxls {

// Last row and column of a BIFF8 sheet.
inline constexpr int32_t MaxRow = 65535;
inline constexpr int32_t MaxCol = 255;
// Where a cell record keeps its XF index, after its row and column.
inline constexpr int32_t kCellXFPos = 4;
// Rows and columns of a BIFF8 sheet.
inline constexpr int32_t kSheetRows = MaxRow + 1;
inline constexpr int32_t kSheetColumns = MaxCol + 1;

class TBaseRowColRecord : public TRecordKind<TBaseRowColRecord, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 4 data bytes.
  TBaseRowColRecord(uint16_t aId, std::vector<uint8_t> aData);

  uint16_t Row() const;
  void SetRow(uint16_t aRow);
  uint16_t Column() const;
  void SetColumn(uint16_t aColumn);

  // Moves the record by inserted (positive counts) or deleted (negative)
  // rows and columns when SheetInfo says its own sheet is being changed.
  virtual void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                        const TSheetInfo& SheetInfo);
  // Moves a copied record by the given offsets, unchecked.
  virtual void ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset);
  // The size the record will write, once it has brought itself up to date.
  virtual int64_t FixTotalSize(bool NeedsRecalc);

 private:
  void CheckSize() const;
};

class TCellRecord : public TRecordKind<TCellRecord, TBaseRowColRecord> {
 public:
  using TRecordKind::TRecordKind;

  // A record of class TRecord with aDataSize zero bytes at the given cell.
  template <class TRecord = TCellRecord>
  static std::unique_ptr<TRecord> CreateFromData(uint16_t aId, uint16_t aDataSize, uint16_t aRow, uint16_t aCol,
                                                 uint16_t aXF) {
    auto record = std::make_unique<TRecord>(aId, std::vector<uint8_t>(aDataSize));
    record->SetRow(aRow);
    record->SetColumn(aCol);
    record->SetXF(aXF);
    return record;
  }

  uint16_t XF() const;
  void SetXF(uint16_t aXF);

  // The cell's value; a cell without one reads as empty and ignores a value.
  virtual TXlsVariant GetValue() const { return {}; }
  virtual void SetValue(const TXlsVariant&) {}

  // Whether this cell and NextRecord (none after the last) go into one
  // joined record when saved, which must not reach past column MaxCol.
  virtual bool CanJoinNext(const TCellRecord* NextRecord, int32_t aMaxCol) const;
  // Writing a joined record: the first cell writes the header for
  // JoinedRecordSize bytes, the inner ones their parts, the last one the end.
  virtual void SaveFirstMul(TOle2File& Workbook, uint16_t JoinedRecordSize);
  virtual void SaveMidMul(TOle2File& Workbook);
  virtual void SaveLastMul(TOle2File& Workbook);
  virtual int32_t TotalSizeFirst() const;
  virtual int32_t TotalSizeMid() const;
  virtual int32_t TotalSizeLast() const;
};

// ROW: row, first and after-last column, height in twentieths of a point,
// options and the row's XF.
class TRowRecord final : public TRecordKind<TRowRecord, TBaseRowColRecord> {
 public:
  // A loaded ROW; the field at offset 8 is cleared.
  TRowRecord(uint16_t aId, std::vector<uint8_t> aData);
  // A ROW as the engine makes it: height 255, options 0x0100, XF 15.
  static std::unique_ptr<TRowRecord> CreateStandard(uint16_t aRow);

  uint16_t MinCol() const;
  void SetMinCol(uint16_t Value);
  uint16_t MaxCol() const;
  void SetMaxCol(uint16_t Value);
  uint16_t Height() const;
  void SetHeight(uint16_t Value);
  uint16_t Options() const;
  void SetOptions(uint16_t Value);
  // The row's XF when it is formatted, else 15.
  uint16_t XF() const;
  void SetXF(uint16_t Value);

  void ManualHeight();
  void AutoHeight();
  bool IsAutoHeight() const;
  void Hide(bool Value);
  bool IsHidden() const;
  bool IsFormatted() const;
  bool IsModified() const;
  void SetRowOutlineLevel(int32_t Level);

  // Writes the record with its columns narrowed to aMinCol..aMaxCol; the
  // record itself is left as it was.
  void SaveRangeToStream(TOle2File& DataStream, int32_t aMinCol, int32_t aMaxCol);
};

}  // namespace qm::gridxls
