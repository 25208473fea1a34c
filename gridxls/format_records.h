// Number formats: FORMAT records (a format id and its text, stored 8-bit
// when every character fits), the workbook's list of them, and the
// built-in formats 0 to 49 that need no record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/record_lists.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t FORMAT = 0x041E;
}  // namespace xlr

// The first id of a format a workbook defines itself.
inline constexpr int32_t FirstCustomFormatId = 164;

class TFormatRecord final : public TRecordKind<TFormatRecord, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 5 data bytes.
  TFormatRecord(uint16_t aId, std::vector<uint8_t> aData);
  static std::unique_ptr<TFormatRecord> CreateFromData(std::u16string_view Fmt, uint16_t NewID);
  uint16_t FormatId() const;
  std::u16string Value() const;
};

class TFormatRecordList final : public TBaseRecordList {
 public:
  TFormatRecord* Items(int32_t Index) const { return static_cast<TFormatRecord*>(Item(Index)); }
  int32_t Add(std::unique_ptr<TFormatRecord> aRecord);

  // The id of a number-format text: a FORMAT record's, else a built-in
  // one's, else that of a new record (one above the largest id, and at
  // least 164).
  int32_t AddFormat(std::u16string_view Fmt);
  // The text of a format id: its record's, else the built-in text, else
  // the empty text.
  std::u16string GetFormat(int32_t FormatId);
  // A binary search by id, sorting first when needed.
  bool Find(int32_t FormatId, int32_t& Index);
  void Sort();

  bool Sorted = false;
};

// The text of built-in format Id (0..49); the empty text for any other
// id, and for General (0).
std::u16string BuiltInFormat(int32_t Id);

}  // namespace qm::gridxls
