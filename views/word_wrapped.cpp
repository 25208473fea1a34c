// Word wrapping of cell text.
#include "views/word_wrapped.h"

namespace qm::views {

// Fills each line with words until the next would make it wider than width, measuring the whole
// longer line each time with the canvas's current font.
std::vector<std::u16string> WrappedLines(platform::TCanvas& canvas, const std::u16string& text, int32_t width) {
  std::vector<std::u16string> lines;
  std::u16string line;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t space = text.find(u' ', at);
    const std::size_t end = space == std::u16string::npos ? text.size() : space;
    const std::u16string word = text.substr(at, end - at);
    const std::u16string longer = line.empty() ? word : line + u' ' + word;
    if (!line.empty() && canvas.TextExtent(longer).cx > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  // An empty text still gives one empty line, so callers get at least one.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace qm::views
