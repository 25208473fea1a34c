// Records that carry the structure of a workbook stream rather than cell
// content: the version and kind of each section (BOF, EOF), the sheet
// directory (BOUNDSHEET), code names, template and macro-project markers,
// object and text-box records, the shared string table's header, outline
// gutters, panes, and the bases of the records that hold cell ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gridxls/base_record.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t BOF = 0x0809;
inline constexpr uint16_t TEMPLATE = 0x0060;
inline constexpr uint16_t OBPROJ = 0x00D3;
inline constexpr uint16_t OBJ = 0x005D;
inline constexpr uint16_t TXO = 0x01B6;
inline constexpr uint16_t SST = 0x00FC;
inline constexpr uint16_t BOUNDSHEET = 0x0085;
inline constexpr uint16_t CODENAME = 0x01BA;
inline constexpr uint16_t GUTS = 0x0080;
inline constexpr uint16_t PANE = 0x0041;
inline constexpr uint16_t MERGECELLS = 0x00E5;
inline constexpr uint16_t DVAL = 0x01B2;
}  // namespace xlr

// BOF: the start of a section. Only BIFF8 (version 0x0600) is read.
class TBOFRecord final : public TRecordKind<TBOFRecord, TBaseRecord> {
 public:
  TBOFRecord(uint16_t aId, std::vector<uint8_t> aData);
  // 0x0005 workbook globals, 0x0010 worksheet, 0x0020 chart, ...
  uint16_t BOFType() const;
};

class TEOFRecord final : public TRecordKind<TEOFRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
};

class TTemplateRecord final : public TRecordKind<TTemplateRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  // Bytes of an empty TEMPLATE record with its header, when one is written.
  static int32_t GetSize(bool HasTemplate) { return HasTemplate ? RecordHeaderSize : 0; }
  static void SaveNewRecord(TOle2File& Workbook);
};

// Its presence marks a workbook with a macro project.
class TObProjRecord final : public TRecordKind<TObProjRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
};

class TObjRecord final : public TRecordKind<TObjRecord, TBaseRecord> {
 public:
  TObjRecord(uint16_t aId, std::vector<uint8_t> aData);
  // The type of the first sub-record.
  uint16_t ObjId() const { return fObjId; }
  // The object's type, when the first sub-record is the common object data.
  std::optional<uint16_t> CmoId() const { return fCmoId; }

 private:
  uint16_t fObjId;
  std::optional<uint16_t> fCmoId;
};

class TTXORecord final : public TRecordKind<TTXORecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  // A text box as the engine makes it: left and top aligned, text locked.
  static std::unique_ptr<TTXORecord> CreateFromData();
};

class TSSTRecord final : public TRecordKind<TSSTRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  // The number of unique strings.
  uint32_t Count() const;
};

class TBoundSheetRecord final : public TRecordKind<TBoundSheetRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  static std::unique_ptr<TBoundSheetRecord> CreateNew(uint16_t aOptionFlags, std::u16string_view aName);

  // Stream position of the sheet's BOF.
  uint32_t Offset() const;
  void SetOffset(uint32_t aOffset);
  // Bits 0-1 the visibility, the high byte the sheet type.
  uint16_t OptionFlags() const;
  void SetOptionFlags(uint16_t Value);
  std::u16string SheetName() const;
  void SetSheetName(std::u16string_view aName);
};

// The code name macros know a sheet or the workbook by.
class TCodeNameRecord final : public TRecordKind<TCodeNameRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  static std::unique_ptr<TCodeNameRecord> CreateNew(std::u16string_view aName);
  std::u16string SheetName() const;
  void SetSheetName(std::u16string_view aName);
};

// GUTS: the widths of the outline gutters and the numbers of outline levels.
class TGutsRecord final : public TRecordKind<TGutsRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override;

  // The stored level count: the number of levels + 1, or 0.
  int32_t RowLevel() const;
  int32_t ColLevel() const;
  // Sets the count and the gutter width that shows a levels.
  void SetRowLevel(int32_t a);
  void SetColLevel(int32_t a);

  bool RecalcNeeded = false;
};

// PANE: frozen or split panes.
class TPaneRecord final : public TRecordKind<TPaneRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  uint16_t ColSplit() const;
  void SetColSplit(uint16_t Value);
  uint16_t RowSplit() const;
  void SetRowSplit(uint16_t Value);
  uint16_t FirstVisibleRow() const;
  void SetFirstVisibleRow(uint16_t Value);
  uint16_t FirstVisibleCol() const;
  void SetFirstVisibleCol(uint16_t Value);
  // 0 lower right, 1 upper right, 2 lower left, 3 upper left.
  uint16_t ActivePane() const;
  void SetActivePane(uint16_t Value);
  // Makes the active pane one that exists for the splits.
  void EnsureSelectedVisible();
};

// The base of records that hold lists of cell ranges.
class TRangeRecord : public TRecordKind<TRangeRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
};

class TCellMergingRecord final : public TRecordKind<TCellMergingRecord, TRangeRecord> {
 public:
  using TRecordKind::TRecordKind;
};

class TDValRecord final : public TRecordKind<TDValRecord, TRangeRecord> {
 public:
  using TRecordKind::TRecordKind;
};

}  // namespace qm::gridxls
