// G2 and Yates-corrected chi-square of a 2x2 table.
#include "platform/maths/contingency.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm::platform {

namespace {

struct TCell {
  double observed;
  double expected;
};

// The four cells with their expected values; the caller has checked that
// the table is valid.
std::array<TCell, 4> CellsOf(const T2x2Table& t) {
  const double n = t.Total();
  const double row1 = t.o11 + t.o12, row2 = t.o21 + t.o22;
  const double col1 = t.o11 + t.o21, col2 = t.o12 + t.o22;
  return {{{t.o11, row1 * col1 / n},
           {t.o12, row1 * col2 / n},
           {t.o21, row2 * col1 / n},
           {t.o22, row2 * col2 / n}}};
}

}  // namespace

bool T2x2Table::IsValid() const {
  return o11 >= 0 && o12 >= 0 && o21 >= 0 && o22 >= 0 && Total() > 0;
}

double LogLikelihoodG2(const T2x2Table& table) {
  if (!table.IsValid()) return 0;
  double sum = 0;
  for (const TCell& cell : CellsOf(table))
    if (cell.observed > 0) sum += cell.observed * std::log(cell.observed / cell.expected);
  // Rounding can leave a hair below zero when observed equals expected.
  return std::max(0.0, 2 * sum);
}

double YatesChiSquare(const T2x2Table& table) {
  if (!table.IsValid()) return 0;
  double sum = 0;
  for (const TCell& cell : CellsOf(table)) {
    if (cell.expected <= 0) continue;  // a whole empty row or column adds nothing
    const double gap = std::abs(cell.observed - cell.expected);
    const double corrected = gap - std::min(0.5, gap);
    sum += corrected * corrected / cell.expected;
  }
  return sum;
}

}  // namespace qm::platform
