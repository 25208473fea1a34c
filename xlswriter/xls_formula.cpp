// The formula compiler: preparing the text, classifying tokens, calls of
// user-defined functions and the reference class under the range operator.
#include "xlswriter/xls_formula.h"

#include <algorithm>
#include <charconv>
#include <cctype>

#include "platform/rt/utf.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_formula_table.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

constexpr char kStringQuote = '"';
constexpr std::string_view kRangeOperator = ":";

// Digits with an optional "." and an optional exponent: 12, 1.5, .5, 2E10,
// 1.5E-6. Signs are operators of their own.
bool ReadNumber(std::string_view Text, double& Value) {
  // The shape is checked by hand before the conversion because from_chars alone would take words
  // such as "inf" and stop quietly at trailing text. "1.5E-6" passes as one digit, a point, one
  // digit, then a signed exponent. A number too large for a double, such as 1E999, passes the scan
  // but fails the conversion, and IsMalformedNumber then refuses it.
  size_t I = 0;
  size_t Digits = 0;
  auto SkipDigits = [&] {
    size_t Count = 0;
    while (I < Text.size() && std::isdigit(static_cast<unsigned char>(Text[I]))) ++I, ++Count;
    return Count;
  };
  Digits += SkipDigits();
  if (I < Text.size() && Text[I] == '.') {
    ++I;
    Digits += SkipDigits();
  }
  // Without a digit before the exponent this is no number, which leaves "E5" to be read as a cell
  // reference.
  if (Digits == 0) return false;
  if (I < Text.size() && (Text[I] == 'E' || Text[I] == 'e')) {
    ++I;
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-')) ++I;
    // An exponent needs digits of its own, so "2E" and "2E+" fail.
    if (SkipDigits() == 0) return false;
  }
  // Every character must be used up: "1.5.5" stops at the second point and fails.
  if (I != Text.size()) return false;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Error == std::errc() && End == Text.data() + Text.size();
}

// Text that begins like a number ("1.5.5", "2x", ".5.") but is none: no
// name or reference starts so, unless it is a range of whole rows (1:3) or
// names a sheet (2019!A1).
bool IsMalformedNumber(std::string_view Text) {
  if (Text.empty()) return false;
  // The casts matter: isdigit is undefined for the negative values that 8-bit characters can have
  // as plain char.
  const bool Numeric = std::isdigit(static_cast<unsigned char>(Text[0])) ||
                       (Text[0] == '.' && Text.size() > 1 && std::isdigit(static_cast<unsigned char>(Text[1])));
  return Numeric && Text.find_first_of(":!") == std::string_view::npos;
}

// The subtype chosen here later selects the byte layout in EncodeReference, so a new link type
// needs a case in both places.
int SubtypeOfLink(TXLSLinkType AType) {
  switch (AType) {
    case TXLSLinkType::tlLocalRef: return osCellRef;
    case TXLSLinkType::tlLocalRect: return osRect;
    case TXLSLinkType::tl3dRef: return os3dRef;
    case TXLSLinkType::tl3dRefMsheet: return os3dRefMsheet;
    case TXLSLinkType::tl3dRect: return os3dRect;
    case TXLSLinkType::tlName: return osName;
    case TXLSLinkType::tlExternalName: return osExternalName;
    case TXLSLinkType::tlExternal3dRef: return osExternal3dRef;
    case TXLSLinkType::tlExternal3dRect: return osExternal3dRect;
    default: BadFormula();
  }
}

}  // namespace

TXLSFormulaParser::TXLSFormulaParser(TXLSLinkTable& ALinkTable)
    : FListSeparator(1, XLSListSeparator()), FLinkTable(ALinkTable) {
  for (const TXLSOperatorRec& Operator : XLSOperators()) {
    // The prefix rows are only "+" and "-", whose signs the infix rows already bring in.
    if (Operator.Fixity == TOperatorFixity::Prefix) continue;
    FOperators.emplace_back(Operator.Sign);
    // ":" stays inside A1:B2 rather than splitting it.
    if (Operator.Sign != kRangeOperator) FSeparators.emplace_back(Operator.Sign);
  }
  FOperators.push_back(FListSeparator);
  FSeparators.push_back(FListSeparator);
  // The callback holds the address of this object, so a copied parser would still classify through
  // the one it was copied from; copying is deleted in the class.
  FRPNParser.OnParseToken = [this](TToken& AToken) { ClassifyToken(AToken); };
}

