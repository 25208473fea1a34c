// Cell coordinates and rectangles as the workbook model keeps them, and their
// text form in A1 style: column letters, "$" marks for absolute parts and ":"
// between the two corners of an area.
//
// Coordinates are 0-based; the text form counts rows from 1. A reference
// that names a place outside the sheet (a column past IV, row 0, a row past
// 65536) is refused rather than wrapped into the 8- and 16-bit fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::xlswriter {

// Bits of TCellCoord::RelativeFlags: the column, or the row, was written
// with "$". A rectangle keeps its second corner's bits shifted left by two.
inline constexpr uint8_t kColumnAbsoluteFlag = 0x01;
inline constexpr uint8_t kRowAbsoluteFlag = 0x02;

// The last row and column of a sheet.
inline constexpr int32_t kLastRow = 65535;
inline constexpr int32_t kLastColumn = 255;

struct TCellCoord {
  uint16_t Row = 0;
  uint8_t Column = 0;
  uint8_t RelativeFlags = 0;

  bool operator==(const TCellCoord&) const = default;
};

// Inclusive bounds; nothing forces From <= To.
struct TRangeRect {
  uint16_t RowFrom = 0;
  uint16_t RowTo = 0;
  uint8_t ColumnFrom = 0;
  uint8_t ColumnTo = 0;
  uint8_t RelativeFlags = 0;  // second corner * 4 + first corner

  bool operator==(const TRangeRect&) const = default;
};

// A for 0, Z for 25, AA for 26, IV for 255; empty for a negative column.
std::string ColumnIndexToLetters(int32_t AColumn);
// The column of letters in either case: 0 for "a", 27 for "AB". False for
// the empty text, a character that is not a letter A-Z, or a column past
// the range of AIndex; AIndex is then unchanged.
bool ColumnLettersToIndex(std::string_view ALetters, int32_t& AIndex);

// An optional "$", letters, an optional "$", a row number of decimal
// digits; either case. False, with ACoord unchanged, for any other text and
// for a place outside the sheet.
bool ParseCellRef(std::string_view AText, TCellCoord& ACoord);
// One cell reference (both corners equal), or two joined at the first ":".
// False, with ARect unchanged, when a corner fails.
bool ParseRangeRef(std::string_view AText, TRangeRect& ARect);

bool RectContainsCell(uint16_t ARow, uint8_t AColumn, const TRangeRect& ARect);
// Both rows of the rectangle in ATopRow..ABottomRow and both columns in
// ALeftColumn..ARightColumn.
bool RectInsideBlock(const TRangeRect& ARect, int32_t ATopRow, int32_t ABottomRow,
                     int32_t ALeftColumn, int32_t ARightColumn);

}  // namespace qm::xlswriter
