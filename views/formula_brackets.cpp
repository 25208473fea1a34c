// Bracket balance and precedence brackets of computed-column formulas.
#include "views/formula_brackets.h"
#include "views/text_edits.h"

namespace qm::views {

namespace {

constexpr char16_t kMiddleDot = u'\u00B7';
constexpr char16_t kTimes = u'\u00D7';
constexpr char16_t kDivide = u'\u00F7';

bool IsIn(char16_t c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; }

bool IsBracket(char16_t c) { return IsIn(c, u"()[]"); }

bool IsProductSign(char16_t c) { return c == u'*' || c == u'/' || c == kTimes || c == kDivide; }

// What the opening bracket may go left over: the factor before the sign.
bool StaysInsideLeft(char16_t c) { return IsAsciiDigit(c) || c == u' ' || c == u'.' || c == kMiddleDot || c == u'('; }

// What the closing bracket may go right over: the rest of the product.
bool StaysInsideRight(char16_t c) {
  return IsAsciiDigit(c) || c == u' ' || c == u'.' || c == kMiddleDot || c == u';' || c == u')' || IsProductSign(c);
}

}  // namespace

bool BracketsBalance(std::u16string_view formula) {
  int depth = 0;
  for (const char16_t c : formula) {
    if (c == u'(' || c == u'[') ++depth;
    if (c == u')' || c == u']') --depth;
    if (depth < 0) return false;
  }
  return depth == 0;
}

std::u16string WithPrecedenceBrackets(std::u16string_view formula) {
  std::u16string text(formula);
  bool after_sum = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsBracket(c)) {
      after_sum = false;
    } else if (c == u'+' || c == u'-') {
      after_sum = true;
    } else if (IsProductSign(c) && after_sum) {
      after_sum = false;
      std::size_t open = i;
      while (open > 0 && StaysInsideLeft(text[open - 1])) --open;
      // The last character is never tested: a product that runs to it is
      // closed after it.
      std::size_t close = i + 1;
      while (close + 1 < text.size() && StaysInsideRight(text[close])) ++close;
      if (close + 1 >= text.size()) close = text.size();
      text.insert(close, u")");
      text.insert(open, u"(");
      // The sign itself moved one place on and is met again, harmlessly.
    }
  }
  return text;
}

}  // namespace qm::views
