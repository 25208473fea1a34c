// Putting the cut tokens in postfix order: a syntax check of the infix
// sequence, then the shunting-yard pass with a stack of operators and a
// stack of open function calls.
#include "xlswriter/rpn_parser.h"

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

namespace {

bool IsOperator(const TToken& T, std::string_view Text) {
  return T.TokenType == TTokenType::ttOperator && T.Value == Text;
}
bool IsOpenParenthesis(const TToken& T) { return IsOperator(T, "("); }
bool IsCloseParenthesis(const TToken& T) { return IsOperator(T, ")"); }

// Separators lie between arguments, so SUM(1,2,3) has two of them and three arguments. HaveArgs
// tells F(1) from F(), which both have none.
int ArgumentCount(const TToken& Function) { return Function.HaveArgs ? Function.ArgCounter + 1 : 0; }

}  // namespace

int TokenOperandCount(const TToken& AToken) {
  switch (AToken.TokenType) {
    case TTokenType::ttFunction:
      return ArgumentCount(AToken);
    case TTokenType::ttOperator:
      // A parenthesis in the output wraps one operand.
      if (IsCloseParenthesis(AToken) || AToken.Fixity != TOperatorFixity::Infix) return 1;
      return 2;
    default:
      return 0;
  }
}

// ConvertToPostfix empties only the input list and appends to the output, so Tokenize calls this
// before it cuts a new expression.
void TRPNParser::Clear() {
  FInTokens.clear();
  FOutTokens.clear();
  FOperatorStack.clear();
  FFunctionStack.clear();
}

// The infix sequence alternates between wanting an operand and wanting an
// operator; a function name must open its call at once.
void TRPNParser::CheckSyntax() const {
  bool WantOperand = true;
  bool FunctionAwaitsCall = false;
  bool CallJustOpened = false;
  // One entry for each parenthesis still open: true if it opened a call, false if it only groups.
  std::vector<bool> OpenGroupIsCall;
  for (const TToken& T : FInTokens) {
    if (FunctionAwaitsCall && !IsOpenParenthesis(T)) BadFormula();
    const bool WasCallJustOpened = CallJustOpened;
    CallJustOpened = false;
    switch (T.TokenType) {
      case TTokenType::ttOperand:
        if (!WantOperand) BadFormula();
        WantOperand = false;
        break;
      case TTokenType::ttFunction:
        if (!WantOperand) BadFormula();
        FunctionAwaitsCall = true;
        break;
      case TTokenType::ttArgSeparator:
        // Only the innermost parenthesis counts, so F((1,2)) is refused although a call is open
        // further out.
        if (WantOperand || OpenGroupIsCall.empty() || !OpenGroupIsCall.back()) BadFormula();
        WantOperand = true;
        break;
      case TTokenType::ttOperator:
        if (IsOpenParenthesis(T)) {
          if (!WantOperand) BadFormula();
          OpenGroupIsCall.push_back(FunctionAwaitsCall);
          CallJustOpened = FunctionAwaitsCall;
          FunctionAwaitsCall = false;
        } else if (IsCloseParenthesis(T)) {
          // A closing parenthesis normally needs a finished operand before it. The exception is a
          // call closed right after it opened, as in F().
          if (OpenGroupIsCall.empty() || (WantOperand && !WasCallJustOpened)) BadFormula();
          OpenGroupIsCall.pop_back();
          WantOperand = false;
        } else if (T.Fixity == TOperatorFixity::Prefix) {
          // WantOperand stays true after a sign, so several may follow each other, as in --1.
          if (!WantOperand) BadFormula();
        } else {
          if (WantOperand) BadFormula();
          // An infix operator needs another operand, while a postfix one leaves a finished operand
          // behind it.
          WantOperand = T.Fixity == TOperatorFixity::Infix;
        }
        break;
    }
  }
  if (FInTokens.empty() || WantOperand || FunctionAwaitsCall || !OpenGroupIsCall.empty()) BadFormula();
}

// Moves operators from the top of the stack to the output. An open parenthesis stops it whatever
// Condition says, so operators outside the group wait until the group is closed.
void TRPNParser::PopOperatorsWhile(const std::function<bool(const TToken&)>& Condition) {
  while (!FOperatorStack.empty() && !IsOpenParenthesis(FOperatorStack.back()) &&
         Condition(FOperatorStack.back())) {
    FOutTokens.push_back(std::move(FOperatorStack.back()));
    FOperatorStack.pop_back();
  }
}

