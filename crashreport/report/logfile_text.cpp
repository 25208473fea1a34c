// Line-break normalisation and the splitting and joining of report lines.
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/logfile_text.h"

namespace qm::crashreport {
namespace {

bool HasLoneBreak(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return true;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
  }
  return false;
}

}  // namespace

std::string NormalizeLineBreaks(std::string_view text) {
  if (!HasLoneBreak(text)) return std::string(text);
  std::string result;
  result.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
      result += kCRLF;
    else if (c == '\n' && (i == 0 || text[i - 1] != '\r'))
      result += kCRLF;
    else
      result += c;
  }
  return result;
}

std::string JoinLinesTerminated(const std::vector<std::string>& lines) {
  std::string result;
  for (const std::string& line : lines) {
    result += line;
    result += kCRLF;
  }
  return result;
}

std::string JoinLinesSeparated(const std::vector<std::string>& lines) {
  std::string result;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) result += kCRLF;
    result += lines[i];
  }
  return result;
}

bool IsBlankText(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace qm::crashreport
