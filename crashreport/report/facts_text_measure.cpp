// Wrapped-text arithmetic of the dialogs and the log's date form.
#include "crashreport/report/facts_text_measure.h"

#include <algorithm>
#include <vector>

namespace qm::crashreport {
namespace {

// Lines as a string list holds them: a final line break adds no line.
std::vector<std::string_view> LineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // "a", a line feed, a line feed and "b" give "a", "" and "b"; an empty text gives no line at
  // all. The views point into text, which must outlive them.
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF is skipped as one break; otherwise it would add an empty line.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// The length of the separator that ends at position i, 0 when none.
std::size_t SeparatorLengthAt(std::string_view line, std::size_t i) {
  static constexpr std::string_view kAsciiSeparators = " !%()-?[]{}";
  if (kAsciiSeparators.find(line[i]) != std::string_view::npos)
    return 1;
  // Both characters take two bytes in UTF-8, C2 A7 and C2 B0. The casts are needed because char
  // may be signed.
  const bool sectionOrDegree = uint8_t(line[i]) == 0xC2 && i + 1 < line.size() &&
                               (uint8_t(line[i + 1]) == 0xA7 || uint8_t(line[i + 1]) == 0xB0);
  return sectionOrDegree ? 2 : 0;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t separator = SeparatorLengthAt(line, i);
    if (separator == 0) {
      ++i;
      continue;
    }
    i += separator;
    // "a-b c" becomes "a-", "b " and "c"; of two blanks in a row the second forms a word of its
    // own.
    words.push_back(line.substr(start, i - start));
    start = i;
  }
  if (start < line.size())
    words.push_back(line.substr(start));
  return words;
}

}  // namespace

int32_t MeasureTextWidth(TFontMetrics& font, std::string_view text) { return font.Extent(text).width; }

int32_t MeasureWrappedTextHeight(TFontMetrics& font, std::string_view text, int32_t width) {
  const int32_t usable = std::max(width - 6, 1);
  int32_t height = 0;
  for (std::string_view line : LineViews(text)) {
    if (line.empty())
      line = " ";
    int32_t run = 0;
    for (std::string_view word : SplitWords(line)) {
      const TTextExtent extent = font.Extent(word);
      // The first word of a line brings the height of its first row; later rows are added by the
      // wraps below.
      if (run == 0)
        height += extent.height;
      run += extent.width;
      // With width 106 the usable width is 100. Words 60 and 50 wide and 10 high give runs of 60
      // and 110, so one wrap makes the height 20 and the run restarts at 50. A run of exactly 100
      // already wraps.
      const int32_t wraps = run / usable;
      if (wraps > 0) {
        height += wraps * extent.height;
        run = extent.width;
      }
    }
  }
  return height;
}

std::vector<std::string> WrappedTextRows(TFontMetrics& font, std::string_view text, int32_t width) {
  std::vector<std::string> rows;
  for (const std::string_view line : LineViews(text)) {
    std::string row;
    for (const std::string_view word : SplitWords(line)) {
      std::string longer = row + std::string(word);
      // The whole joined row is measured, against the full width. The test for an empty row lets a
      // word that is too wide stand alone without an empty row before it.
      if (!row.empty() && font.Extent(longer).width > width) {
        rows.push_back(std::move(row));
        longer = std::string(word);
      }
      row = std::move(longer);
    }
    // Also stores the last row of each line, so an empty line gives an empty row.
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string FormatLogDateTime(platform::TDateTime value) {
  const std::u16string text = platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", value);
  return std::string(text.begin(), text.end());  // digits, '-', ' ' and ':' only
}

}  // namespace qm::crashreport
