// Escaping for rich text and HTML, and the small text files of a report.
#include "crashreport/report/reportfiles_text.h"

#include <exception>

#include "crashreport/capture/utils_files.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/logfile_log.h"
#include "crashreport/report/logfile_text.h"
#include "platform/rt/files.h"

namespace qm::crashreport {

std::string RtfEscape(std::string_view text) {
  // Backslashes are doubled before the other steps, because those steps add backslashes of their
  // own: "{" becomes "\{", and doubling afterwards would turn that into "\\{", an escaped
  // backslash followed by a bare group opening.
  std::string result = ReplaceAll(text, "\\", "\\\\");
  result = ReplaceAll(result, "{", "\\{");
  result = ReplaceAll(result, "}", "\\}");
  // The paragraph mark comes last so that its own backslash stays single. Only CR LF pairs are
  // matched; a lone LF passes through as it is.
  return ReplaceAll(result, "\r\n", "\\par\r\n");
}

std::string HtmlEscape(std::string_view text) {
  // The ampersand goes first, since every later entity contains one: "<" done earlier would end up
  // as "&amp;lt;".
  std::string result = ReplaceAll(text, "&", "&amp;");
  result = ReplaceAll(result, "\"", "&quot;");
  result = ReplaceAll(result, "'", "&#039;");
  result = ReplaceAll(result, "<", "&lt;");
  result = ReplaceAll(result, ">", "&gt;");
  result = ReplaceAll(result, "  ", "&nbsp;&nbsp;");
  return ReplaceAll(result, "\r\n", "<br>\r\n");
}

bool ListHoldsText(std::string_view text, const std::vector<std::string>& strings) {
  for (const std::string& entry : strings)
    if (entry == text) return true;
  return false;
}

std::string ReadWholeTextFile(const std::string& fileName) {
  if (fileName.empty()) return {};
  std::vector<std::string> lines;
  if (!LoadStringsFromFile(lines, fileName)) return {};
  return JoinLinesTerminated(lines);
}

void SaveLastHTMLPage(const std::string& fileName, std::string_view pageText) {
  if (fileName.empty()) return;
  platform::Write8BitTextFile(fileName, JoinLinesTerminated(SplitLines(pageText)));
}

bool SaveXMLLogCopy(const std::string& reportCopyFile, const std::string& xmlFile, const std::string& password) {
  // True here means that no XML copy was asked for, so a true result does not prove that a file
  // exists.
  if (xmlFile.empty()) return true;
  try {
    TLogFile copy(reportCopyFile, true);
    copy.SetPassword(password);
    return copy.SaveXMLCopy(xmlFile);
  } catch (const std::exception&) {
    // A standard exception from opening, reading or saving ends here, so callers only have to
    // check the result.
    return false;
  }
}

}  // namespace qm::crashreport
