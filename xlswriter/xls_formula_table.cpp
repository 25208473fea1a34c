// The rows of the function table.
#include "xlswriter/xls_formula_table.h"

#include <array>

namespace qm::xlswriter {

namespace {

constexpr auto kInfix = TOperatorFixity::Infix;

// The size is spelled out, so it has to change with the rows: one row too many does not compile,
// and one too few leaves an empty row at the end. Signs bind tighter than "^" (60 against 50), so
// -2^2 is grouped as (-2)^2.
constexpr std::array<TXLSOperatorRec, 18> kOperators = {{
    {"(", 0x15, 20, kInfix},
    {")", 0x15, 30, kInfix},
    {"<", 0x09, 35, kInfix},
    {"<=", 0x0A, 35, kInfix},
    {"=", 0x0B, 35, kInfix},
    {">=", 0x0C, 35, kInfix},
    {">", 0x0D, 35, kInfix},
    {"<>", 0x0E, 35, kInfix},
    {"&", 0x08, 38, kInfix},
    {"+", 0x03, 40, kInfix},
    {"-", 0x04, 40, kInfix},
    {"*", 0x05, 45, kInfix},
    {"/", 0x06, 45, kInfix},
    {"^", 0x07, 50, kInfix},
    {"%", 0x14, 55, TOperatorFixity::Postfix},
    {"+", 0x12, 60, TOperatorFixity::Prefix},
    {"-", 0x13, 60, TOperatorFixity::Prefix},
    {":", 0x11, 70, kInfix},
}};

constexpr int32_t V = kVariableArgs;

// Names must be in upper case because the search compares them exactly. For a function with
// optional arguments the count is the most it takes, and ArgumentsAccepted derives the least from
// it. The last row lets the calls made by RewriteUserFunctionCalls be encoded like any other
// function.
constexpr std::array<TXLSFunctionRec, 78> kFunctions = {{
    {"IF", 1, 3},           {"ISERROR", 3, 1},      {"AND", 36, V},
    {"OR", 37, V},          {"NOT", 38, 1},         {"COUNT", 0, V},
    {"SUM", 4, V},          {"AVERAGE", 5, V},      {"MIN", 6, V},
    {"MAX", 7, V},          {"ROW", 8, V},          {"COLUMN", 9, V},
    {"NPV", 11, V},         {"STDEV", 12, V},       {"PRODUCT", 183, V},
    {"SUMPRODUCT", 228, V}, {"FREQUENCY", 252, 2},  {"SUMSQ", 321, V},
    {"SUMX2MY2", 304, V},   {"SUMX2PY2", 305, V},   {"SUMXMY2", 303, V},
    {"SUMIF", 345, V},      {"SIN", 15, 1},         {"COS", 16, 1},
    {"TAN", 17, 1},         {"ATAN", 18, 1},        {"SQRT", 20, 1},
    {"EXP", 21, 1},         {"LN", 22, 1},          {"LOG10", 23, 1},
    {"ABS", 24, 1},         {"INT", 25, 1},         {"SIGN", 26, 1},
    {"ROUND", 27, 2},       {"LOOKUP", 28, V},      {"INDEX", 29, V},
    {"REPT", 30, 2},        {"MID", 31, 3},         {"LEN", 32, 1},
    {"VALUE", 33, 1},       {"MOD", 39, 2},         {"DSUM", 41, 3},
    {"VAR", 46, V},         {"DATE", 65, 3},        {"TIME", 66, 3},
    {"DAY", 67, 1},         {"MONTH", 68, 1},       {"YEAR", 69, 1},
    {"WEEKDAY", 70, 1},     {"HOUR", 71, 1},        {"MINUTE", 72, 1},
    {"SECOND", 73, 1},      {"NOW", 74, 0},         {"HLOOKUP", 101, 4},
    {"VLOOKUP", 102, 4},    {"LOWER", 112, 1},      {"UPPER", 113, 1},
    {"PROPER", 114, 1},     {"LEFT", 115, 2},       {"RIGHT", 116, 2},
    {"TRIM", 118, 1},       {"REPLACE", 119, 4},    {"SUBSTITUTE", 120, 4},
    {"ISERR", 126, 1},      {"ISTEXT", 127, 1},     {"ISNUMBER", 128, 1},
    {"ISBLANK", 129, 1},    {"COUNTA", 169, V},     {"TRUNC", 197, 1},
    {"ROUNDUP", 212, 2},    {"ROUNDDOWN", 213, 2},  {"TODAY", 221, 0},
    {"FLOOR", 285, 2},      {"CEILING", 288, 2},    {"CONCATENATE", 336, V},
    {"SUBTOTAL", 344, 2},   {"COUNTBLANK", 347, 1}, {kUserFunctionName, kUserFunctionCode, V},
}};

}  // namespace

std::span<const TXLSOperatorRec> XLSOperators() { return kOperators; }

// Sign and fixity must both match: "%" is found only as Postfix, and a "-" asked for as Postfix
// gives nullptr.
const TXLSOperatorRec* FindXLSOperator(std::string_view ASign, TOperatorFixity AFixity) {
  for (const TXLSOperatorRec& Operator : kOperators)
    if (Operator.Sign == ASign && Operator.Fixity == AFixity) return &Operator;
  return nullptr;
}

// The first row with the id is returned, so the shared parenthesis id 0x15 gives "(" and never
// ")".
const TXLSOperatorRec* FindXLSOperatorByPtg(uint8_t APtg) {
  for (const TXLSOperatorRec& Operator : kOperators)
    if (Operator.Ptg == APtg) return &Operator;
  return nullptr;
}

std::span<const TXLSFunctionRec> XLSFunctions() { return kFunctions; }

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const TXLSFunctionRec* FindXLSFunctionByName(std::string_view AName) {
  for (const TXLSFunctionRec& Function : kFunctions)
    if (Function.Name == AName) return &Function;
  return nullptr;
}

// Code 0 is a real function, COUNT, so only nullptr tells that a number is unknown.
const TXLSFunctionRec* FindXLSFunctionByCode(uint16_t ACode) {
  for (const TXLSFunctionRec& Function : kFunctions)
    if (Function.Code == ACode) return &Function;
  return nullptr;
}

TArgumentsAccepted ArgumentsAccepted(const TXLSFunctionRec& AFunction) {
  // No lower limit is set here, so a call such as SUM() passes the count check.
  if (AFunction.ArgsCount == kVariableArgs) return {0, kVariableArgs};
  switch (AFunction.Code) {
    case 1:    // IF
    case 70:   // WEEKDAY
    case 101:  // HLOOKUP
    case 102:  // VLOOKUP
    case 115:  // LEFT
    case 116:  // RIGHT
    case 120:  // SUBSTITUTE
    case 197:  // TRUNC
      // One argument may be left out: IF takes 2 to 3, LEFT 1 to 2 and SUBSTITUTE 3 to 4. This
      // holds only while the table row carries the largest count.
      return {AFunction.ArgsCount - 1, AFunction.ArgsCount};
    case 344:  // SUBTOTAL
      // The count in the table is the least here, not the most: two arguments or more.
      return {AFunction.ArgsCount, kVariableArgs};
    default:
      // The count must match exactly, so NOW, with a count of 0, accepts no argument at all.
      return {AFunction.ArgsCount, AFunction.ArgsCount};
  }
}

}  // namespace qm::xlswriter
