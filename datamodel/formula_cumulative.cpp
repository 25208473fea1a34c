// Running sums of a column in blocks of rows.
#include "datamodel/formula_cumulative.h"

#include <algorithm>

#include "datamodel/base_data_class.h"

namespace qm::datamodel {

double TCumulativeValues::Sum(const TQMBaseDataClass& list, int32_t c, int32_t r, const TCellValue& value) {
  const TListState now{list.Cumulative_distinguisher(), list.Count(), list.ChangeCount()};
  if (!(now == fState)) {
    fColumns.clear();
    fState = now;
  }
  TColumnSums& column = fColumns[c];
  if (column.sums.empty()) {
    column.block = std::max(now.count / 100, 2);
    column.sums.push_back(value(c, 0));
  }
  // Block i ends at row block * i, which never passes r, so neither the
  // rows read nor the slots made depend on anything but the list's length.
  const int32_t d = column.block;
  const int32_t e = r / d;
  while (static_cast<int32_t>(column.sums.size()) <= e) {
    const int32_t i = static_cast<int32_t>(column.sums.size());
    double s = column.sums.back();
    for (int32_t j = d * (i - 1) + 1; j <= d * i; ++j) s += value(c, j);
    column.sums.push_back(s);
  }
  double result = column.sums[e];
  for (int32_t j = d * e + 1; j <= r; ++j) result += value(c, j);
  return result;
}

}  // namespace qm::datamodel
