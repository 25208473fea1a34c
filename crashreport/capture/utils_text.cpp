// Small text routines of the crash-report library.
#include "crashreport/capture/utils_text.h"

#include <cxxabi.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>

namespace qm::crashreport {

// Provides byte-wise text routines whose case and blank rules are plain ASCII, whatever the
// locale. Trim serves the float parser and both splitters, and ReplaceAll does the work of
// RemoveVSHostSuffix. Characters are converted to unsigned char before they index a set or are
// tested against the control range, since plain char can be negative for bytes above 127. The two
// set-based splitters append to the caller's list without clearing it.
TCharSet MakeCharSet(std::string_view characters) {
  TCharSet set;
  for (char c : characters) set.set(static_cast<unsigned char>(c));
  return set;
}

size_t PosFrom(std::string_view pattern, std::string_view text, size_t start) {
  // A start of 0 would wrap around in start - 1 below. Searching "b" in "abcb" from position 3
  // looks from index 2, finds index 3 and returns 4.
  if (start < 1 || pattern.empty()) return 0;
  const size_t found = text.find(pattern, start - 1);
  return found == std::string_view::npos ? 0 : found + 1;
}

std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement) {
  text = text.substr(0, text.find('\0'));
  // An empty pattern would match at the same place forever, so the text is returned as it is.
  if (pattern.empty()) return std::string(text);
  std::string result;
  size_t from = 0;
  for (size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, from)) {
    result.append(text, from, at - from).append(replacement);
    // The search goes on behind the match in the original text, so a replacement is never searched
    // itself: "aaa" with "aa" replaced by "b" gives "ba".
    from = at + pattern.size();
  }
  result.append(text, from);
  return result;
}

std::string RemoveVSHostSuffix(std::string_view text) { return ReplaceAll(text, ".vshost", ""); }

std::string IfThenStr(bool condition, std::string_view text) {
  return condition ? std::string(text) : std::string();
}

std::string ChooseStr(bool condition, std::string_view whenTrue, std::string_view whenFalse) {
  return std::string(condition ? whenTrue : whenFalse);
}

std::string FlattenControlChars(std::string_view text) {
  std::string result;
  bool inRun = false;
  for (char c : text) {
    const bool control = static_cast<unsigned char>(c) < 32;
    if (!control) result += c;
    else if (!inRun) result += ' ';
    // Remembers whether the last character was a control character, so that only the first of a
    // run adds a blank: CR, LF and tab between "a" and "b" give "a b".
    inRun = control;
  }
  return result;
}

std::string PadRightTo(std::string_view text, size_t width) {
  std::string result(text);
  if (result.size() < width) result.append(width - result.size(), ' ');
  return result;
}

std::string FloatToStrDot(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the returned end sets the length.
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

bool StrToFloatDot(std::string_view text, double& value) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  const char* first = trimmed.data();
  // from_chars does not accept a leading plus sign, so it is skipped here.
  if (*first == '+') ++first;
  double parsed = 0;
  const auto [end, error] = std::from_chars(first, trimmed.data() + trimmed.size(), parsed);
  // The whole text must be used up, so "1.5x" is refused; value is left untouched on failure.
  if (error != std::errc() || end != trimmed.data() + trimmed.size()) return false;
  value = parsed;
  return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(from, end - from));
    from = end;
    // CR and LF are skipped at most once each and in this order, so CR LF counts as one break.
    // "a", CR, LF, LF, "b" therefore gives "a", an empty line and "b".
    if (from < text.size() && text[from] == '\r') ++from;
    if (from < text.size() && text[from] == '\n') ++from;
  }
  return lines;
}

std::string Trim(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return std::string(text.substr(first, last - first));
}

std::string UpperCaseAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCaseAscii(a) == UpperCaseAscii(b);
}

void SplitByCharSet(std::string_view text, std::vector<std::string>& list,
                    const TCharSet& separators, bool addEmpty, bool keepSeparators) {
  // With keepSeparators the text must stay whole so that the pieces join back to it.
  const std::string whole = keepSeparators ? std::string(text) : Trim(text);
  std::string piece;
  for (char c : whole) {
    if (!separators.test(static_cast<unsigned char>(c))) {
      piece += c;
      continue;
    }
    if (keepSeparators) piece += c;
    else piece = Trim(piece);
    // With "," as separator and addEmpty set, "a,,b," gives "a", "" and "b"; nothing follows the
    // last comma, and addEmpty does not apply to the rest.
    if (!piece.empty() || addEmpty) list.push_back(piece);
    piece.clear();
  }
  if (!keepSeparators) piece = Trim(piece);
  if (!piece.empty()) list.push_back(piece);
}

void SplitByCharSetTrimmed(const TCharSet& separators, std::string_view text,
                           std::vector<std::string>& list) {
  // Only separators at the very start are skipped: ",,a,,b" gives "a", "" and "b".
  size_t i = 0;
  while (i < text.size() && separators.test(static_cast<unsigned char>(text[i]))) ++i;
  std::string piece;
  for (; i < text.size(); ++i) {
    if (separators.test(static_cast<unsigned char>(text[i]))) {
      list.push_back(Trim(piece));
      piece.clear();
    } else {
      piece += text[i];
    }
  }
  piece = Trim(piece);
  if (!piece.empty()) list.push_back(piece);
}

std::string DemangledName(const char* mangled) {
  if (mangled == nullptr) return {};
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the pointer has to release it with free
  // and not with delete. A name it cannot demangle gives a non-zero status.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace qm::crashreport
