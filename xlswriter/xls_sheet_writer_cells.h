// The cell records of a worksheet: which record a cell's value becomes and
// its body.
//
// Numbers of every kind become NUMBER, dates NUMBER with their serial day
// in the 1900 date system, strings LABELSST with their shared-string
// index, Booleans BOOLERR, empty and Null values BLANK. A cell with a
// formula becomes FORMULA whatever its value, the value kept as the cached
// result; a text result follows in a STRING record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rt/datetime.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

class TCell;

struct TCellRecord {
  uint16_t Id;
  std::string Body;
};

// The record of ACell carrying BIFF8 XF index AXFIndex and, for a string,
// shared-string index ASSTIndex; none for a value kind the cell model does
// not keep.
std::optional<TCellRecord> MakeCellRecord(const TCell& ACell, uint16_t AXFIndex, uint32_t ASSTIndex);

// FORMULA with the compiled formula ATokens and the cell's value as its
// cached result; for a non-empty text value, then STRING with the text, and
// CONTINUE records for a text longer than one record holds.
std::vector<TCellRecord> MakeFormulaRecords(const TCell& ACell, uint16_t AXFIndex, const std::string& ATokens);

// The serial day of the 1900 date system, which counts a 29 February
// 1900: days from 1 March 1900 keep their value, earlier ones are one
// less.
double DateTimeToSerial1900(platform::TDateTime ADate);

}  // namespace qm::xlswriter
