// The formula parser: formula text such as "=SUM(A1:B2)*2" encoded as a
// BIFF8 parsed formula, reverse-Polish tokens with the token classes
// (reference, value, array) a spreadsheet application expects. Blanks typed
// in the text are kept as space attributes, so the text prints back as it
// was typed. Every result is printed once before it is accepted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gridxls/formula_context.h"
#include "gridxls/formula_functions.h"
#include "gridxls/formula_stacks.h"

namespace qm::gridxls {

class TParseString {
 public:
  // aCellList gives sheet lookups and reference entries (may be null while
  // the text names no sheet); ReturnType is the class wanted for the
  // formula's result.
  TParseString(std::u16string aw, TFormulaContext* aCellList, TFmReturnType ReturnType);
  // As above; with aForce3D every plain reference becomes an absolute 3-D
  // reference to aDefault3DExternSheet ("Sheet1" or "Sheet1:Sheet3").
  TParseString(std::u16string aw, TFormulaContext* aCellList, bool aForce3D, std::u16string aDefault3DExternSheet,
               TFmReturnType ReturnType);

  // Encodes the text, once per parser, or raises the engine's exception
  // with a message naming the fault; after a failure the tokens are partial
  // and must not be copied.
  void Parse();

  // The token length (2 bytes) and the tokens.
  int32_t TotalSize() const;
  void CopyToPtr(std::span<uint8_t> Ptr, int32_t aPos) const;
  void CopyToPtrNoLen(std::span<uint8_t> Ptr, int32_t destIndex) const;

 private:
  struct TCellEnd;
  struct TArea;

  // Characters.
  int32_t Peek() const;
  int32_t PeekSkippingBlanks() const;
  bool AtEnd() const { return fPos >= Fw.size(); }
  int32_t ParsePos() const { return static_cast<int32_t>(fPos) + 1; }
  void Advance();
  [[noreturn]] void RaiseUnexpectedChar() const;

  // White space and tokens.
  void RecordBlanks();
  void PopBlanks(bool keepOnlyTyped = false);
  void Emit(const std::vector<uint8_t>& token, bool popBlanks);
  void Fix(TFmReturnType wanted);
  void FixArgument(const TCellFunctionData& function, int32_t argument);

  // Precedence levels, lowest first.
  void ParseExpression() { ParseBinary(0); }
  void ParseBinary(std::size_t level);
  void ParsePercent();
  void ParseSigns();
  void ParseReferenceOperators();
  void ParseFactor();

  // Operands.
  void ParseParenthesis();
  void ParseString();
  void ParseErrorConstant();
  bool TryReference(std::size_t start);
  void ParseNumber();
  void ParseIdentifier();
  void ParseFunctionCall(const std::u16string& name);
  void ParseQuotedSheet();
  void ParseSheetReference(const std::u16string& sheets);

  TCellEnd ScanCell();
  bool AreaOf(const TCellEnd& first, const TCellEnd& second, TArea& area) const;
  uint16_t ExternSheetIndex(const std::u16string& sheets);
  void EmitCell(const TCellEnd& cell, bool threeD, uint16_t externSheet);
  void EmitArea(const TArea& area, bool threeD, uint16_t externSheet);
  bool InFunctionArguments() const { return !DirectlyInFormula.empty() && DirectlyInFormula.back() == '1'; }
  void CheckByPrinting() const;

  std::size_t fPos = 0;  // ParsePos - 1
  std::u16string Fw;
  std::vector<uint8_t> FParsedData;
  int32_t MaxErrorLen;
  std::string DirectlyInFormula;
  int32_t LastRefOp = -1;
  TFormulaContext* FCellList;
  TWhiteSpaceStack StackWs;
  std::u16string Default3DExternSheet;
  bool Force3d = false;
  TFmReturnType InitialRefMode;
};

}  // namespace qm::gridxls
