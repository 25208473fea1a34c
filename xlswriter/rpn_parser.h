// TRPNParser: a general tokenizer and infix-to-postfix converter for
// expressions of operands, operators, function calls and parentheses. It
// knows nothing of spreadsheets: its owner classifies each token as it is
// cut (OnParseToken), may rewrite the cut tokens, and then has them put in
// reverse Polish order.
//
// Conversion refuses what has no postfix form (unbalanced parentheses, an
// operator without its operands, two operands side by side, an argument
// separator outside a call) instead of turning it into a malformed token
// stream.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "xlswriter/xls_link_text.h"

namespace qm::xlswriter {

enum class TTokenType : uint8_t { ttOperator, ttFunction, ttOperand, ttArgSeparator };

// Where an operator stands to its operands: between two, before one
// (a sign) or after one (a percent).
enum class TOperatorFixity : uint8_t { Infix, Prefix, Postfix };

// The classified value of an operand: a number, a boolean, or what the link
// table read from a reference or name.
using TTokenData = std::variant<std::monostate, double, bool, TXLSLinkParameters>;

struct TToken {
  TTokenType TokenType = TTokenType::ttOperand;
  // The operand kind of a ttOperand (see TXLSFormulaParser); 0 for others.
  int TokenSubtype = 0;
  // The text as cut from the expression.
  std::string Value;
  int Priority = 0;
  // Of a function: argument separators seen. Of an operator: 1 for a sign.
  int ArgCounter = 0;
  // Of a function: open parentheses inside its call.
  int BraceCounter = 0;
  // Of a function: it has at least one argument.
  bool HaveArgs = false;
  // Must be encoded in reference class.
  bool RefRequired = false;
  // Tokens of the subexpression that ends with this one, itself included.
  int SubtreeTokens = 1;
  TOperatorFixity Fixity = TOperatorFixity::Infix;
  TTokenData Data;
  // The encoded bytes.
  std::string RawData;
};

// The operands a postfix token takes from those before it.
int TokenOperandCount(const TToken& AToken);

// The token the tokenizer cuts for an argument left empty, as in IF(A1,1,).
inline constexpr std::string_view kMissingArgument = "<MISARG>";

// The text without the blanks and control characters around it, as every
// token is cut.
std::string_view TrimmedExpression(std::string_view AText);

using TTokenProc = std::function<void(TToken&)>;

class TRPNParser {
 public:
  // Raised for each token as it is cut, before it is stored.
  TTokenProc OnParseToken;

  void Clear();

  // Cuts AExpression into the input tokens. ASeparators holds the texts that
  // split tokens (one or two characters); a separator is a token of its own.
  // AStringQuote opens and closes strings, the apostrophe quoted names;
  // neither splits inside. Throws EXLSError EXLS_BADFORMULA for a string or
  // a quoted name left open.
  void Tokenize(std::string_view AExpression, const std::vector<std::string>& ASeparators,
                char AStringQuote);
  std::vector<TToken>& InTokens() { return FInTokens; }

  // Moves the input tokens into the output list in postfix order, with the
  // argument count of every call and the subtree size of every token.
  // Throws EXLSError EXLS_BADFORMULA for an expression without a postfix
  // form.
  void ConvertToPostfix();

  int OutTokensCount() const { return static_cast<int>(FOutTokens.size()); }
  TToken& OutToken(int Index) { return FOutTokens.at(static_cast<size_t>(Index)); }

 private:
  void CheckSyntax() const;
  void PopOperatorsWhile(const std::function<bool(const TToken&)>& Condition);
  void CloseParenthesis(TToken&& AClose);
  void ComputeSubtrees();

  std::vector<TToken> FInTokens;
  std::vector<TToken> FOutTokens;
  std::vector<TToken> FOperatorStack;
  std::vector<TToken> FFunctionStack;
};

}  // namespace qm::xlswriter
