// A1 references: column letters in bijective base 26 and the parsing of
// cell and area references.
#include "xlswriter/xls_cell_ref.h"

#include <limits>

#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Converts between column letters and numbers, parses A1 text into 0-based coordinates and tests
// rectangles. ParseRangeRef splits at the colon and gives each part to ParseCellRef, which leaves
// the letters to ColumnLettersToIndex and the digits to RowNumberOf. Results are written only
// after every check has passed.
constexpr int32_t kLettersInAlphabet = 26;
constexpr int32_t kRowsInSheet = 65536;

char AsciiUpper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }
bool IsAsciiLetter(char C) { return AsciiUpper(C) >= 'A' && AsciiUpper(C) <= 'Z'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The 1-based row number of a text of decimal digits, or -1 when the text
// is empty, holds another character or names a row past the sheet.
int32_t RowNumberOf(std::string_view AText) {
  if (AText.empty()) return -1;
  int32_t Number = 0;
  for (char C : AText) {
    if (!IsDigit(C)) return -1;
    Number = Number * 10 + (C - '0');
    // Tested after each digit, so Number stays below 655370 however long the text is. Leading
    // zeros pass: "007" is 7.
    if (Number > kRowsInSheet) return -1;
  }
  return Number;
}

}  // namespace

std::string ColumnIndexToLetters(int32_t AColumn) {
  std::string Letters;
  // In 64 bits the largest column plus one does not overflow; -1 gives 0 and skips the loop.
  int64_t N = int64_t{AColumn} + 1;
  while (N > 0) {
    int64_t R = N % kLettersInAlphabet;
    N /= kLettersInAlphabet;
    // There is no zero digit, so remainder 0 is a Z that borrows one from the rest: 701 gives 702,
    // then Z and 26, then Z and 0, making "ZZ".
    if (R == 0) {
      Letters.insert(Letters.begin(), 'Z');
      N -= 1;
    } else {
      Letters.insert(Letters.begin(), static_cast<char>('A' + R - 1));
    }
  }
  return Letters;
}

bool ColumnLettersToIndex(std::string_view ALetters, int32_t& AIndex) {
  if (ALetters.empty()) return false;
  // Reading from the first letter gives the same sum as weighting each
  // letter from the last, and lets the overflow check come early.
  int64_t Number = 0;
  for (char C : ALetters) {
    if (!IsAsciiLetter(C)) return false;
    // "IV" is 9, then 9 * 26 + 22 = 256, so index 255.
    Number = Number * kLettersInAlphabet + (AsciiUpper(C) - 'A' + 1);
    if (Number - 1 > std::numeric_limits<int32_t>::max()) return false;
  }
  AIndex = static_cast<int32_t>(Number - 1);
  return true;
}

bool ParseCellRef(std::string_view AText, TCellCoord& ACoord) {
  uint8_t Flags = 0;
  size_t Pos = 0;
  if (Pos < AText.size() && AText[Pos] == '$') {
    Flags |= kColumnAbsoluteFlag;
    ++Pos;
  }
  const size_t LettersStart = Pos;
  while (Pos < AText.size() && IsAsciiLetter(AText[Pos])) ++Pos;
  const std::string_view Letters = AText.substr(LettersStart, Pos - LettersStart);
  if (Pos < AText.size() && AText[Pos] == '$') {
    Flags |= kRowAbsoluteFlag;
    ++Pos;
  }
  // All the remaining text must be digits, so "A1x" fails here.
  const int32_t RowNumber = RowNumberOf(AText.substr(Pos));
  int32_t Column = 0;
  // Row numbers 0 and -1 both fail the first test. Column is filled before IsValidColumn reads it.
  if (RowNumber < 1 || !ColumnLettersToIndex(Letters, Column) || !IsValidColumn(Column))
    return false;
  ACoord.Row = static_cast<uint16_t>(RowNumber - 1);
  ACoord.Column = static_cast<uint8_t>(Column);
  ACoord.RelativeFlags = Flags;
  return true;
}

bool ParseRangeRef(std::string_view AText, TRangeRect& ARect) {
  const size_t Colon = AText.find(':');
  TCellCoord First;
  TCellCoord Second;
  if (Colon == std::string_view::npos) {
    if (!ParseCellRef(AText, First)) return false;
    Second = First;
  } else if (!ParseCellRef(AText.substr(0, Colon), First) ||
             !ParseCellRef(AText.substr(Colon + 1), Second)) {
    return false;
  }
  ARect.RowFrom = First.Row;
  ARect.ColumnFrom = First.Column;
  ARect.RowTo = Second.Row;
  ARect.ColumnTo = Second.Column;
  // "$A1:B$2" has flags 1 and 2, giving 2 * 4 + 1 = 9.
  ARect.RelativeFlags = static_cast<uint8_t>(Second.RelativeFlags * 4 + First.RelativeFlags);
  return true;
}

bool RectContainsCell(uint16_t ARow, uint8_t AColumn, const TRangeRect& ARect) {
  // Corners stay as written, so a rectangle from "B2:A1" contains no cell.
  return ARect.RowFrom <= ARow && ARow <= ARect.RowTo && ARect.ColumnFrom <= AColumn &&
         AColumn <= ARect.ColumnTo;
}

bool RectInsideBlock(const TRangeRect& ARect, int32_t ATopRow, int32_t ABottomRow,
                     int32_t ALeftColumn, int32_t ARightColumn) {
  auto Inside = [](int32_t Value, int32_t Low, int32_t High) {
    return Low <= Value && Value <= High;
  };
  // Each corner is tested by itself, so reversed corners work too.
  return Inside(ARect.RowFrom, ATopRow, ABottomRow) && Inside(ARect.RowTo, ATopRow, ABottomRow) &&
         Inside(ARect.ColumnFrom, ALeftColumn, ARightColumn) &&
         Inside(ARect.ColumnTo, ALeftColumn, ARightColumn);
}

}  // namespace qm::xlswriter
