// Reading a translated formula into an expression tree.
//
// Operators are applied strictly from left to right, with no precedence:
// 2+3*4 is (2+3)*4. Brackets group. A minus where an operand is expected
// negates that operand, so 2*-3 is -6. A function code applies to the
// operand that follows it. Numbers are runs of digits, "." and ";": "v;r"
// is the number v at row r, "v;C" the number v at the row being shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "datamodel/formula_nodes.h"

namespace qm::datamodel {

// Longest formula, typed or translated, a list keeps (its stored form is a
// short string).
inline constexpr std::size_t kMaxFormulaLength = 255;

// The codes of formula errors; each names the message shown for it.
enum TFormulaError : int32_t {
  feMissingBracket = 1,
  feInvalidCharacter = 2,
  feInvalidNumber = 3,
  feOperatorExpected = 4,
  feNumberExpected = 5,
  feBadExpression = 6,
  feQuotesForColumnNamesOnly = 7,
};

// What IntoTree raises for a formula it cannot read.
struct TFormulaSyntaxError {
  TFormulaError code;
};

// The single characters that stand for functions in a translated formula.
inline constexpr char16_t kPiCode = 19;
inline constexpr char16_t kLastFunctionCode = 28;

// The tree of a translated formula; TFormulaSyntaxError when it does not
// read. A formula longer than kMaxFormulaLength is a bad expression.
std::unique_ptr<TNode> IntoTree(std::u16string_view translated);

}  // namespace qm::datamodel
