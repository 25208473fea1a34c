// Reporting the progress of a workbook save.
#include "xlswriter/xls_progress.h"

#include <algorithm>

namespace qm::xlswriter {

namespace {
// Keeps a running fraction of the work done and passes it, clamped, to the caller's event.
// ShareAmongCells measures from the current rate, so it must follow the SetRate that marks where
// the cells begin.
constexpr double kRateAfterCells = 0.9;
}

void TWriterProgress::SetRate(double ARate) {
  FProgressRate = ARate;
  DoProgress();
}

void TWriterProgress::ShareAmongCells(int64_t ACellCount) {
  // From 0.5 with 400 cells, the step is 0.4 / 400 = 0.001.
  if (ACellCount > 0) FProgressForOneCell = (kRateAfterCells - FProgressRate) / static_cast<double>(ACellCount);
}

void TWriterProgress::CellWritten() {
  FProgressRate += FProgressForOneCell;
  DoProgress();
}

void TWriterProgress::DoProgress() const {
  if (FOnProgress) FOnProgress(std::clamp(FProgressRate, 0.0, 1.0));
}

}  // namespace qm::xlswriter
