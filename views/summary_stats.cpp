// Counting typed searches over a list's column, and their result lines.
#include "views/summary_stats.h"

#include <charconv>
#include <map>

#include "platform/rt/format.h"
#include "platform/rt/resources.h"
#include "views/cell_matcher.h"

namespace qm::views {

namespace {

// The number a cell shows, without thousands separators; 0 when it shows
// none.
float CellNumber(const std::u16string& cell) {
  const platform::TNumberSeparators& separators = platform::UserDefaultFormatSettings();
  std::string digits;
  for (const char16_t c : cell) {
    if (c == separators.thousands || c == u' ') continue;
    if (c == separators.decimal) digits += '.';
    else if (c < 0x80) digits += static_cast<char>(c);
    else return 0;
  }
  float value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::u16string Whole(double value) { return platform::FormattedWithDecimals(value, 0); }

}  // namespace

TSummaryArrays CountSummaryStats(datamodel::TQMBaseDataClass& Alist, bool aCumulative, bool Breakingdown,
                                 int32_t aMainColumn, int32_t aCumulativeColumn, int32_t aBreakdownColumn,
                                 const std::vector<std::u16string>& searches) {
  TSummaryArrays arrays;
  const bool breaking_down = Breakingdown && aBreakdownColumn >= 0;
  const bool cumulative = aCumulative && aCumulativeColumn >= 0;
  // Every breakdown value with its number of entries, in sorted order.
  std::map<std::u16string, int32_t> entries_per_value;
  if (breaking_down)
    for (int32_t row = 0; row < Alist.Count(); ++row) ++entries_per_value[Alist.GetAWordAsString(row, aBreakdownColumn)];
  for (const std::u16string& search : searches) {
    if (platform::panic_mode != 0) break;
    TCellMatcher matcher(search, Alist.LCID());
    int32_t count = 0;
    float sum = 0;
    std::map<std::u16string, int32_t> found_per_value;
    for (int32_t row = 0; row < Alist.Count(); ++row) {
      if (!matcher.Matches(Alist.GetAWordAsString(row, aMainColumn))) continue;
      ++count;
      if (cumulative) sum += CellNumber(Alist.GetAWordAsString(row, aCumulativeColumn));
      if (breaking_down) ++found_per_value[Alist.GetAWordAsString(row, aBreakdownColumn)];
    }
    std::vector<TBreakdownRec> values;
    for (const auto& [value, out_of] : entries_per_value) {
      const auto found = found_per_value.find(value);
      values.push_back({value, found == found_per_value.end() ? 0 : found->second, out_of});
    }
    arrays.main_count.push_back(count);
    arrays.cumulative_count.push_back(sum);
    arrays.breakdown_totals.push_back(static_cast<int32_t>(found_per_value.size()));
    arrays.breakdown_values.push_back(std::move(values));
    platform::MyYieldProcess();
  }
  return arrays;
}

std::vector<std::u16string> SummaryResultLines(const std::vector<std::u16string>& searches,
                                               const TSummaryArrays& arrays, bool cumulative,
                                               int32_t breakdown_column, platform::tool_type tool) {
  const bool breaking_down = breakdown_column >= 0;
  std::vector<std::u16string> lines;
  for (std::size_t i = 0; i < searches.size() && i < arrays.main_count.size(); ++i) {
    std::u16string line = Whole(arrays.main_count[i]);
    if (breaking_down) line = searches[i] + u": " + line;
    if (cumulative && i < arrays.cumulative_count.size()) line += u" (" + Whole(arrays.cumulative_count[i]) + u")";
    lines.push_back(line);
    if (!breaking_down) continue;
    if (breakdown_column == kFileBreakdownColumn && tool == platform::tool_type::ConcordanceTool &&
        i < arrays.breakdown_totals.size())
      lines.push_back(platform::FormatResource("_QMNmanyFiles", {static_cast<double>(arrays.breakdown_totals[i])}));
    if (i >= arrays.breakdown_values.size()) continue;
    for (const TBreakdownRec& value : arrays.breakdown_values[i])
      lines.push_back(value.sw + u": " + Whole(value.found) + u"/" + Whole(value.out_of));
  }
  return lines;
}

}  // namespace qm::views
