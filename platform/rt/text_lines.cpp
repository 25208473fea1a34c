// Meaningful lines of a text a person writes; see text_lines.h.
#include "platform/rt/text_lines.h"

namespace qm::platform {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // Text of blanks alone ends here; substr would throw if given npos as its start.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

void ForEachMeaningfulLine(std::string_view text,
                           const std::function<void(int number, std::string_view line)>& visit) {
  int number = 0;
  while (!text.empty()) {
    // Counted before the line is judged, so skipped lines keep their numbers: "a\n\n#x\n b" visits
    // 1 with "a" and 4 with "b".
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.front() != '#') visit(number, line);
  }
}

}  // namespace qm::platform