void TRPNParser::CloseParenthesis(TToken&& AClose) {
  PopOperatorsWhile([](const TToken&) { return true; });
  if (FOperatorStack.empty()) BadFormula();
  FOperatorStack.pop_back();
  // The counter belongs to the innermost call and reaches 0 at the parenthesis that ends it. In
  // SUM((1+2)) it rises to 2; the first ")" lowers it to 1 and goes to the output, the second
  // lowers it to 0 and puts out SUM, giving 1 2 + ) SUM.
  if (!FFunctionStack.empty() && --FFunctionStack.back().BraceCounter == 0) {
    FOutTokens.push_back(std::move(FFunctionStack.back()));
    FFunctionStack.pop_back();
    return;
  }
  // A parenthesis of grouping stays in the output.
  FOutTokens.push_back(std::move(AClose));
}

void TRPNParser::ConvertToPostfix() {
  // The check runs before any token is moved, so a refused expression leaves the input and output
  // lists as they were.
  CheckSyntax();
  for (TToken& T : FInTokens) {
    switch (T.TokenType) {
      case TTokenType::ttOperand:
        if (!FFunctionStack.empty()) FFunctionStack.back().HaveArgs = true;
        FOutTokens.push_back(std::move(T));
        break;
      case TTokenType::ttFunction:
        // A nested call is an argument of the outer one. This must be noted before the push, after
        // which back() is the new function.
        if (!FFunctionStack.empty()) FFunctionStack.back().HaveArgs = true;
        T.ArgCounter = 0;
        T.BraceCounter = 0;
        T.HaveArgs = false;
        FFunctionStack.push_back(std::move(T));
        break;
      case TTokenType::ttArgSeparator:
        if (FFunctionStack.empty()) BadFormula();
        ++FFunctionStack.back().ArgCounter;
        // Completes the argument before the separator: in F(1+2,3) the plus is put out before the
        // 3.
        PopOperatorsWhile([](const TToken&) { return true; });
        break;
      case TTokenType::ttOperator:
        if (IsOpenParenthesis(T)) {
          if (!FFunctionStack.empty()) ++FFunctionStack.back().BraceCounter;
          FOperatorStack.push_back(std::move(T));
        } else if (IsCloseParenthesis(T)) {
          CloseParenthesis(std::move(T));
        } else if (T.Fixity == TOperatorFixity::Prefix) {
          // Nothing before a sign waits for it.
          FOperatorStack.push_back(std::move(T));
        } else {
          // Left to right among equals: an operator of the same level
          // before this one is complete.
          const int Priority = T.Priority;
          // In 2-3-4 the second minus puts out the first, giving 2 3 - 4 -. An operator of lower
          // Priority stays on the stack until the stronger one after it is done.
          PopOperatorsWhile([Priority](const TToken& Top) { return Top.Priority >= Priority; });
          if (T.Fixity == TOperatorFixity::Postfix)
            FOutTokens.push_back(std::move(T));
          else
            FOperatorStack.push_back(std::move(T));
        }
        break;
    }
  }
  FInTokens.clear();
  while (!FOperatorStack.empty()) {
    if (IsOpenParenthesis(FOperatorStack.back())) BadFormula();
    FOutTokens.push_back(std::move(FOperatorStack.back()));
    FOperatorStack.pop_back();
  }
  if (!FFunctionStack.empty()) BadFormula();
  ComputeSubtrees();
}

void TRPNParser::ComputeSubtrees() {
  // Runs left to right because the operands of a token come before it and must already have their
  // sizes.
  for (size_t I = 0; I < FOutTokens.size(); ++I) {
    TToken& T = FOutTokens[I];
    T.SubtreeTokens = 1;
    size_t Next = I;
    for (int Operand = 0; Operand < TokenOperandCount(T) && Next > 0; ++Operand) {
      // Next is one past the end of the operand to be read, the last operand first. For 1 2 3 * +
      // the star has size 3; the plus takes those 3, steps back to the 1 and ends with size 5.
      const int Size = FOutTokens[Next - 1].SubtreeTokens;
      T.SubtreeTokens += Size;
      Next = Size >= static_cast<int>(Next) ? 0 : Next - static_cast<size_t>(Size);
    }
  }
}

}  // namespace qm::xlswriter
