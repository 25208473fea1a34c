// A recursive-descent reader of translated formulas; the nesting of
// brackets and minus signs is bounded by the length of a formula.
#include "datamodel/formula_parser.h"

#include <charconv>
#include <numbers>

namespace qm::datamodel {

namespace {

// Builds the node tree of a translated formula by recursive descent. Expression folds each
// operator and its right operand onto the tree so far, while Operand chooses by the first
// character and recurses for minus signs, functions and brackets. The readers share the cursor
// fPos, and each leaves it just past what it consumed. Errors leave as TFormulaSyntaxError, and
// the unique_ptr nodes free a half-built tree.
bool IsNumberCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u';'; }

binOpType OperatorOf(char16_t c) {
  switch (c) {
    case u'+': return binOpType::bAdd;
    case u'-': return binOpType::bSub;
    case u'*': return binOpType::bMul;
    case u'/': return binOpType::bDiv;
    default: return binOpType::bErr;
  }
}

// The function of codes 20..28, in code order.
constexpr UnOpType kFunctionOfCode[] = {UnOpType::uRelC, UnOpType::uSqrt, UnOpType::uExp,
                                        UnOpType::uSin,  UnOpType::uCos,  UnOpType::uLog,
                                        UnOpType::uSqr,  UnOpType::uRel,  UnOpType::uAbs};

// Tells two mistakes apart: in 2(3) an operator is missing, while in 2x the x is an invalid
// character.
bool StartsOperand(char16_t c) {
  return IsNumberCharacter(c) || c == u'(' || (c >= kPiCode && c <= kLastFunctionCode);
}

[[noreturn]] void Fail(TFormulaError code) { throw TFormulaSyntaxError{code}; }

// Digits and dots only; at least one digit.
double NumberFrom(std::u16string_view text) {
  std::string ascii(text.begin(), text.end());
  if (ascii.find(';') != std::string::npos || ascii.find_first_of("0123456789") == std::string::npos)
    Fail(feInvalidNumber);
  double v = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  // from_chars stops at the first character it cannot use, so 1.2.3 ends after 1.2 and is refused
  // here.
  if (error != std::errc() || end != ascii.data() + ascii.size()) Fail(feInvalidNumber);
  return v;
}

// Takes a whole number only: an empty row, 1.5, a second semicolon or a value beyond int32_t is an
// invalid number.
int32_t RowFrom(std::u16string_view text) {
  std::string ascii(text.begin(), text.end());
  int32_t r = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), r);
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size()) Fail(feInvalidNumber);
  return r;
}

class TFormulaReader {
public:
  explicit TFormulaReader(std::u16string_view text) : fText(text) {}

  std::unique_ptr<TNode> Expression() {
    std::unique_ptr<TNode> left = Operand(false);
    while (fPos < fText.size()) {
      const char16_t c = fText[fPos];
      const binOpType op = OperatorOf(c);
      if (op == binOpType::bErr) Fail(StartsOperand(c) ? feOperatorExpected : feInvalidCharacter);
      ++fPos;
      // The tree so far becomes the left operand, so 8-4/2 is built as (8-4)/2 and gives 2.
      left = std::make_unique<TBinOpNode>(op, std::move(left), Operand(true));
    }
    return left;
  }

private:
  std::unique_ptr<TNode> Operand(bool after_operator) {
    if (fPos >= fText.size()) Fail(feNumberExpected);
    const char16_t c = fText[fPos];
    if (c == u'-') {
      ++fPos;
      // Negates the next operand only, so -2+3 is 1.
      return std::make_unique<TUnOpNode>(UnOpType::uNeg, Operand(false));
    }
    if (c == kPiCode) {
      ++fPos;
      return std::make_unique<TValuNode>(std::numbers::pi, TValuNode::kCurrentRow);
    }
    if (c > kPiCode && c <= kLastFunctionCode) {
      ++fPos;
      // Code 20 picks entry 0 and code 28 entry 8, so the table must stay in code order.
      return std::make_unique<TUnOpNode>(kFunctionOfCode[c - kPiCode - 1], Operand(false));
    }
    if (IsNumberCharacter(c)) return Number();
    if (c == u'(') return Group();
    if (OperatorOf(c) != binOpType::bErr) Fail(after_operator ? feBadExpression : feNumberExpected);
    Fail(feInvalidCharacter);
  }

  std::unique_ptr<TNode> Number() {
    const std::size_t start = fPos;
    while (fPos < fText.size() && IsNumberCharacter(fText[fPos])) ++fPos;
    const std::u16string_view token = fText.substr(start, fPos - start);
    const std::size_t semicolon = token.find(u';');
    if (semicolon == std::u16string_view::npos)
      return std::make_unique<TValuNode>(NumberFrom(token), TValuNode::kCurrentRow);
    const double v = NumberFrom(token.substr(0, semicolon));
    const std::u16string_view row = token.substr(semicolon + 1);
    // C is not a number character, so the token of 3;C stops at the semicolon with an empty row,
    // and the C is consumed here.
    if (row.empty() && fPos < fText.size() && fText[fPos] == u'C') {
      ++fPos;
      return std::make_unique<TValuNode>(v, TValuNode::kCurrentRow);
    }
    return std::make_unique<TValuNode>(v, RowFrom(row));
  }

  std::unique_ptr<TNode> Group() {
    int depth = 0;
    // Finds the matching bracket by depth. In (2*(3+1))-1 the depth returns to 0 at position 8, so
    // the inner reader gets 2*(3+1) and fPos moves to 9, the minus.
    for (std::size_t close = fPos; close < fText.size(); ++close) {
      if (fText[close] == u'(') ++depth;
      if (fText[close] == u')' && --depth == 0) {
        std::unique_ptr<TNode> inner = TFormulaReader(fText.substr(fPos + 1, close - fPos - 1)).Expression();
        fPos = close + 1;
        return inner;
      }
    }
    Fail(feMissingBracket);
  }

  std::u16string_view fText;
  std::size_t fPos = 0;
};

}  // namespace

std::unique_ptr<TNode> IntoTree(std::u16string_view translated) {
  // Checked before reading starts, since this length is what bounds the depth of recursion.
  if (translated.size() > kMaxFormulaLength) Fail(feBadExpression);
  return TFormulaReader(translated).Expression();
}

}  // namespace qm::datamodel
