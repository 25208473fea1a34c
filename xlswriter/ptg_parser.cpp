// The formula decoder: the text built from the cut tokens with a stack of
// subexpression texts, and the number format of formula texts.
#include "xlswriter/ptg_parser.h"

#include <cstdio>

#include "xlswriter/xls_formula_table.h"
#include "xlswriter/xls_lists.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Rebuilds formula text from tokens in reverse Polish order and formats the numbers in it. Parse
// chooses the bytes, has CutTokens split them, and BuildExpression runs the tokens over a stack of
// texts: operands push one, while operators and functions pop their arguments and push the
// combined text. A false from any of these steps ends in kNotSupported with an empty expression.
constexpr uint16_t kSharedFormulaOption = 0x0008;

// Pops ACount texts in the order they were pushed; false when the stack
// holds fewer.
bool PopInOrder(TStringStack& AStack, int ACount, std::vector<std::string>& ATexts) {
  // The count is checked before the first pop, so a failed call leaves the stack untouched.
  if (ACount < 0 || !AStack.AtLeast(ACount)) return false;
  ATexts.assign(static_cast<size_t>(ACount), std::string());
  // The last text pushed comes off first, so the list is filled from its end; after pushing "5"
  // and "2" it reads "5", "2", and a subtraction gives 5-2.
  for (int I = ACount - 1; I >= 0; --I) ATexts[static_cast<size_t>(I)] = AStack.Pop();
  return true;
}

std::string Joined(const std::vector<std::string>& ATexts, size_t AFrom) {
  std::string Result;
  // AFrom lets a caller leave out leading texts; when none remain the result is empty.
  for (size_t I = AFrom; I < ATexts.size(); ++I) {
    if (I > AFrom) Result += XLSListSeparator();
    Result += ATexts[I];
  }
  return Result;
}

// One operator token applied to the texts on the stack.
bool ApplyOperator(const TPtgToken& AToken, TStringStack& AStack) {
  std::vector<std::string> Texts;
  if (AToken.Expression.empty()) {  // a parenthesis
    if (!PopInOrder(AStack, 1, Texts)) return false;
    // Parentheses have their own token, so no precedence is worked out here. The tokens 1, 2, +,
    // parenthesis, 3, * pass through "1+2" and "(1+2)" to "(1+2)*3".
    AStack.Push("(" + Texts[0] + ")");
    return true;
  }
  const TXLSOperatorRec* Operator = FindXLSOperatorByPtg(AToken.Ptg);
  if (!Operator) return false;
  switch (Operator->Fixity) {
    case TOperatorFixity::Prefix:
      if (!PopInOrder(AStack, 1, Texts)) return false;
      AStack.Push(AToken.Expression + Texts[0]);
      return true;
    case TOperatorFixity::Postfix:
      if (!PopInOrder(AStack, 1, Texts)) return false;
      AStack.Push(Texts[0] + AToken.Expression);
      return true;
    case TOperatorFixity::Infix:
      if (!PopInOrder(AStack, 2, Texts)) return false;
      AStack.Push(Texts[0] + AToken.Expression + Texts[1]);
      return true;
  }
  return false;
}

}  // namespace

std::string FormatFormulaNumber(double AValue) {
  char Buffer[40];
  // Yields forms such as 1E+20 and 1.5E-06, whose exponents are shortened below; a number without
  // an exponent is returned directly.
  std::snprintf(Buffer, sizeof Buffer, "%.15G", AValue);
  std::string Text(Buffer);
  const size_t E = Text.find('E');
  if (E == std::string::npos) return Text;
  std::string Exponent = Text.substr(E + 1);
  // The sign is remembered before it is stripped, so that the zeros behind it can go: "-06"
  // becomes "06", then "6", and the minus is put back to give 1.5E-6.
  const bool Negative = !Exponent.empty() && Exponent.front() == '-';
  if (!Exponent.empty() && (Exponent.front() == '-' || Exponent.front() == '+')) Exponent.erase(0, 1);
  while (Exponent.size() > 1 && Exponent.front() == '0') Exponent.erase(0, 1);
  return Text.substr(0, E + 1) + (Negative ? "-" : "") + Exponent;
}

TPtgParser::TPtgParser(const TXLSLinkTable& ALinkTable) : FLinkTable(ALinkTable) {}

int TPtgParser::Parse(uint16_t ASheetIndex, uint16_t ARow, uint8_t AColumn, uint16_t AOptions,
                      std::string_view ABinaryData) {
  Clear();
  FExpression.clear();
  FBaseRow = ARow;
  FBaseColumn = AColumn;
  std::string Shared;
  // Shared must outlive the parsing, because CutTokens gets only a view of it. If no shared bytes
  // are found, the cell's own bytes are decoded instead.
  if (AOptions & kSharedFormulaOption) Shared = FSharedFormulas.GetSharedFormulaData(ASheetIndex, ARow, AColumn);
  const bool Parsed = CutTokens(Shared.empty() ? ABinaryData : std::string_view(Shared)) && BuildExpression();
  Clear();
  // BuildExpression sets the text only on success, but clearing here keeps the result empty
  // whichever step failed.
  if (!Parsed) FExpression.clear();
  FError = Parsed ? kParsed : kNotSupported;
  return FError;
}

bool TPtgParser::BuildExpression() {
  TStringStack Stack;
  std::vector<std::string> Texts;
  for (const TPtgToken& Token : FTokens) {
    switch (Token.TokenType) {
      case TPtgTokenType::ptgOperand:
        Stack.Push(Token.Expression);
        break;
      case TPtgTokenType::ptgOperator:
        if (!ApplyOperator(Token, Stack)) return false;
        break;
      case TPtgTokenType::ptgFunction:
        if (!PopInOrder(Stack, Token.ArgsCount, Texts)) return false;
        // A function without arguments pops nothing and still gets its brackets, as in PI().
        Stack.Push(Token.Expression + "(" + Joined(Texts, 0) + ")");
        break;
      case TPtgTokenType::ptgUDF:
        // The deepest argument is the function's name.
        if (Token.ArgsCount < 1 || !PopInOrder(Stack, Token.ArgsCount, Texts)) return false;
        // Element 0 is the name and the rest are arguments, hence joining from 1; with ArgsCount 1
        // the text is the name followed by "()".
        Stack.Push(Texts[0] + "(" + Joined(Texts, 1) + ")");
        break;
    }
  }
  // Anything but one text left is no whole formula.
  if (Stack.Count() != 1) return false;
  FExpression = Stack.Pop();
  return true;
}

}  // namespace qm::xlswriter
