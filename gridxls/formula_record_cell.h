// FORMULA: a formula cell with its cached result and, for array formulas
// and data tables, its attached ARRAY or TABLE record. The cell store owns
// these records; they move their references with the sheet around them,
// take in the shared formula their cells point to, and write the STRING
// record of a text result themselves.
//
// Data: row, column, XF, the cached result (8 bytes, see
// formula_record_result.h), options (bit 1: calculate on load), a 32-bit
// chain field, the token length, the tokens, any extra data after them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gridxls/formula_record_ranges.h"
#include "gridxls/rowcol_records.h"

namespace qm::gridxls {

inline constexpr int32_t FormulaTokensPos = 22;

class TFormulaRecord final : public TRecordKind<TFormulaRecord, TCellRecord> {
 public:
  // A loaded record: marked to be calculated on load and its result
  // decoded (a text result reads as empty until SetFormulaValue gives the
  // text of the STRING record). Raises "Record with ID 0x.. is invalid"
  // when the tokens do not fit in the data.
  TFormulaRecord(uint16_t aId, std::vector<uint8_t> aData);
  ~TFormulaRecord() override;
  // A new record of aDataSize zero bytes at the cell, holding aValue as
  // its result; the caller copies the tokens in from offset 20.
  static std::unique_ptr<TFormulaRecord> CreateFromData(uint16_t aId, uint16_t aDataSize, uint16_t aRow,
                                                        uint16_t aCol, uint16_t aXF, const TXlsVariant& aValue,
                                                        bool Options1904);

  TXlsVariant GetValue() const override { return FormulaValue; }
  // The cached result as the workbook will show it; the bytes stay as
  // they are.
  void SetFormulaValue(const TXlsVariant& Value) { FormulaValue = Value; }

  TTableRecord* TableRecord() const { return FTableRecord.get(); }
  TArrayRecord* ArrayRecord() const { return FArrayRecord.get(); }
  void SetTableRecord(std::unique_ptr<TTableRecord> Value) { FTableRecord = std::move(Value); }
  void SetArrayRecord(std::unique_ptr<TArrayRecord> Value) { FArrayRecord = std::move(Value); }

  // Whether the formula is only a pointer (PtgExp) to a shared formula or
  // an array; Key is then the host cell, column shl 16 or row.
  bool IsExp(uint32_t& Key) const;
  // Takes in a shared formula's data (SHRFMLA from its token length on),
  // its relative references made plain for this cell. Raises "Record with
  // ID 0x.. is invalid" for data whose tokens do not fit.
  void MixShared(std::span<const uint8_t> PData);

  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo) override;
  void ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) override;

  std::unique_ptr<TBaseRecord> DoCopyTo() const override;
  void SaveToStream(TOle2File& Workbook) override;
  int32_t TotalSize() const override;
  int32_t TotalSizeNoHeaders() const override;
  // With NeedsRecalc the cached result is cleared first.
  int64_t FixTotalSize(bool NeedsRecalc) override;

 private:
  int32_t TokenLength() const;
  void ClearResult();
  bool WritesText() const;
  // Sizes of the attached and text records, without and with headers.
  int32_t ExtraSize(bool WithHeaders) const;
  [[noreturn]] void RaiseUnsupported(int32_t Token) const;

  TXlsVariant FormulaValue;
  std::unique_ptr<TTableRecord> FTableRecord;
  std::unique_ptr<TArrayRecord> FArrayRecord;
};

}  // namespace qm::gridxls
