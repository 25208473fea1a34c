// TQMGvStringGrid::OfferToMergeCells: header lines whose text runs across
// several columns.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rt/resources.h"
#include "views/input_query.h"
#include "views/list_grid.h"

namespace qm::views {

namespace {

// Turns a typed answer such as "1,4" into a merge or a split of cells on one header line.
// TwoNumbers cuts the answer at the comma and WholeNumber reads each half; OfferToMergeCells then
// checks the line and acts, a second number of -1 asking for a split. Until both numbers and the
// line have passed, no cell is touched and the result is false.
constexpr int32_t kSplit = -1;

// A whole number, perhaps negative, between blanks; nothing for any other
// text.
std::optional<int32_t> WholeNumber(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == u'-';
  if (negative) text.remove_prefix(1);
  // Nine digits at most keep the sum below inside an int32_t. A lone minus sign is empty by now
  // and refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return negative ? -value : value;
}

// The two whole numbers of "a,b"; nothing for any other answer.
std::optional<std::pair<int32_t, int32_t>> TwoNumbers(std::u16string_view answer) {
  const std::size_t comma = answer.find(u',');
  if (comma == std::u16string_view::npos) return std::nullopt;
  const std::optional<int32_t> first = WholeNumber(answer.substr(0, comma));
  // The rest after the first comma, so "1,2,3" fails on "2,3".
  const std::optional<int32_t> second = WholeNumber(answer.substr(comma + 1));
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

}  // namespace

bool TQMGvStringGrid::OfferToMergeCells() {
  if (header_strings.empty()) return false;
  std::u16string answer = u"1,4";
  if (!InputQuery(platform::ResourceText("_QMMergeHeaderColumns"),
                  platform::FormatResource("_QMChooseHeaderRowAndColumnsToMerge", {int64_t{1}}), answer))
    return false;
  const std::optional<std::pair<int32_t, int32_t>> numbers = TwoNumbers(answer);
  if (!numbers) return false;
  // Lines are typed from 1 but indexed from 0: "1,4" means index 0.
  const int32_t line = numbers->first - 1;
  if (line < 0 || line >= static_cast<int32_t>(header_strings.size())) return false;
  if (numbers->second == kSplit) {
    // Asked before the split, so the result tells whether there was a merged area to undo.
    const bool merged = MergedArea(1, line).has_value();
    SplitCellsOfRow(line);
    return merged;
  }
  return MergeCells(1, line, numbers->second, 1);
}

}  // namespace qm::views
