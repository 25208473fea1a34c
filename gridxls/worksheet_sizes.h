// A worksheet's column widths and row heights as its drawing measures
// objects by them: hidden columns and rows count 0, and so does anything
// outside the sheet. The running sums are made as far as they are asked
// for, so one object stays made only for as long as the sizes do not
// change.
#pragma once

#include <cstdint>
#include <vector>

#include "gridxls/escher_anchor.h"

namespace qm::gridxls {

class TWorkSheet;

class TWorkSheetSizes final : public TEscherSheetSizes {
 public:
  explicit TWorkSheetSizes(TWorkSheet& aSheet) : FSheet(aSheet) {}

  int32_t GetColWidth(int32_t aCol) const override;
  int32_t GetRowHeight(int32_t aRow) const override;
  int64_t ColLeft(int32_t aCol) const override;
  int64_t RowTop(int32_t aRow) const override;

 private:
  TWorkSheet& FSheet;
  mutable std::vector<int64_t> FColLefts;
  mutable std::vector<int64_t> FRowTops;
};

}  // namespace qm::gridxls