std::string TXLSFormulaParser::Parse(std::string_view AFormula) {
  // One parser may serve both kinds of formula in turn, so the state a shared formula leaves
  // behind is reset here; otherwise plain cells would be written as offsets.
  FBaseRow = 0;
  FBaseColumn = 0;
  FSharedFormulaParse = false;
  return CompileOrRefuse(AFormula);
}

std::string TXLSFormulaParser::ParseForSharedFormula(std::string_view AFormula, uint16_t ABaseRow,
                                                     uint8_t ABaseColumn) {
  FBaseRow = ABaseRow;
  FBaseColumn = ABaseColumn;
  FSharedFormulaParse = true;
  return CompileOrRefuse(AFormula);
}

std::string TXLSFormulaParser::CompileOrRefuse(std::string_view AFormula) {
  try {
    return Compile(AFormula);
  } catch (const std::exception&) {
    // Compile clears the token lists only when it succeeds, so after a failure they are emptied
    // here before the next formula.
    FRPNParser.Clear();
    throw EXLSError::CreateWithText(TXLSErrorCode::EXLS_BADFORMULA,
                                    platform::Utf16ToUtf8(AnsiToWide(AFormula)));
  }
}

// The order of the steps is fixed. User function calls are rewritten while the tokens still stand
// in text order, since a name is recognised by the "(" after it. Reference marking needs the
// postfix order and its subtree sizes, and encoding comes after marking because RefRequired
// changes the token ids.
std::string TXLSFormulaParser::Compile(std::string_view AFormula) {
  std::string_view Text = TrimmedExpression(AFormula);
  // The second trim removes blanks between "=" and the expression, so " = A1" becomes "A1", and a
  // lone "=" counts as an empty formula.
  if (!Text.empty() && Text.front() == '=') Text = TrimmedExpression(Text.substr(1));
  if (Text.empty()) return {};
  FRPNParser.Tokenize(Text, FSeparators, kStringQuote);
  RewriteUserFunctionCalls();
  FRPNParser.ConvertToPostfix();
  MarkReferenceOperands();
  for (int I = 0; I < FRPNParser.OutTokensCount(); ++I) {
    TToken& Token = FRPNParser.OutToken(I);
    Token.RawData = EncodeToken(Token);
  }
  std::string Result = JoinWithMemoryFunctions();
  FRPNParser.Clear();
  return Result;
}

