// Small edits and tests of UTF-16 texts that several views make.
#pragma once

#include <string>
#include <string_view>

namespace qm::views {

// Every occurrence of from replaced by to, left to right; a replacement is
// never searched again.
inline void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (auto at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The text without blanks and tabs at either end.
inline std::u16string Trimmed(std::u16string_view text) {
  const auto first = text.find_first_not_of(u" \t");
  if (first == std::u16string_view::npos) return {};
  return std::u16string(text.substr(first, text.find_last_not_of(u" \t") - first + 1));
}

inline bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace qm::views
