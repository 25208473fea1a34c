// Text cells:
//   LABELSST  row, column, XF and the index of a shared string (32 bits);
//             the record points at its entry of the workbook's table and
//             counts as one use of it while it lives;
//   LABEL     row, column, XF and the string itself (read only);
//   RSTRING   the same followed by rich-text runs (read only).
#pragma once

#include <cstdint>
#include <memory>

#include "gridxls/rich_string.h"
#include "gridxls/rowcol_records.h"

namespace qm::gridxls {

class TSST;

namespace xlr {
inline constexpr uint16_t LABELSST = 0x00FD;
inline constexpr uint16_t LABEL = 0x0204;
inline constexpr uint16_t RSTRING = 0x00D6;
}  // namespace xlr

class TLabelSSTRecord final : public TRecordKind<TLabelSSTRecord, TCellRecord> {
 public:
  // As read from a file; raises "Record with ID 0x.. is invalid" below 10
  // data bytes. The record has no entry until it is attached.
  TLabelSSTRecord(uint16_t aId, std::vector<uint8_t> aData);
  // A new LABELSST with no entry yet.
  static std::unique_ptr<TLabelSSTRecord> CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF, TSST* aSST);
  ~TLabelSSTRecord() override;

  // Points the record at the entry its stored index names; an index beyond
  // the table raises "Error reading Excel records. File invalid".
  void AttachToSST(TSST* aSST);

  // A copy points at the same entry, which counts one more use.
  std::unique_ptr<TBaseRecord> DoCopyTo() const override;
  // Stores the index the entry got when the table was last saved.
  void SaveToStream(TOle2File& Workbook) override;

  TXlsVariant GetValue() const override;
  // Any value is stored as its text.
  void SetValue(const TXlsVariant& Value) override;
  std::u16string AsString() const;
  void SetAsString(std::u16string_view Value);
  TRichString AsRichString() const;
  void SetAsRichString(const TRichString& Value);

 private:
  void PointAt(int64_t aEntry);

  int64_t pSSTEntry = -1;
  TSST* SST = nullptr;  // not owned
};

// LABEL: the text is kept in the record.
class TLabelRecord final : public TRecordKind<TLabelRecord, TCellRecord> {
 public:
  using TRecordKind::TRecordKind;
  TXlsVariant GetValue() const override { return AsString(); }
  std::u16string AsString() const;
};

// RSTRING: the text, then a 16-bit run count and the runs.
class TRStringRecord final : public TRecordKind<TRStringRecord, TCellRecord> {
 public:
  using TRecordKind::TRecordKind;
  TXlsVariant GetValue() const override { return AsRichString().Value; }
  TRichString AsRichString() const;
};

}  // namespace qm::gridxls
