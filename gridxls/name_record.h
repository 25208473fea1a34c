// NAME: a defined name of the workbook, owned by the workbook globals.
//
// Data: options (16 bits), keyboard shortcut (byte), name length in
// characters (byte), token length (16 bits), a sheet word, the name's sheet
// itab (sheet index + 1, 0 for a workbook name), four lengths of optional
// texts, the name (option byte, bit 0 for 16-bit characters, then the
// characters), the tokens.
//
// A name whose formula starts with a 3-D reference names a range; its
// bounds can be read and set. Any other name reads -1 and ignores setters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/base_record.h"
#include "gridxls/sheet_info.h"

namespace qm::gridxls {

class TFormulaContext;

namespace xlr {
inline constexpr uint16_t NAME = 0x0018;
}

class TNameRecord final : public TRecordKind<TNameRecord, TBaseRecord> {
 public:
  // A loaded record; raises "Record with ID 0x.. is invalid" when the name
  // or its tokens do not fit in the data. A record without data (a name
  // made from an empty formula) is kept as it is.
  TNameRecord(uint16_t aId, std::vector<uint8_t> aData);
  // A NAME for Name referring to Formula. Plain references become absolute
  // 3-D references to sheet NameSheetIndex (sheet 0 when negative), whose
  // name is DefaultSheetName; NameSheetIndex >= 0 makes a sheet name.
  // An empty (blank) formula gives a record without data. Parse failures
  // raise the parser's messages; a name over 255 characters "Invalid
  // String record".
  static std::unique_ptr<TNameRecord> CreateFromData(std::u16string_view Name, std::u16string_view Formula,
                                                     int32_t NameSheetIndex, uint32_t OptionFlags,
                                                     std::u16string_view DefaultSheetName,
                                                     TFormulaContext& CellList);

  std::u16string Name() const;
  // The 0-based sheet of a sheet name, -1 for a workbook name.
  int32_t RangeSheet() const;

  // Sheets inserted (removed when SheetCount < 0) at FirstSheet; raises
  // "Too many entries for this kind of record" past sheet 65001.
  void ArrangeInsertSheets(int32_t FirstSheet, int32_t SheetCount);
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo);
  // Points a copied name at the copied sheet SheetInfo.InsSheet; returns
  // this record, which the caller has copied before.
  TNameRecord* ArrangeCopySheet(const TSheetInfo& SheetInfo);
  // The names numbered DeletedNames (1-based, increasing) are gone: the
  // name's formula refers to the others by their new numbers.
  void ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames);

  int32_t GetR1() const;
  int32_t GetR2() const;
  int32_t GetC1() const;
  int32_t GetC2() const;
  int32_t RefersToSheet(const TGetSheet& GetSheet) const;
  void SetR1(int32_t Value);
  void SetR2(int32_t Value);
  void SetC1(int32_t Value);
  void SetC2(int32_t Value);

 private:
  int32_t TokensPos() const;
  int32_t TokenLength() const;
  // The first token's id when it is a 3-D reference or area, else 0.
  uint8_t RangeToken() const;
  int32_t RangeField(int32_t AreaOffset, int32_t RefOffset, bool Column) const;
  // A 3-D reference widened to the area of the same class.
  void MakeArea();
  void SetRangeField(int32_t AreaOffset, int32_t Value, bool Column);
  [[noreturn]] void RaiseBadName(int32_t Token) const;
};

}  // namespace qm::gridxls
