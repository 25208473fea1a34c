// The report section writer and the three passes that tidy its text.
#include "crashreport/report/logfile_item.h"

#include <algorithm>
#include <vector>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/logfile_text.h"

namespace qm::crashreport {
namespace {

using TLines = std::vector<std::string>;

// A caption line: not empty, not indented, and its first ":" ends it.
bool IsHeaderLine(const std::string& line) {
  return !line.empty() && line[0] != ' ' && line.find(':') == line.size() - 1;
}

// One past the last line of the body of the header at line i: the body
// starts two lines below it (after the rule) and ends at an empty line.
std::size_t BodyEnd(const TLines& lines, std::size_t header) {
  std::size_t end = header + 2;
  while (end < lines.size() && !lines[end].empty()) ++end;
  return end;
}

void RemoveEmptySections(TLines& lines) {
  std::size_t i = 0;
  while (i < lines.size()) {
    if (!IsHeaderLine(lines[i])) {
      ++i;
    } else if (i + 2 >= lines.size() || lines[i + 2].empty()) {
      const std::size_t end = std::min(lines.size(), i + 3);
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i),
                  lines.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      i += 3;
    }
  }
}

// Calls visit(header, bodyEnd) for each section header; visit returns the
// line where the walk goes on.
template <typename TVisit>
void ForEachSection(TLines& lines, TVisit visit) {
  std::size_t i = 0;
  while (i < lines.size()) {
    if (IsHeaderLine(lines[i]))
      i = visit(i, BodyEnd(lines, i));
    else
      ++i;
  }
}

void AlignItemValues(TLines& lines) {
  ForEachSection(lines, [&lines](std::size_t header, std::size_t end) {
    std::size_t column = 0;  // 1-based position of the ": ", 0 when none
    for (std::size_t j = header + 2; j < end; ++j) {
      const std::size_t colon = lines[j].find(": ");
      if (colon != std::string::npos) column = std::max(column, colon + 1);
    }
    for (std::size_t j = header + 2; j < end; ++j) {
      const std::size_t colon = lines[j].find(": ");
      if (colon != std::string::npos)
        lines[j].insert(colon, column - (colon + 1), ' ');
      else
        lines[j].insert(0, column, ' ');
    }
    return std::max(end, header + 1);
  });
}

void FitHeaderRules(TLines& lines) {
  ForEachSection(lines, [&lines](std::size_t header, std::size_t end) {
    std::size_t width = 1;
    for (std::size_t j = header + 2; j < end; ++j) width = std::max(width, lines[j].size());
    if (header + 1 < lines.size()) lines[header + 1] = std::string(width, '-');
    return header + 3;
  });
}

}  // namespace

std::string EncodeItemValue(std::string_view value) {
  const std::string normalized = NormalizeLineBreaks(value);
  if (normalized.find(kCRLF) == std::string::npos) return normalized;
  TLines lines = SplitLines(ReplaceAll(normalized, ": ", ":_"));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsBlankText(lines[i])) lines[i] = ".";
    if (i != 0) lines[i].insert(0, 1, ' ');
  }
  return JoinLinesSeparated(lines);
}

TLogItem::TLogItem(int32_t AFirstHeader) : FFirstHeader(AFirstHeader) { Clear(); }

void TLogItem::Clear() {
  FString.clear();
  FHeaderNo = FFirstHeader;
  FItemNo = 0;
}

void TLogItem::AddHeader(std::string_view AHeader) {
  ++FHeaderNo;
  FItemNo = 0;
  if (!FString.empty()) FString += "\r\n\r\n";
  FString += AHeader;
  FString += ":\r\n-";
}

void TLogItem::AddItem(std::string_view AItem, std::string_view AValue, bool Add) {
  ++FItemNo;
  if (!Add) return;
  FString += kCRLF;
  FString += "  " + std::to_string(FHeaderNo) + "." + std::to_string(FItemNo) + " ";
  FString += AItem;
  FString += ": ";
  FString += EncodeItemValue(AValue);
}

std::string TLogItem::Value() const {
  TLines lines = SplitLines(FString);
  RemoveEmptySections(lines);
  AlignItemValues(lines);
  FitHeaderRules(lines);
  return JoinLinesTerminated(lines);
}

}  // namespace qm::crashreport
