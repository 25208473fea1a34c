// The shared string table of a save: every distinct string value of the
// workbook's cells once, in the exact BIFF8 form it takes in the SST
// record, numbered in order of first appearance; and for every sheet the
// table index of each of its cells, which the LABELSST records carry.
//
// An entry is u16 character count, option byte (bit 0: UTF-16LE, bit 3:
// formatting runs follow), [u16 run count], the characters, [4 bytes per
// run]. Entries are told apart by these bytes, so the same text as 8-bit
// and as UTF-16 characters gives two entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xlswriter/xls_hash_list.h"
#include "xlswriter/xls_value.h"

namespace qm::xlswriter {

class TBiffRecordWriter;
class TWorkbook;

// The option bits of an entry and the size of one formatting run.
inline constexpr uint8_t kSSTUTF16Option = 0x01;
inline constexpr uint8_t kSSTRichOption = 0x08;
inline constexpr size_t kSSTRunSize = 4;

class TSharedStringTable {
 public:
  static constexpr uint32_t kHashTableSize = 4095;

  TSharedStringTable() : FSST(kHashTableSize) {}

  // The index of the entry with exactly these bytes, appended when new.
  uint32_t AddEntry(const std::string& AEntry);
  int32_t Count() const { return FSST.Count(); }
  // Cell texts cut to kMaxWrittenTextLength by BuildSST.
  int32_t TextsCut() const { return FTextsCut; }
  void CountCutText() { ++FTextsCut; }
  const std::string& Entry(int32_t AIndex) const { return FSST.GetString(AIndex); }

  // SST with its CONTINUE records, then EXTSST. A record is continued
  // only between whole characters: a string's header never parts from its
  // first character, and a CONTINUE that goes on with a string's
  // characters begins with the string's option bit 0.
  void Write(TBiffRecordWriter& ARecords) const;

 private:
  int32_t FTextsCut = 0;
  THashedStringList FSST;
};

// The entry of a string value: 8-bit text converted with the library code
// page and compressed when every character is below U+0100, OLE and
// UTF-16 text always as UTF-16LE. Empty for a value that is not a string.
// Texts longer than kMaxWrittenTextLength are cut (CutForCell).
std::string MakeSSTEntry(const TCellValue& AValue);
std::u16string CutForCell(const std::u16string& AText);

// Per sheet, per cell of its store in store order: the cell's SST index
// (0 for a cell without a string value).
using TSSTIndex = std::vector<std::vector<uint32_t>>;

// Fills ATable with the strings of every cell of every sheet, in sheet
// and store order, and returns their indexes. A cell with a rich format
// gets the formatting runs of its text, based on the cell's own font;
// fonts the runs need are added to the workbook's font table.
TSSTIndex BuildSST(TWorkbook& AWorkbook, TSharedStringTable& ATable);

}  // namespace qm::xlswriter
