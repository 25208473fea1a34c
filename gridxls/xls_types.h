// Value types the record lists share with the spreadsheet-file interface:
// a cell range and a sheet's visibility.
#pragma once

#include <cstdint>

namespace qm::gridxls {

// An inclusive range of 0-based rows and columns.
struct TXlsCellRange {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// Every cell of a sheet.
inline constexpr TXlsCellRange WholeSheetRange{0, 0, 255, 65535};

enum class TXlsSheetVisible { sv_Visible, sv_Hidden, sv_VeryHidden };

}  // namespace qm::gridxls
