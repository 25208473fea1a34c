// FORMULA: a formula cell, kept byte for byte together with the records
// that belong to it in the stream (its cached text in STRING, and ARRAY,
// TABLE or SHRFMLA records), which it writes right after itself. Its value
// is the result cached in the file; the formula text itself is not read.
//
// Data: row, column, XF, the cached result (8 bytes), options, a reserved
// 32-bit field, then the parsed formula. A result whose last two bytes are
// 0xFFFF is not a number: its first byte says 0 text (in the STRING
// record), 1 boolean, 2 error, 3 empty text, and its third byte holds the
// boolean or the error code.
#pragma once

#include <memory>
#include <vector>

#include "gridxls/rowcol_records.h"

namespace qm::gridxls {

class TKeptFormulaRecord final : public TRecordKind<TKeptFormulaRecord, TCellRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 20 data bytes.
  TKeptFormulaRecord(uint16_t aId, std::vector<uint8_t> aData);

  // A record that follows this formula in the stream and belongs to it.
  void Attach(std::unique_ptr<TBaseRecord> aRecord);
  int32_t AttachedCount() const { return static_cast<int32_t>(fAttached.size()); }
  // The attached record of that id, or none.
  const TBaseRecord* AttachedRecord(uint16_t aId) const;

  TXlsVariant GetValue() const override;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override;
  void SaveToStream(TOle2File& Workbook) override;
  int32_t TotalSize() const override;

 private:
  std::vector<std::unique_ptr<TBaseRecord>> fAttached;
};

}  // namespace qm::gridxls
