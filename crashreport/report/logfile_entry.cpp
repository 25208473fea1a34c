// Item lookup and editing inside one stored report.
#include "crashreport/report/logfile_entry.h"

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/logfile_text.h"

namespace qm::crashreport {
namespace {

constexpr std::string_view kReportTail = "\r\n\r\n\r\n";

// A last line without a line break ends at the end of the text, so callers always get a usable
// position.
std::size_t LineEnd(std::string_view text, std::size_t from) {
  const std::size_t end = text.find(kCRLF, from);
  return end == std::string_view::npos ? text.size() : end;
}

// The next item's line ("  2.9 ...") or an empty line ends a value; any
// other line continues it.
bool EndsValue(std::string_view line) {
  if (line.empty()) return true;
  // In "  2.9 " the fourth character is the dot, in "  10.1 " the second digit. Continuation lines
  // must therefore be indented by at least four blanks, or they are taken for a new item.
  return line.size() >= 4 && line[0] == ' ' && line[1] == ' ' && line[3] != ' ';
}

// Extends the value line by line until EndsValue stops it. The result lies before the final CR LF,
// so replacing the value leaves that line break in place.
std::size_t ValueEnd(std::string_view report, std::size_t valueStart) {
  std::size_t end = LineEnd(report, valueStart);
  while (end < report.size()) {
    const std::size_t next = end + kCRLF.size();
    const std::size_t nextEnd = LineEnd(report, next);
    if (EndsValue(report.substr(next, nextEnd - next))) break;
    end = nextEnd;
  }
  return end;
}

// The value's lines with the blanks that indent continuation lines removed.
std::string UnindentedValue(std::string_view value) {
  // Blanks that belonged to the value at the start of a later line go too, since they cannot be
  // told from the indent.
  std::string result;
  result.reserve(value.size());
  std::size_t i = 0;
  while (i < value.size()) {
    if (value.compare(i, kCRLF.size(), kCRLF) == 0) {
      result += kCRLF;
      i += kCRLF.size();
      while (i < value.size() && value[i] == ' ') ++i;
    } else {
      result += value[i++];
    }
  }
  return result;
}

// Undoes ":_" and the "." that stands for a blank line.
std::string DecodeStoredValue(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool afterColon = i > 0 && text[i - 1] == ':';
    const bool afterLF = i > 0 && text[i - 1] == '\n';
    const bool beforeCR = i + 1 < text.size() && text[i + 1] == '\r';
    if ((text[i] == '_' && afterColon) || (text[i] == '.' && (afterLF || beforeCR))) text[i] = ' ';
  }
  return text;
}

std::optional<std::size_t> FindHead(std::string_view report, std::string_view ID) {
  // The line break and two blanks tie the match to a line start, and the blank after the ID keeps
  // "2.1" from finding "2.10".
  const std::string head = "\r\n  " + std::string(ID) + " ";
  const std::size_t at = report.find(head);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

// Adds the item after the highest-numbered item 1..19 of its section, with
// its ": " in that item's column.
bool InsertItem(std::string& report, std::string_view ID, std::string_view Value,
                std::string_view Caption) {
  const std::size_t dot = ID.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string prefix(ID.substr(0, dot + 1));
  std::optional<TItemPlace> last;
  // For "2.7" this tries "2.19" down to "2.1" and stops at the first item found, which need not be
  // the section's last line.
  for (int number = 19; number >= 1 && !last; --number)
    last = FindItemPlace(report, prefix + std::to_string(number));
  if (!last) return false;
  const std::size_t emptyLine = report.find("\r\n\r\n", last->Head);
  if (emptyLine == std::string::npos) return false;
  // Counted from 0 within the line: in "  2.7 ID  : v" it is 10, the width the new item's text is
  // padded to before its ": ".
  const std::size_t colonColumn = last->Colon - (last->Head + kCRLF.size());
  std::string line = "  " + std::string(ID) + " " + std::string(Caption);
  line = PadRightTo(line, colonColumn) + ": " + std::string(Value) + std::string(kCRLF);
  // Past the CR LF that ends the section's last line but before the one that forms the empty line,
  // so the section stays closed.
  report.insert(emptyLine + kCRLF.size(), line);
  return true;
}

}  // namespace

std::optional<TItemPlace> FindItemPlace(std::string_view report, std::string_view ID) {
  const std::optional<std::size_t> head = FindHead(report, ID);
  if (!head) return std::nullopt;
  // The match begins with a CR LF; without skipping it, LineEnd would return the head itself.
  const std::size_t lineStart = *head + kCRLF.size();
  const std::size_t lineEnd = LineEnd(report, lineStart);
  // Cutting the text at the line's end keeps a ": " in a later line from being found, while
  // positions still count from the start of the report.
  const std::size_t colon = report.substr(0, lineEnd).find(": ", lineStart);
  if (colon == std::string_view::npos) return std::nullopt;
  TItemPlace place;
  place.Head = *head;
  place.Colon = colon;
  place.ValueStart = colon + 2;
  place.ValueEnd = ValueEnd(report, place.ValueStart);
  return place;
}

std::string ReadItemValue(std::string_view report, std::string_view ID) {
  const std::optional<TItemPlace> place = FindItemPlace(report, ID);
  if (!place) return {};
  const std::string_view stored = report.substr(place->ValueStart, place->ValueEnd - place->ValueStart);
  // Unindenting must come first: decoding knows a lone "." by the line feed directly before it,
  // which the indent would separate.
  return Trim(DecodeStoredValue(UnindentedValue(stored)));
}

std::string FormatItemValue(std::string_view value, std::size_t column) {
  std::vector<std::string> lines = SplitLines(ReplaceAll(NormalizeLineBreaks(value), ": ", ":_"));
  // An empty value is one empty line, so that it matches only an empty
  // stored value rather than every value.
  if (lines.empty()) lines.emplace_back();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (IsBlankText(lines[i])) lines[i] = ".";
    // The value starts two places after the 1-based column's own zero-based index: a ": " at
    // column 11 has index 10, the value index 12, hence 12 blanks. The first line shares the
    // item's line and needs none.
    lines[i].insert(0, column + 1, ' ');
  }
  return JoinLinesTerminated(lines);
}

bool ItemValueMatches(std::string_view report, std::string_view ID, std::string_view value) {
  const std::optional<TItemPlace> place = FindItemPlace(report, ID);
  if (!place) return false;
  const std::size_t column = place->Colon - (place->Head + kCRLF.size()) + 1;
  const std::string written = FormatItemValue(value, column);
  // The closing CR LF in the written form keeps "abc" from matching a stored "abcd"; a stored
  // value with further lines still matches on its leading ones.
  return report.substr(place->ValueStart).starts_with(written);
}

bool WriteItemValue(std::string& report, std::string_view ID, std::string_view Value,
                    std::string_view Caption) {
  // An item line that is there but has no ": " ends in failure here, rather than in a second line
  // with the same ID.
  if (FindHead(report, ID)) {
    const std::optional<TItemPlace> place = FindItemPlace(report, ID);
    if (!place) return false;
    // Value goes in unencoded, so the caller must supply line breaks and indents that EndsValue
    // reads as a continuation. The positions in place are stale after this edit.
    report.replace(place->ValueStart, place->ValueEnd - place->ValueStart, Value);
    if (!report.ends_with(kReportTail)) report += kCRLF;
    return true;
  }
  return InsertItem(report, ID, Value, Caption);
}

}  // namespace qm::crashreport
