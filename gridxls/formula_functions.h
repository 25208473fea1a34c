// The built-in worksheet functions a BIFF8 formula calls by number: their
// names, argument counts and the token classes of their parameters and
// result. The printer reads rows by number, the parser finds them by name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::gridxls {

// The class of a function's result, the same three classes as the value,
// reference and array forms of operand tokens.
enum class TFmReturnType : uint8_t { fmValue = 0, fmRef = 1, fmArray = 2 };

struct TCellFunctionData {
  int32_t Index = 0;  // the BIFF8 function number, equal to the row's position
  std::u16string Name;
  int32_t MinArgCount = 0;
  int32_t MaxArgCount = 0;
  bool Volatile = false;
  TFmReturnType ReturnType = TFmReturnType::fmValue;
  // One letter per parameter: "V" value, "R" reference, "A" array, "-" for
  // none; the last letter stands for every further argument.
  std::u16string ParamType;
};

inline constexpr int32_t FormulaFunctionCount = 368;
// The number a call of a user-defined function carries; its name is the
// call's deepest argument.
inline constexpr int32_t UserDefinedFunctionNumber = 255;
inline constexpr int32_t SumFunctionNumber = 4;

// Rows 0 to 367; numbers without a function hold "NotAFunction<n>"
// placeholders, which no upper-case name can match.
std::span<const TCellFunctionData> FormulaFunctionTable();

// The row whose Name equals UpperName exactly, searched in number order, or
// nullptr.
const TCellFunctionData* FindFormulaFunction(std::u16string_view UpperName);

}  // namespace qm::gridxls
