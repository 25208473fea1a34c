// A small reader of the plain text in RTF, for reading back what the rich
// edit writes: paragraphs split at \par, \tab as a tab, \uN with its
// fallback character skipped, escaped \ { }, and the font and colour
// tables left out.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace qm::platform::testing {

inline std::vector<std::u16string> RtfParagraphTexts(const std::string& rtf) {
  std::vector<std::u16string> paragraphs(1);
  int depth = 0;
  int skip_from_depth = -1;  // inside a table group while set
  size_t i = 0;
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
      ++i;
      continue;
    }
    if (c == '}') {
      if (depth == skip_from_depth) skip_from_depth = -1;
      --depth;
      ++i;
      continue;
    }
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c != '\\') {
      if (skip_from_depth < 0) paragraphs.back() += static_cast<char16_t>(static_cast<unsigned char>(c));
      ++i;
      continue;
    }
    const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
      if (skip_from_depth < 0) paragraphs.back() += static_cast<char16_t>(next);
      i += 2;
      continue;
    }
    size_t end = i + 1;
    while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
    const std::string word = rtf.substr(i + 1, end - i - 1);
    size_t number_end = end;
    if (number_end < rtf.size() && rtf[number_end] == '-') ++number_end;
    while (number_end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[number_end]))) ++number_end;
    const std::string number = rtf.substr(end, number_end - end);
    i = number_end;
    if (i < rtf.size() && rtf[i] == ' ') ++i;  // the delimiter belongs to the control word
    if (word == "fonttbl" || word == "colortbl") skip_from_depth = depth;
    if (skip_from_depth >= 0) continue;
    if (word == "par") paragraphs.emplace_back();
    if (word == "tab") paragraphs.back() += u'\t';
    if (word == "u") {
      paragraphs.back() += static_cast<char16_t>(static_cast<int16_t>(std::stoi(number)));
      ++i;  // the fallback character
    }
  }
  return paragraphs;
}

}  // namespace qm::platform::testing
