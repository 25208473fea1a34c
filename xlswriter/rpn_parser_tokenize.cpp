// Cutting an expression into tokens: one pass over its characters, with the
// open string and open quoted name that keep separators from splitting.
#include <algorithm>
#include <cctype>

#include "xlswriter/rpn_parser.h"
#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

namespace {

constexpr char kNameQuote = '\'';

// "1.5E" or "2e": a number whose exponent sign comes next, which must not
// split it (1.5E-6).
bool IsMantissaAwaitingExponentSign(std::string_view Text) {
  // Accepts only digits with at most one point before the E, so a name such as A1E does not
  // swallow the plus or minus after it.
  Text = TrimmedExpression(Text);
  if (Text.size() < 2 || (Text.back() != 'E' && Text.back() != 'e')) return false;
  Text.remove_suffix(1);
  bool SeenDigit = false;
  bool SeenPoint = false;
  for (char C : Text) {
    if (std::isdigit(static_cast<unsigned char>(C))) {
      SeenDigit = true;
    } else if (C == '.' && !SeenPoint) {
      SeenPoint = true;
    } else {
      return false;
    }
  }
  return SeenDigit;
}

class TTokenizer {
 public:
  // Keeps references to its arguments, so they must outlive it. Tokenize uses it as a temporary
  // for a single Run.
  TTokenizer(std::vector<TToken>& ATokens, const TTokenProc& AOnParseToken,
             const std::vector<std::string>& ASeparators, char AStringQuote)
      : FTokens(ATokens), FOnParseToken(AOnParseToken), FSeparators(ASeparators), FStringQuote(AStringQuote) {}

  void Run(std::string_view Expression) {
    for (size_t I = 0; I < Expression.size(); ++I) {
      const char C = Expression[I];
      if (FInString || FInNameQuote || !IsSeparator(std::string(1, C))) {
        TakeCharacter(C);
        continue;
      }
      if ((C == '+' || C == '-') && IsMantissaAwaitingExponentSign(FCurrent)) {
        FCurrent.push_back(C);
        continue;
      }
      // The text before the separator becomes a token first, which also lets SignExpected see it:
      // in 5-3 the last token is then the 5 and the minus is infix.
      Emit(false);
      std::string Separator(1, C);
      // The longer separator wins, so "<=" is one token if it is listed. Its first character must
      // be listed alone as well, or this point is not reached.
      if (I + 1 < Expression.size() && IsSeparator(Separator + Expression[I + 1])) {
        Separator.push_back(Expression[I + 1]);
        ++I;
      }
      FCurrent = Separator;
      if (Separator == "+" || Separator == "-") {
        Emit(SignExpected());
        continue;
      }
      Emit(false);
      // In IF(A1,1,) the second separator is followed by ")", so a placeholder is cut there. It
      // passes through OnParseToken like other tokens and later counts as an operand.
      if (!FTokens.empty() && FTokens.back().TokenType == TTokenType::ttArgSeparator &&
          ArgumentEndsAt(Expression, I + 1)) {
        FCurrent = kMissingArgument;
        Emit(false);
      }
    }
    if (FInString || FInNameQuote) throw EXLSError(TXLSErrorCode::EXLS_BADFORMULA);
    Emit(false);
  }

 private:
  bool IsSeparator(const std::string& S) const {
    return std::find(FSeparators.begin(), FSeparators.end(), S) != FSeparators.end();
  }

  void TakeCharacter(char C) {
    if (C == FStringQuote && !FInNameQuote) {
      FCurrent.push_back(C);
      FInString = !FInString;
      // The closing quote ends the token at once, without waiting for a separator.
      if (!FInString) Emit(false);
    } else if (C == kNameQuote && !FInString) {
      FCurrent.push_back(C);
      // A closing apostrophe does not end the token, so what follows the quoted name stays joined
      // to it.
      FInNameQuote = !FInNameQuote;
    } else if (C == ':' && !FInString && !FInNameQuote && TrimmedExpression(FCurrent).empty()) {
      // A colon is a token of its own only when no text is pending, as in (A1):B2. In A1:B2 it
      // stays inside the token.
      FCurrent = ":";
      Emit(false);
    } else {
      FCurrent.push_back(C);
    }
  }

  // A sign, not an operator between two operands: at the start, after an
  // opening parenthesis or an argument separator, and after any operator
  // that still waits for its right-hand operand.
  bool SignExpected() const {
    if (FTokens.empty()) return true;
    const TToken& Last = FTokens.back();
    if (Last.TokenType == TTokenType::ttArgSeparator) return true;
    if (Last.TokenType != TTokenType::ttOperator) return false;
    // A closing parenthesis or a postfix operator ends an operand, so a minus after it is infix.
    // After another sign or an infix operator it is a sign.
    return Last.Value != ")" && Last.Fixity != TOperatorFixity::Postfix;
  }

  // The next character that is not blank closes the argument list or
  // starts the next argument.
  bool ArgumentEndsAt(std::string_view Expression, size_t From) const {
    while (From < Expression.size() && Expression[From] == ' ') ++From;
    // A separator at the very end gets no placeholder, and CheckSyntax then refuses the expression
    // for its missing operand.
    if (From >= Expression.size()) return false;
    const std::string Next(1, Expression[From]);
    return Next == ")" || Next == FTokens.back().Value;
  }

  void Emit(bool AsSign) {
    const std::string_view Text = TrimmedExpression(FCurrent);
    // Blank text yields no token, so callers may emit without checking whether anything is
    // pending.
    if (!Text.empty()) {
      TToken Token;
      Token.Value = std::string(Text);
      if (AsSign) {
        Token.ArgCounter = 1;
        Token.Fixity = TOperatorFixity::Prefix;
      }
      // The handler runs before the token is stored because the type and fixity it sets decide how
      // the next characters are cut, in SignExpected and in the test for empty arguments.
      if (FOnParseToken) FOnParseToken(Token);
      FTokens.push_back(std::move(Token));
    }
    FCurrent.clear();
  }

  std::vector<TToken>& FTokens;
  const TTokenProc& FOnParseToken;
  const std::vector<std::string>& FSeparators;
  const char FStringQuote;
  std::string FCurrent;
  bool FInString = false;
  bool FInNameQuote = false;
};

}  // namespace

// The result points into AText and is valid only as long as that text; Emit copies it before
// clearing FCurrent. The unsigned comparison keeps bytes from 0x80 up from being trimmed as
// negative values.
std::string_view TrimmedExpression(std::string_view AText) {
  while (!AText.empty() && static_cast<unsigned char>(AText.front()) <= ' ') AText.remove_prefix(1);
  while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= ' ') AText.remove_suffix(1);
  return AText;
}

void TRPNParser::Tokenize(std::string_view AExpression, const std::vector<std::string>& ASeparators,
                          char AStringQuote) {
  Clear();
  TTokenizer(FInTokens, OnParseToken, ASeparators, AStringQuote).Run(AExpression);
}

}  // namespace qm::xlswriter
