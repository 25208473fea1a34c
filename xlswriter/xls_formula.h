// TXLSFormulaParser: the formula compiler. It turns the text of a cell or
// data-validation formula into the parsed-expression bytes of the file
// format: tokens in reverse Polish order, each a token id followed by its
// operand bytes.
//
// The text is cut and ordered by a TRPNParser; this class classifies every
// token (operator, function, number, string, boolean, missing argument,
// reference or name) and encodes it. References and names go through the
// workbook's link table, which grows with what the formulas point at
// (sheets of other workbooks, names of add-in functions, their reference
// items).
//
// Operators bind, from tightest to loosest: ":" (range), a sign ("-A1"),
// "%", "^", "*" and "/", "+" and "-", "&", then the six comparisons; equal
// levels group from the left. Numbers are read with "." as the decimal
// point, whatever the user's locale.
//
// Typical use by the writer:
//   TXLSFormulaParser Parser(Workbook.LinkTable());
//   std::string Bytes = Parser.Parse(Cell.Formula());       // FORMULA cell
//   std::string Shared = Parser.ParseForSharedFormula(Text, Row, Column);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlswriter/rpn_parser.h"
#include "xlswriter/xls_link_table.h"

namespace qm::xlswriter {

// TToken::TokenSubtype of an operand.
enum TOperandSubtype : int {
  osNumber = 1,
  osCellRef = 2,
  osRect = 3,
  osString = 4,
  os3dRef = 5,           // a cell on one sheet
  os3dRect = 6,          // a rectangle on one or several sheets
  osBoolean = 7,
  osName = 8,            // a defined name of the workbook
  osExternalName = 9,    // a name of another document or an add-in function
  osExternal3dRef = 10,  // a cell in another workbook
  osExternal3dRect = 11,
  osMissingArg = 12,
  os3dRefMsheet = 13,    // a cell over several sheets
};

class TXLSFormulaParser {
 public:
  // The operator and separator lists take the library's list separator as
  // it is now.
  explicit TXLSFormulaParser(TXLSLinkTable& ALinkTable);
  TXLSFormulaParser(const TXLSFormulaParser&) = delete;
  TXLSFormulaParser& operator=(const TXLSFormulaParser&) = delete;

  // The bytes of AFormula (8-bit text in the library code page, with or
  // without its leading "="), without a length prefix; empty for an empty
  // formula. Throws EXLSError EXLS_BADFORMULA with "Invalid formula. "
  // followed by the formula text for whatever goes wrong; what the link
  // table gained before the fault stays.
  std::string Parse(std::string_view AFormula);
  // As Parse, with every relative cell reference written as an offset from
  // the base cell (the form of shared and data-validation formulas).
  std::string ParseForSharedFormula(std::string_view AFormula, uint16_t ABaseRow, uint8_t ABaseColumn);

 private:
  std::string CompileOrRefuse(std::string_view AFormula);
  std::string Compile(std::string_view AFormula);
  void ClassifyToken(TToken& AToken);
  void RewriteUserFunctionCalls();
  void MarkReferenceOperands();
  std::string EncodeToken(const TToken& AToken) const;
  std::string EncodeReference(const TToken& AToken) const;
  std::string JoinWithMemoryFunctions();

  uint16_t FBaseRow = 0;
  uint8_t FBaseColumn = 0;
  bool FSharedFormulaParse = false;
  TRPNParser FRPNParser;
  std::string FListSeparator;
  std::vector<std::string> FOperators;
  std::vector<std::string> FSeparators;
  TXLSLinkTable& FLinkTable;
};

}  // namespace qm::xlswriter
