// Rewriting one setting's line of a settings file; see setting_line.h.
#include "platform/toolhub/setting_line.h"

#include <algorithm>

#include "platform/rt/text_lines.h"

namespace qm::platform {

namespace {

// Whether the line (without its end) sets name.
bool SetsName(std::string_view line, std::string_view name) {
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed.front() == '#') return false;
  const std::size_t equals = trimmed.find('=');
  return equals != std::string_view::npos && Trimmed(trimmed.substr(0, equals)) == name;
}

}  // namespace

std::string WithSettingLine(std::string_view text, std::string_view name, std::string_view line,
                            std::string_view absent) {
  // Where the last line setting name starts and how long it is, its end
  // ("\r\n" or "\n") left out.
  std::size_t found = std::string_view::npos;
  std::size_t found_length = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::size_t length = end - start;
    if (length > 0 && text[start + length - 1] == '\r') --length;
    if (SetsName(text.substr(start, length), name)) {
      found = start;
      found_length = length;
    }
    start = end + 1;
  }
  std::string result(text);
  if (found != std::string_view::npos) return result.replace(found, found_length, line);
  if (!result.empty() && result.back() != '\n') result += '\n';
  return result + std::string(absent);
}

}  // namespace qm::platform
