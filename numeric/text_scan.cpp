// The scanners behind the text, XML and sparse formats.
#include "numeric/text_scan.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "numeric/globals.h"

namespace qm::numeric {

namespace {

// Plain ASCII arithmetic keeps the result independent of the process locale, unlike std::tolower.
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Text to double in the C conventions, whatever locale the process has set.
// The whole text must be a number; anything else gives 0.
double TextToReal(const std::string& text) {
  // The locale object is created on the first call and kept for the life of the process.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (text.empty()) return 0.0;
  char* end = nullptr;
  const double value = strtod_l(text.c_str(), &end, cLocale);
  return end == text.c_str() + text.size() ? value : 0.0;
}

// The order matters: kStart to kExpDigits number the rows of kTable, and TClass numbers its
// columns. kError and kEnd have no row, so scanning must stop on them. kExpIfAllowed occurs just
// as a table entry, which NextState turns into kExp or kEnd.
enum TState { kError, kStart, kSign, kInteger, kPoint, kFraction, kExp, kExpSign, kExpDigits, kEnd, kExpIfAllowed };
enum TClass { kSeparator, kBlank, kPlusMinus, kDigitClass, kLetterE, kOther };

TClass ClassOf(char c, TDecimalPointMode mode) {
  const bool fullStop = mode == TDecimalPointMode::FullStop || mode == TDecimalPointMode::Either;
  const bool comma = mode == TDecimalPointMode::Comma || mode == TDecimalPointMode::Either;
  if ((c == '.' && fullStop) || (c == ',' && comma)) return kSeparator;
  if (c == ' ') return kBlank;
  if (c == '+' || c == '-') return kPlusMinus;
  if (IsDigit(c)) return kDigitClass;
  // Only the capital E is tested because ScanReal raises each character to upper case first.
  if (c == 'E') return kLetterE;
  return kOther;
}

TState NextState(TState state, TClass cls, bool allowExp) {
  // Rows: kStart .. kExpDigits; columns: separator, blank, sign, digit, E, other.
  static constexpr TState kTable[8][6] = {
      {kPoint, kStart, kSign, kInteger, kError, kError},
      {kPoint, kError, kError, kInteger, kError, kError},
      {kPoint, kEnd, kEnd, kInteger, kExpIfAllowed, kEnd},
      {kError, kEnd, kEnd, kFraction, kExpIfAllowed, kEnd},
      {kError, kEnd, kEnd, kFraction, kExpIfAllowed, kEnd},
      {kError, kError, kExpSign, kExpDigits, kError, kEnd},
      {kError, kError, kError, kExpDigits, kError, kEnd},
      {kEnd, kEnd, kEnd, kExpDigits, kEnd, kEnd},
  };
  // kEnd stops at a character that cannot continue the number but leaves it valid, as in "12;".
  // kError rejects the text, as for the second point in "1.5.2".
  const TState next = kTable[state - kStart][cls];
  if (next == kExpIfAllowed) return allowExp ? kExp : kEnd;
  return next;
}

// Whether the exponent digits read so far exceed a magnitude of 4200.
bool ExponentBeyondLimit(const std::string& digits) {
  int value = 0;
  for (char d : digits) {
    value = value * 10 + (d - '0');
    // Leaving at once keeps value from overflowing on long digit strings: it is at most 4200
    // before each multiplication.
    if (value > 4200) return true;
  }
  return false;
}

}  // namespace

std::string TrimBlanks(std::string_view S) {
  const std::size_t first = S.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = S.find_last_not_of(' ');
  return std::string(S.substr(first, last - first + 1));
}

std::string LowerCase(std::string_view S) {
  std::string lower(S);
  for (char& c : lower) c = LowerChar(c);
  return lower;
}

// Works on copies so that case can be folded without touching the caller's text. The search
// resumes after the whole match: "aa" in "aaaa" from 0 is found at 0 and then at 2, not at 1.
std::size_t NthPos(std::string_view Sub, std::string_view S, std::size_t Start,
                   bool IgnoreCase, int N) {
  if (N < 1 || Sub.empty()) return std::string::npos;
  std::string sub(Sub), text(S);
  if (IgnoreCase) {
    sub = LowerCase(sub);
    text = LowerCase(text);
  }
  std::size_t pos = Start;
  for (int found = 1;; ++found) {
    pos = text.find(sub, pos);
    if (pos == std::string::npos || found == N) return pos;
    pos += sub.size();
  }
}

int32_t ScanInteger(std::string_view S, std::size_t& Pos) {
  if (S.empty() || Pos >= S.size()) return 0;
  while (Pos + 1 < S.size() && S[Pos] == ' ') ++Pos;
  bool negative = false;
  if (S[Pos] == '-' || S[Pos] == '+') {
    negative = S[Pos] == '-';
    ++Pos;
  }
  // Unsigned arithmetic wraps where a signed accumulator would overflow.
  uint32_t value = 0;
  while (Pos < S.size() && IsDigit(S[Pos])) {
    value = value * 10u + static_cast<uint32_t>(S[Pos] - '0');
    ++Pos;
  }
  // Negating while unsigned also handles the lowest value: "-2147483648" accumulates 2147483648,
  // whose negation has the same bits and converts to -2147483648.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

// Runs the state table over S and collects the accepted characters for TextToReal. With Either and
// AllowExp, " 2,5e3;" collects " 2.5E3", gives 2500 and leaves Pos at the semicolon. Without
// AllowExp it stops at the e and gives 2.5.
double ScanReal(std::string_view S, std::size_t& Pos, bool AllowExp,
                TDecimalPointMode DecPMode) {
  std::string number;
  std::string exponent;
  TState state = kStart;
  for (;;) {
    // Past the end a 'Z' stands in; it classes as kOther, which ends a number or rejects text that
    // has none yet.
    const char c = Pos < S.size() ? UpperChar(S[Pos]) : 'Z';
    const TState next = NextState(state, ClassOf(c, DecPMode), AllowExp);
    // Leaving before ++Pos keeps the stopping character unread for the caller.
    if (next == kError || next == kEnd) {
      state = next;
      break;
    }
    // Only the digits are gathered here, so the limit applies to the magnitude for either sign of
    // the exponent.
    if (next == kExpDigits) exponent += c;
    // Exponent digits beyond a magnitude of 4200 are read but not kept, so
    // the conversion below sees an exponent that still saturates.
    if (!ExponentBeyondLimit(exponent)) number += (c == ',') ? '.' : c;
    state = next;
    ++Pos;
  }
  double value = 0.0;
  if (state == kEnd) {
    if (!number.empty() && number.back() == '.') number += '0';
    value = TextToReal(TrimBlanks(number));
  }
  // An overflowing number comes back from strtod_l as infinity, and these two lines bring it into
  // range.
  if (value > MaxReal) value = MaxReal;
  if (value < -MaxReal) value = -MaxReal;
  return value;
}

// The first match wins when a tag occurs twice. An empty Tags gives -1, so a caller that indexes
// with the result needs at least one tag.
int FindTagIndex(std::string_view Name, std::span<const std::string_view> Tags) {
  const std::string name = LowerCase(Name);
  for (std::size_t i = 0; i < Tags.size(); ++i)
    if (Tags[i] == name) return static_cast<int>(i);
  return static_cast<int>(Tags.size()) - 1;
}

}  // namespace qm::numeric
