// The operator and function tables of formulas, shared by the compiler
// (text to tokens) and the decoder (tokens to text): each operator's sign,
// token id and binding level; each function's upper-case name, its number
// in the file format's function table, and its argument count.
//
// The compiler writes every call in the variable-argument form, so it needs
// only names and numbers; the argument count serves the decoder, which meets
// fixed-argument calls in files written by other programs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "xlswriter/rpn_parser.h"

namespace qm::xlswriter {

// Bits of the byte after the column of a cell in reference tokens: the row,
// the column is relative (written without "$").
inline constexpr uint8_t kPtgRowRelative = 0x80;
inline constexpr uint8_t kPtgColumnRelative = 0x40;

// Tokens that both formulas and name definitions use; an area of another
// sheet is always of the reference class.
inline constexpr uint8_t kPtgMemFunc = 0x29;
inline constexpr uint8_t kPtgArea3d = 0x3B;

struct TXLSOperatorRec {
  std::string_view Sign;
  uint8_t Ptg;
  // Higher binds tighter.
  int Priority;
  TOperatorFixity Fixity;
};

// "(" and ")" share the parenthesis token; "+" and "-" have a row as signs
// and one between operands.
std::span<const TXLSOperatorRec> XLSOperators();
const TXLSOperatorRec* FindXLSOperator(std::string_view ASign, TOperatorFixity AFixity);
const TXLSOperatorRec* FindXLSOperatorByPtg(uint8_t APtg);

struct TXLSFunctionRec {
  std::string_view Name;
  uint16_t Code;
  // kVariableArgs for a variable number of arguments, else the fixed count.
  int32_t ArgsCount;
};

inline constexpr int32_t kVariableArgs = -1;

// The pseudo-function that calls a user-defined function: its first
// argument is the function's name.
inline constexpr std::string_view kUserFunctionName = "<UDF>";
inline constexpr uint16_t kUserFunctionCode = 255;

// How many arguments a call of the function may have. ArgsCount is the
// most a fixed function takes; a few of them leave their last argument out
// (IF, LEFT, VLOOKUP...), and SUBTOTAL takes two or more.
struct TArgumentsAccepted {
  int32_t Least = 0;
  int32_t Most = 0;  // kVariableArgs: no limit of the function's own
};
TArgumentsAccepted ArgumentsAccepted(const TXLSFunctionRec& AFunction);

// Every row, in table order.
std::span<const TXLSFunctionRec> XLSFunctions();
// The row of an upper-case name, or nullptr.
const TXLSFunctionRec* FindXLSFunctionByName(std::string_view AName);
// The row of a function number, or nullptr.
const TXLSFunctionRec* FindXLSFunctionByCode(uint16_t ACode);

}  // namespace qm::xlswriter
