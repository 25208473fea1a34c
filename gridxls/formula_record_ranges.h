// The records that travel with formulas: SHRFMLA (a formula shared by a
// block of cells, held until its cells have taken it in), ARRAY (the
// formula of an array-entered range) and TABLE (a what-if data table).
//
// SHRFMLA: first and last row, first and last column (bytes), 2 bytes,
//          token length, tokens.
// ARRAY:   first and last row, first and last column (bytes), options,
//          a 32-bit chain field, token length, tokens.
// TABLE:   first and last row, first and last column (bytes), options,
//          the row input cell (row, column) and the column input cell;
//          0xFFFF in both words marks an absent input cell.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gridxls/base_record.h"

namespace qm::gridxls {

class TShrFmlaRecord final : public TRecordKind<TShrFmlaRecord, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" when the tokens do not fit.
  TShrFmlaRecord(uint16_t aId, std::vector<uint8_t> aData);

  uint16_t FirstRow() const;
  uint16_t LastRow() const;
  uint8_t FirstCol() const;
  uint8_t LastCol() const;
  // The host cell, column shl 16 or row, set by the sheet loader.
  uint32_t Key = 0;

  std::unique_ptr<TBaseRecord> DoCopyTo() const override;
};

class TArrayRecord final : public TRecordKind<TArrayRecord, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" when the tokens do not fit.
  TArrayRecord(uint16_t aId, std::vector<uint8_t> aData);

  // An array range and its tokens stay as loaded when cells move.
  void ArrangeInsertRowsAndCols(int32_t, int32_t, int32_t, int32_t) {}
  void ArrangeCopyRowsAndCols(int32_t, int32_t) {}
};

class TTableRecord final : public TRecordKind<TTableRecord, TBaseRecord> {
 public:
  // Sets option bits 0 and 1; raises "Record with ID 0x.. is invalid"
  // below 16 data bytes.
  TTableRecord(uint16_t aId, std::vector<uint8_t> aData);

  // Rows from aRowPos on move by aRowCount, columns from aColPos on by
  // aColCount; a range pushed off the sheet raises "Too many entries for
  // this kind of record", an input cell pushed off becomes absent.
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount);
  // Everything moves by the offsets, with the same limits.
  void ArrangeCopyRowsAndCols(int32_t DeltaRow, int32_t DeltaCol);

 private:
  void Arrange(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount);
};

}  // namespace qm::gridxls