void TXLSFormulaParser::ClassifyToken(TToken& AToken) {
  const std::string& Value = AToken.Value;
  // The separator is tested first because it is also in FOperators but has no row in the operator
  // table; the lookup below would refuse it.
  if (Value == FListSeparator) {
    AToken.TokenType = TTokenType::ttArgSeparator;
    return;
  }
  const std::string Upper = AnsiUpperCaseEach(Value);
  if (std::find(FOperators.begin(), FOperators.end(), Upper) != FOperators.end()) {
    // The fixity the token arrives with tells a sign from an operation: "-" gets priority 60 as a
    // prefix and 40 between operands. "%" has only a postfix row, so the second lookup finds it.
    // The fixity is written back because EncodeOperator searches with it again.
    const TXLSOperatorRec* Operator = FindXLSOperator(Upper, AToken.Fixity);
    if (!Operator) Operator = FindXLSOperator(Upper, TOperatorFixity::Postfix);
    if (!Operator) BadFormula();
    AToken.TokenType = TTokenType::ttOperator;
    AToken.Priority = Operator->Priority;
    AToken.Fixity = Operator->Fixity;
    return;
  }
  AToken.TokenType = TTokenType::ttOperand;
  double Number = 0;
  if (ReadNumber(Value, Number)) {
    AToken.TokenSubtype = osNumber;
    AToken.Data = Number;
  } else if (Value.size() >= 2 && Value.front() == kStringQuote && Value.back() == kStringQuote) {
    // The quotes stay in Value and EncodeString cuts them off; the size test keeps a lone quote
    // from serving as both ends.
    AToken.TokenSubtype = osString;
  } else if (Upper == "TRUE" || Upper == "FALSE") {
    AToken.TokenSubtype = osBoolean;
    AToken.Data = Upper == "TRUE";
  } else if (Value == kMissingArgument) {
    AToken.TokenSubtype = osMissingArg;
  } else if (IsMalformedNumber(Value)) {
    BadFormula();
  } else if (FindXLSFunctionByName(Upper)) {
    // Links are tried last, so a function name wins over a defined name of the same spelling.
    AToken.TokenType = TTokenType::ttFunction;
  } else {
    TXLSLinkParameters Link;
    Link.LinkText = AnsiToWide(Value);
    if (!ParseLinkText(FLinkTable, Link)) BadFormula();
    // The link type must be read before the next line moves Link away.
    AToken.TokenSubtype = SubtypeOfLink(Link.LinkType);
    AToken.Data = std::move(Link);
  }
}

// NAME(args) of a name the workbook does not define becomes
// <UDF>(NAME, args): the call of a user-defined function whose first
// argument is its name.
void TXLSFormulaParser::RewriteUserFunctionCalls() {
  std::vector<TToken>& Tokens = FRPNParser.InTokens();
  // MYF(1) goes from MYF ( 1 ) to ( MYF 1 ) by the swap, then to <UDF> ( MYF 1 ) and, with the
  // separator, to <UDF> ( MYF , 1 ). The loop goes on into the arguments, so nested calls are
  // rewritten too, while the moved name is no longer followed by "(" and is not matched twice.
  for (size_t I = 0; I + 1 < Tokens.size(); ++I) {
    const bool IsCall = Tokens[I].TokenType == TTokenType::ttOperand &&
                        Tokens[I].TokenSubtype == osExternalName &&
                        Tokens[I + 1].TokenType == TTokenType::ttOperator && Tokens[I + 1].Value == "(";
    if (!IsCall) continue;
    std::swap(Tokens[I], Tokens[I + 1]);
    TToken Function;
    Function.TokenType = TTokenType::ttFunction;
    Function.Value = std::string(kUserFunctionName);
    Tokens.insert(Tokens.begin() + static_cast<std::ptrdiff_t>(I), std::move(Function));
    const size_t After = I + 3;
    // A call without arguments gets no separator, so MYF() passes the name alone.
    if (After < Tokens.size() && !(Tokens[After].TokenType == TTokenType::ttOperator && Tokens[After].Value == ")")) {
      TToken Separator;
      Separator.TokenType = TTokenType::ttArgSeparator;
      Separator.Value = FListSeparator;
      Tokens.insert(Tokens.begin() + static_cast<std::ptrdiff_t>(After), std::move(Separator));
    }
  }
}

// The operands of the range operator, and the range itself, must be
// references rather than values.
void TXLSFormulaParser::MarkReferenceOperands() {
  for (int I = 0; I < FRPNParser.OutTokensCount(); ++I) {
    TToken& Token = FRPNParser.OutToken(I);
    if (Token.TokenType != TTokenType::ttOperator || Token.Value != kRangeOperator) continue;
    // In postfix order an operator's operands stand directly before it. With the operator at
    // position 4 and a subtree of 3 tokens, positions 2 to 4 are marked. JoinWithMemoryFunctions
    // later collects these marked runs.
    for (int J = std::max(0, I - Token.SubtreeTokens + 1); J <= I; ++J) FRPNParser.OutToken(J).RefRequired = true;
  }
}

}  // namespace qm::xlswriter
