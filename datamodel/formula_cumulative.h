// TCumulativeValues: running sums of list columns for the cumulative
// column function, kept in blocks so that a grid showing rows near the end
// of a long list does not add up every row again for each cell.
//
// Block sums are valid for one state of the list: its distinguisher (which
// tool lists change when they show their rows in another order), its length
// and its change count. Any change empties the cache.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace qm::datamodel {

class TQMBaseDataClass;

class TCumulativeValues {
public:
  // The value of column c at row r of the list.
  using TCellValue = std::function<double(int32_t c, int32_t r)>;

  // The sum of column c over rows 0..r, where 0 <= r < list.Count().
  double Sum(const TQMBaseDataClass& list, int32_t c, int32_t r, const TCellValue& value);
  void Clear() { fColumns.clear(); }

private:
  struct TListState {
    int32_t distinguisher = 0;
    int32_t count = 0;
    uint32_t changes = 0;
    bool operator==(const TListState&) const = default;
  };
  // sums[i] is the sum of rows 0..block*i; the first sums.size() are known.
  struct TColumnSums {
    int32_t block = 2;
    std::vector<double> sums;
  };

  TListState fState;
  std::map<int32_t, TColumnSums> fColumns;
};

}  // namespace qm::datamodel
