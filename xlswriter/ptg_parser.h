// TPtgParser: the formula decoder. It turns the parsed-expression bytes of a
// formula as a file stores them (tokens in reverse Polish order) back into
// formula text in A1 notation, without the leading "=", so that a read
// workbook offers its formulas as text.
//
// It knows the tokens this library's compiler writes and the common ones of
// other writers; a formula with any other token, or with bytes that do not
// make a whole formula, is reported as not supported and the caller decides
// what to do. Sheet names, defined names and external names come from the
// link table, function names from the function table. Numbers are written
// with "." and up to 15 significant digits, so that the compiler reads the
// text back to the same tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlswriter/xls_link_table.h"
#include "xlswriter/xls_ptg_shared.h"

namespace qm::xlswriter {

enum class TPtgTokenType : uint8_t { ptgOperator, ptgFunction, ptgUDF, ptgOperand };

struct TPtgToken {
  TPtgTokenType TokenType = TPtgTokenType::ptgOperand;
  // The token id as read.
  uint8_t Ptg = 0;
  // The operand bytes, without the id.
  std::string BinaryData;
  // The operator sign, function name or operand text.
  std::string Expression;
  int ArgsCount = 0;
  // Set for tokens that leave no trace in the text (spaces, jumps).
  uint8_t IgnoreToken = 0;
};

class TPtgParser {
 public:
  // The results of Parse.
  static constexpr int kParsed = 0;
  static constexpr int kNotSupported = -1;

  explicit TPtgParser(const TXLSLinkTable& ALinkTable);

  // Decodes ABinaryData, or, when AOptions has the shared-formula bit
  // (0x0008), the bytes of the shared formula of the sheet that covers the
  // cell. The cell is the base of relative shared references. kParsed with
  // the text in Expression(); kNotSupported with an empty Expression().
  // Throws EXLSError EXLS_INVALIDLINKTABLE for a name or reference item the
  // link table does not hold.
  int Parse(uint16_t ASheetIndex, uint16_t ARow, uint8_t AColumn, uint16_t AOptions,
            std::string_view ABinaryData);
  const std::string& Expression() const { return FExpression; }
  // The result of the last Parse.
  int Error() const { return FError; }

  TXLSSharedFormulas& SharedFormulas() { return FSharedFormulas; }
  void Clear() { FTokens.clear(); }

 private:
  bool CutTokens(std::string_view ABinaryData);
  bool BuildExpression();

  int FError = kParsed;
  uint16_t FBaseRow = 0;
  uint8_t FBaseColumn = 0;
  std::string FExpression;
  std::vector<TPtgToken> FTokens;
  TXLSSharedFormulas FSharedFormulas;
  const TXLSLinkTable& FLinkTable;
};

// A number as formula text: up to 15 significant digits, "." as the
// decimal point, an exponent without "+" or leading zeros (1E20, 1.5E-6).
std::string FormatFormulaNumber(double AValue);

}  // namespace qm::xlswriter
