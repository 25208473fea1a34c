// Section locators over the stored report layout.
#include "crashreport/report/xmllog_sections.h"

#include "crashreport/capture/utils_version.h"
#include "crashreport/report/logfile_text.h"

namespace qm::crashreport {
namespace {

// A match of kTableStart lies on the last "-" of the rule line, not on its start, so callers that
// need the whole rule go back with LineStartAt.
constexpr std::string_view kTableStart = "-\r\n|";
constexpr std::string_view kTitleRule = ":\r\n-";
constexpr std::string_view kEmptyLine = "\r\n\r\n";
constexpr std::string_view kTableEnd = "-\r\n\r\n";
constexpr auto npos = std::string_view::npos;

// A position already at a line start is returned unchanged: in "ab\r\ncd" position 4 searches back
// from 3, finds the break at 2 and gives 4 again, as does position 5.
std::size_t LineStartAt(std::string_view text, std::size_t position) {
  if (position == 0) return 0;
  const std::size_t lineBreak = text.rfind(kCRLF, position - 1);
  return lineBreak == npos ? 0 : lineBreak + kCRLF.size();
}

// Without a further line break the result is the text's size, so a caller must check it before
// reading a character there.
std::size_t NextLineStart(std::string_view text, std::size_t position) {
  const std::size_t lineBreak = text.find(kCRLF, position);
  return lineBreak == npos ? text.size() : lineBreak + kCRLF.size();
}

// From a table's first rule line to the "-" of the rule that closes it.
std::string TableFrom(std::string_view report, std::size_t ruleStart) {
  const std::size_t end = report.find(kTableEnd, ruleStart);
  if (end == npos) return {};
  // "end" is the last "-" of the closing rule; the added 1 keeps that character and drops the line
  // break after it.
  return std::string(report.substr(ruleStart, end + 1 - ruleStart));
}

// The table whose title is the count-th after the call stack.
std::string TitledTable(std::string_view report, int count) {
  const std::size_t rule = FindSectionMark(report, count, TSectionMarkMode::smTitle);
  if (rule == npos) return {};
  const std::size_t next = NextLineStart(report, rule);
  // A title whose rule is not followed by a table row has no table. Without this test TableFrom
  // would run on to whatever closing rule comes later.
  if (next >= report.size() || report[next] != '|') return {};
  return TableFrom(report, rule);
}

std::string TrimRightText(std::string_view text) {
  // Blanks and control characters go. The cast keeps bytes from 0x80 up from counting as negative,
  // and so as blanks, where char is signed.
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(0, end));
}

}  // namespace

std::string ReportVersion(std::string_view report) {
  const std::string_view firstLine = report.substr(0, report.find_first_of("\r\n"));
  const std::size_t blank = firstLine.find(' ');
  return blank == npos ? std::string() : std::string(firstLine.substr(blank + 1));
}

bool IsVersionOlderThan(std::string_view version, std::string_view reference) {
  return NormalizeVersionText(version) < NormalizeVersionText(reference);
}

std::size_t FindSectionMark(std::string_view report, int count, TSectionMarkMode mode) {
  // A count of 0 returns this first match itself, in both modes.
  std::size_t position = report.find(kTableStart);
  for (int i = 0; i < count && position != npos; ++i) {
    if (mode == TSectionMarkMode::smTitle) {
      const std::size_t title = report.find(kTitleRule, position);
      // Stepping over ":\r\n" lands on the rule's first "-", which also keeps the next round from
      // finding the same title again.
      position = title == npos ? npos : title + 3;
    } else {
      // In the first round the 4 steps over the characters of kTableStart. A start beyond the end
      // of the text simply finds nothing.
      const std::size_t empty = report.find(kEmptyLine, position + 4);
      position = empty == npos ? npos : empty + kEmptyLine.size();
    }
  }
  return position;
}

std::string GeneralSectionText(std::string_view report) {
  const std::size_t tableStart = report.find(kTableStart);
  if (tableStart == npos) return {};
  // Goes back two lines from the first table, over its rule and then its title, and keeps what
  // stands before them. A rule on the very first line leaves no title to step back to, and the
  // zero case also keeps the subtraction from wrapping.
  const std::size_t ruleLine = LineStartAt(report, tableStart);
  const std::size_t titleLine = ruleLine == 0 ? 0 : LineStartAt(report, ruleLine - kCRLF.size());
  return TrimRightText(report.substr(0, titleLine));
}

std::string CallStackSectionText(std::string_view report) {
  const std::size_t tableStart = report.find(kTableStart);
  if (tableStart == npos) return {};
  return TableFrom(report, LineStartAt(report, tableStart));
}

std::string ModulesSectionText(std::string_view report) { return TitledTable(report, 1); }

std::string ProcessesSectionText(std::string_view report) {
  // An older report has no such section, so its second title would belong to something else.
  if (IsVersionOlderThan(ReportVersion(report), "6.0")) return {};
  return TitledTable(report, 2);
}

std::string AssemblerSectionText(std::string_view report) {
  if (IsVersionOlderThan(ReportVersion(report), "6.0")) return {};
  const std::size_t rule = FindSectionMark(report, 3, TSectionMarkMode::smTitle);
  if (rule == npos) return {};
  const std::size_t start = NextLineStart(report, rule);
  // An empty line straight after the rule means an empty section. The search below needs two line
  // breaks in a row and would otherwise run on into the next section.
  if (report.substr(start).starts_with(kCRLF)) return {};
  const std::size_t end = report.find(kEmptyLine, start);
  if (end == npos) return {};
  return std::string(report.substr(start, end - start));
}

std::string CPUSectionText(std::string_view report) {
  // The blocks counted from the call stack are modules and CPU in older reports, but modules,
  // processes, assembler and CPU from 6.0 on, hence 2 or 4.
  const int blocks = IsVersionOlderThan(ReportVersion(report), "6.0") ? 2 : 4;
  const std::size_t mark = FindSectionMark(report, blocks, TSectionMarkMode::smBlock);
  if (mark == npos || mark >= report.size()) return {};
  const std::size_t start = LineStartAt(report, mark);
  const std::size_t first = report.find(kEmptyLine, start);
  if (first == npos) return {};
  // The section spans two blocks, so the first empty line is kept inside the text and the second
  // one ends it.
  const std::size_t second = report.find(kEmptyLine, first + kEmptyLine.size());
  if (second == npos) return {};
  const std::string_view text = report.substr(start, second - start);
  // Text that names neither register is not taken for a CPU section, which guards against a block
  // count that landed elsewhere.
  if (text.find("EAX") == npos && text.find("RAX") == npos) return {};
  return std::string(text);
}

std::string ReproduceSectionText(std::string_view report) {
  std::size_t position = npos;
  // Moves to the third table, then to the third title after its start. The added 1 keeps a search
  // from finding its last match again.
  for (int i = 0; i < 3; ++i) {
    position = report.find(kTableStart, position == npos ? 0 : position + 1);
    if (position == npos) return {};
  }
  for (int i = 0; i < 3; ++i) {
    position = report.find(kTitleRule, position + (i == 0 ? 0 : 1));
    if (position == npos) return {};
  }
  const std::size_t start = NextLineStart(report, position + 3);
  const std::size_t end = report.find(kEmptyLine, start);
  // The length below is end - 1 - start, which would wrap if the empty line came right at the
  // start.
  if (end == npos || end <= start + 1) return {};
  return std::string(report.substr(start, end - 1 - start));
}

}  // namespace qm::crashreport
