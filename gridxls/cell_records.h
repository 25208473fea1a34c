// The records that hold the constant values of worksheet cells:
//   BLANK, NUMBER, RK, BOOLERR   one cell each, as the cell store keeps them;
//   MULBLANK, MULRK              runs of cells as they come from a file,
//                                taken apart into single records on loading.
// On saving, neighbouring BLANK cells and neighbouring RK cells of a row are
// joined into MULBLANK and MULRK records again (see TCellRecordList).
//
// Every single-cell record starts with row, column and XF index (16 bits
// each); BLANK has nothing more, NUMBER a double, RK a 32-bit RK value and
// BOOLERR a value byte and a kind byte (0 boolean, 1 error).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/rowcol_records.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t BLANK = 0x0201;
inline constexpr uint16_t NUMBER = 0x0203;
inline constexpr uint16_t RK = 0x027E;
inline constexpr uint16_t BOOLERR = 0x0205;
inline constexpr uint16_t MULBLANK = 0x00BE;
inline constexpr uint16_t MULRK = 0x00BD;
}  // namespace xlr

class TBlankRecord final : public TRecordKind<TBlankRecord, TCellRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 6 data bytes.
  TBlankRecord(uint16_t aId, std::vector<uint8_t> aData);
  static std::unique_ptr<TBlankRecord> CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF);

  bool CanJoinNext(const TCellRecord* NextRecord, int32_t aMaxCol) const override;
  void SaveFirstMul(TOle2File& Workbook, uint16_t JoinedRecordSize) override;
  void SaveMidMul(TOle2File& Workbook) override;
  void SaveLastMul(TOle2File& Workbook) override;
  int32_t TotalSizeFirst() const override { return 10; }
  int32_t TotalSizeMid() const override { return 2; }
  int32_t TotalSizeLast() const override { return 4; }
};

class TNumberRecord final : public TRecordKind<TNumberRecord, TCellRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 14 data bytes.
  TNumberRecord(uint16_t aId, std::vector<uint8_t> aData);
  // Value 0.
  static std::unique_ptr<TNumberRecord> CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF);

  TXlsVariant GetValue() const override;
  // Takes a number or a date; any other value raises "Invalid cell value".
  void SetValue(const TXlsVariant& Value) override;
};

class TRKRecord final : public TRecordKind<TRKRecord, TCellRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 10 data bytes.
  TRKRecord(uint16_t aId, std::vector<uint8_t> aData);
  // RK value 0.
  static std::unique_ptr<TRKRecord> CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF);

  uint32_t RkValue() const;
  TXlsVariant GetValue() const override;
  // Raises "Invalid cell value" for a value that is not a number or has no
  // RK form; the stored value is then left as it was.
  void SetValue(const TXlsVariant& Value) override;

  bool CanJoinNext(const TCellRecord* NextRecord, int32_t aMaxCol) const override;
  void SaveFirstMul(TOle2File& Workbook, uint16_t JoinedRecordSize) override;
  void SaveMidMul(TOle2File& Workbook) override;
  void SaveLastMul(TOle2File& Workbook) override;
  int32_t TotalSizeFirst() const override { return 14; }
  int32_t TotalSizeMid() const override { return 6; }
  int32_t TotalSizeLast() const override { return 8; }
};

class TBoolErrRecord final : public TRecordKind<TBoolErrRecord, TCellRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 8 data bytes.
  TBoolErrRecord(uint16_t aId, std::vector<uint8_t> aData);
  // The boolean false.
  static std::unique_ptr<TBoolErrRecord> CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF);

  // The boolean, or the text of the error code ("#NULL!" for a code
  // without one).
  TXlsVariant GetValue() const override;
  // A boolean, or the exact text of an error code ("Invalid cell error
  // code" for any other text); other values raise "Invalid cell value".
  void SetValue(const TXlsVariant& Value) override;
};

// A record that holds several cells and hands them out one by one.
class TMultipleValueRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  // Whether every cell has been taken out.
  virtual bool Eof() const = 0;
  // The next cell as a single record.
  virtual std::unique_ptr<TCellRecord> ExtractOneRecord() = 0;

 protected:
  std::unique_ptr<TBaseRecord> CreateLike(uint16_t, std::vector<uint8_t>) const override = 0;
  // The column of the next cell; raises "Error reading Excel records. File
  // invalid" when the run reaches past the last column of a sheet.
  uint16_t NextColumn() const;

  int32_t CurrentCol = 0;
};

// MULBLANK: row, first column, one XF per cell, last column.
class TMulBlankRecord final : public TRecordKind<TMulBlankRecord, TMultipleValueRecord> {
 public:
  using TRecordKind::TRecordKind;
  bool Eof() const override;
  std::unique_ptr<TCellRecord> ExtractOneRecord() override;
};

// MULRK: row, first column, an XF and an RK value per cell, last column.
class TMulRKRecord final : public TRecordKind<TMulRKRecord, TMultipleValueRecord> {
 public:
  using TRecordKind::TRecordKind;
  bool Eof() const override;
  std::unique_ptr<TCellRecord> ExtractOneRecord() override;
};

}  // namespace qm::gridxls
