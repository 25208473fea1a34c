// Trimming and splitting the lines of chosen-texts files.
#include "textinput/chosen_text_lines.h"

namespace qm::textinput {

// Trimming only narrows a view, so its result lives no longer than the caller's text, while
// splitting copies each line into a string of its own.
std::u16string_view TrimmedOfBlanks(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

std::vector<std::u16string> LinesOf(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // In "a\r\nb" end is 1 and start moves to 3, so no empty line appears between.
    const bool cr_lf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
    start = end + (cr_lf ? 2 : 1);
  }
  return lines;
}

}  // namespace qm::textinput
