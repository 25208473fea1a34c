// Token ids of BIFF8 parsed formulas, the folding of a token to its base id,
// the error codes of error constants, and the text of cell references as
// formulas print them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gridxls/rowcol_records.h"

namespace qm::gridxls {

namespace ptg {
inline constexpr uint8_t Exp = 0x01, Tbl = 0x02;
inline constexpr uint8_t Add = 0x03, Sub = 0x04, Mul = 0x05, Div = 0x06, Power = 0x07, Concat = 0x08;
inline constexpr uint8_t LT = 0x09, LE = 0x0A, EQ = 0x0B, GE = 0x0C, GT = 0x0D, NE = 0x0E;
inline constexpr uint8_t Isect = 0x0F, Union = 0x10, Range = 0x11;
inline constexpr uint8_t Uplus = 0x12, Uminus = 0x13, Percent = 0x14, Paren = 0x15, MissArg = 0x16, Str = 0x17;
inline constexpr uint8_t Attr = 0x19, Sheet = 0x1A, EndSheet = 0x1B;
inline constexpr uint8_t Err = 0x1C, Bool = 0x1D, Int = 0x1E, Num = 0x1F;
// Operand and function tokens in their reference-class form (0x2X).
inline constexpr uint8_t Array = 0x20, Func = 0x21, FuncVar = 0x22, Name = 0x23, Ref = 0x24, Area = 0x25;
inline constexpr uint8_t MemArea = 0x26, MemErr = 0x27, MemNoMem = 0x28, MemFunc = 0x29;
inline constexpr uint8_t RefErr = 0x2A, AreaErr = 0x2B, RefN = 0x2C, AreaN = 0x2D, MemAreaN = 0x2E, MemNoMemN = 0x2F;
inline constexpr uint8_t NameX = 0x39, Ref3d = 0x3A, Area3d = 0x3B, RefErr3d = 0x3C, AreaErr3d = 0x3D;

// Class bits of operand and function tokens.
inline constexpr uint8_t ClassMask = 0x60;
inline constexpr uint8_t ClassRef = 0x20, ClassValue = 0x40, ClassArray = 0x60;

// Attribute bits of Attr.
inline constexpr uint8_t AttrChoose = 0x04, AttrSum = 0x10, AttrSpace = 0x40;
}  // namespace ptg

// The reference-class id a token stands for: the value- and array-class
// forms of an operand or function token fold onto it.
constexpr uint8_t BaseTokenId(uint8_t token) {
  return (token & 0x40) != 0 ? static_cast<uint8_t>((token & 0x3F) | 0x20) : static_cast<uint8_t>(token & 0x3F);
}

// The text of an error code ("#DIV/0!"), or "#GRIDXLS_UNKNOWN".
std::u16string_view ErrorCodeText(uint8_t code);
// The code of an error text given in upper case, or none.
std::optional<uint8_t> ErrorCodeOf(std::u16string_view upperText);
// Whether the code is one of the error codes.
bool IsErrorCode(uint8_t code);
// The length of the longest error text.
int32_t MaxErrorTextLength();

// Column word bits: the low byte is the 0-based column.
inline constexpr uint16_t ColumnIsRelative = 0x4000;
inline constexpr uint16_t RowIsRelative = 0x8000;

// "A" for column 1, "Z" for 26, "AA" for 27, "IV" for 256.
std::u16string ColumnLetters(int32_t Column);
// "B1", "$B$1" and the mixed forms, from a 0-based row and a column word.
std::u16string CellReferenceText(uint16_t Row, uint16_t ColumnWord);
// An area as "1:3" (every column), "A:B" (every row) or "A1:B2".
std::u16string AreaText(uint16_t FirstRow, uint16_t LastRow, uint16_t FirstColumnWord, uint16_t LastColumnWord);

}  // namespace qm::gridxls
