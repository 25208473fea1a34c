// Summary statistics of a result list: for each typed search, how many
// entries hold it in one column, optionally the sum of a numeric column
// over those entries (the cumulative count), and optionally a breakdown by
// the values of a third column (for instance by file); and the result
// lines the summary-statistics dialog shows for them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "platform/rt/globals.h"

namespace qm::views {

struct TBreakdownRec {
  std::u16string sw;   // the breakdown value
  int32_t found = 0;   // matching entries with that value
  int32_t out_of = 0;  // entries with that value
};

// One element per search, in the order of the searches.
struct TSummaryArrays {
  std::vector<int32_t> breakdown_totals;  // values the search was found in
  std::vector<int32_t> main_count;
  std::vector<float> cumulative_count;
  std::vector<std::vector<TBreakdownRec>> breakdown_values;  // values in sorted order
};

using TSummaryStatsFunct = std::function<TSummaryArrays(
    datamodel::TQMBaseDataClass& Alist, bool aCumulative, bool Breakingdown, int32_t aMainColumn,
    int32_t aCumulativeColumn, int32_t aBreakdownColumn, const std::vector<std::u16string>& searches)>;

// The counting itself: each search is matched against the main column of
// every entry that is not deleted, in the list's language. The cumulative
// count adds the list's own value of the column (not the rounded text a
// cell shows). Breakdown values that differ only in case are one value,
// spelt as first met, in alphabetical order; deleted entries count in none
// of the numbers, so that a breakdown adds up to its main count. Stops
// early (the arrays keep their size, the rest 0) when panic_mode is set.
TSummaryArrays ComputeSearchStatistics(datamodel::TQMBaseDataClass& Alist, bool aCumulative, bool Breakingdown,
                                       int32_t aMainColumn, int32_t aCumulativeColumn, int32_t aBreakdownColumn,
                                       const std::vector<std::u16string>& searches);

// The breakdown column that holds file names in the concordance tool's
// lists: its breakdown says in how many files each search was found.
inline constexpr int32_t kFileBreakdownColumn = 13;

// The result lines of each search: the count ("search: n" when breaking
// down, else "n"), " (sum)" when cumulative; then, when breaking down, the
// number of files (file column in the concordance tool only) and a line
// "value: found/out of" per breakdown value.
std::vector<std::u16string> SummaryResultLines(const std::vector<std::u16string>& searches,
                                               const TSummaryArrays& arrays, bool cumulative,
                                               int32_t breakdown_column, platform::tool_type tool);

}  // namespace qm::views
