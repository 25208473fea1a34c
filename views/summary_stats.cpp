// Counting typed searches over a list's column, and their result lines.
#include "views/summary_stats.h"

#include <map>

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/text/collation.h"
#include "views/cell_matcher.h"

namespace qm::views {

namespace {

// The list's value of a numeric column, as its totals and formulas take it.
float NumericValue(datamodel::TQMBaseDataClass& list, int32_t column, int32_t row) {
  // The list's OnNumericalData hook goes first when it is set; otherwise the list works the number
  // out itself. The cumulative count adds these values, so a sum follows the hook as well.
  return list.OnNumericalData ? list.OnNumericalData(column, row) : list.NumericalData(column, row);
}

// Shows no decimals. The counts are whole already, but the cumulative sum was added up with its
// fractions and loses them only here.
std::u16string Whole(double value) { return platform::FormattedWithDecimals(value, 0); }

}  // namespace

TSummaryArrays ComputeSearchStatistics(datamodel::TQMBaseDataClass& Alist, bool aCumulative, bool Breakingdown,
                                       int32_t aMainColumn, int32_t aCumulativeColumn, int32_t aBreakdownColumn,
                                       const std::vector<std::u16string>& searches) {
  TSummaryArrays arrays;
  if (searches.empty()) return arrays;
  const std::size_t n = searches.size();
  arrays.breakdown_totals.assign(n, 0);
  arrays.main_count.assign(n, 0);
  arrays.cumulative_count.assign(n, 0);
  arrays.breakdown_values.assign(n, {});
  // A column of -1 means none was chosen, so the flag alone does not switch the breakdown on. The
  // cumulative test below works the same way.
  const bool breaking_down = Breakingdown && aBreakdownColumn >= 0;
  const bool cumulative = aCumulative && aCumulativeColumn >= 0;
  const uint32_t lcid = Alist.LCID();
  // Both maps use this order, so spellings that differ only in case share one key, and a value
  // found under one spelling is still looked up under the spelling entries_per_value met first.
  const auto ignoring_case = [lcid](const std::u16string& a, const std::u16string& b) {
    return platform::CompareStringW(lcid, platform::kCompareIgnoreCase, a, b) < 0;
  };
  // Every breakdown value with its number of entries, in sorted order.
  std::map<std::u16string, int32_t, decltype(ignoring_case)> entries_per_value(ignoring_case);
  // Counted once before the searches, because the number of entries per value is the same for each
  // of them.
  if (breaking_down)
    for (int32_t row = 0; row < Alist.Count(); ++row)
      if (!Alist.IsDeleted(row)) ++entries_per_value[Alist.GetAWordAsString(row, aBreakdownColumn)];
  for (std::size_t i = 0; i < n; ++i) {
    // Tested once per search, so a pass over the rows that has begun runs to its end. The searches
    // not reached keep the zeros assigned above.
    if (platform::panic_mode != 0) break;
    // An empty search keeps its place with a count of 0, so index i means the same search in all
    // the arrays.
    if (searches[i].empty()) continue;
    // The share of searches already done: with four searches it reports 0, 25, 50 and 75.
    Alist.ProgressPercent(static_cast<int32_t>(i * 100 / n));
    platform::MyYieldProcess();
    TCellMatcher matcher(searches[i], lcid);
    std::map<std::u16string, int32_t, decltype(ignoring_case)> found_per_value(ignoring_case);
    for (int32_t row = 0; row < Alist.Count(); ++row) {
      if (Alist.IsDeleted(row) || !matcher.Matches(Alist.GetAWordAsString(row, aMainColumn))) continue;
      ++arrays.main_count[i];
      if (cumulative) arrays.cumulative_count[i] += NumericValue(Alist, aCumulativeColumn, row);
      if (breaking_down) ++found_per_value[Alist.GetAWordAsString(row, aBreakdownColumn)];
    }
    // Walks all the values of the list, not only those found, so a value with 5 entries and no
    // match is still reported, as 0 out of 5.
    for (const auto& [value, out_of] : entries_per_value) {
      const auto found = found_per_value.find(value);
      arrays.breakdown_values[i].push_back({value, found == found_per_value.end() ? 0 : found->second, out_of});
    }
    // found_per_value gets a key only on a match, so its size is the number of different values
    // the search was found in: 7 matches spread over 3 files give 3.
    arrays.breakdown_totals[i] = static_cast<int32_t>(found_per_value.size());
  }
  return arrays;
}

std::vector<std::u16string> SummaryResultLines(const std::vector<std::u16string>& searches,
                                               const TSummaryArrays& arrays, bool cumulative,
                                               int32_t breakdown_column, platform::tool_type tool) {
  const bool breaking_down = breakdown_column >= 0;
  std::vector<std::u16string> lines;
  // Bounded by both sizes, so arrays that came back empty give no lines.
  for (std::size_t i = 0; i < searches.size() && i < arrays.main_count.size(); ++i) {
    std::u16string line = Whole(arrays.main_count[i]);
    if (breaking_down) line = searches[i] + u": " + line;
    if (cumulative && i < arrays.cumulative_count.size()) line += u" (" + Whole(arrays.cumulative_count[i]) + u")";
    lines.push_back(line);
    if (!breaking_down) continue;
    if (breakdown_column == kFileBreakdownColumn && tool == platform::tool_type::ConcordanceTool &&
        i < arrays.breakdown_totals.size())
      lines.push_back(platform::FormatResource("_QMNmanyFiles", {static_cast<double>(arrays.breakdown_totals[i])}));
    // The count line is already in place; only the lines per value are left out when the arrays
    // hold no breakdown for this search.
    if (i >= arrays.breakdown_values.size()) continue;
    for (const TBreakdownRec& value : arrays.breakdown_values[i])
      lines.push_back(value.sw + u": " + Whole(value.found) + u"/" + Whole(value.out_of));
  }
  return lines;
}

}  // namespace qm::views
