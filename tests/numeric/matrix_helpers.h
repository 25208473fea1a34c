// Small helpers for the matrix tests: filling a matrix from rows written as
// they look on paper, and reading it back the same way.
#pragma once

#include <initializer_list>
#include <vector>

#include "numeric/matrix.h"

namespace qm::numeric::testing {

using TRows = std::vector<std::vector<double>>;

template <class TMat>
void SetRows(TMat& m, const TRows& rows) {
  const int32_t nr = static_cast<int32_t>(rows.size());
  const int32_t nc = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
  m.Resize(nc, nr);
  for (int32_t r = 1; r <= nr; ++r)
    for (int32_t c = 1; c <= nc; ++c) m.SetElem(c, r, rows[r - 1][c - 1]);
}

template <class TMat>
TRows RowsOf(const TMat& m) {
  TRows rows(static_cast<std::size_t>(m.NrOfRows()));
  for (int32_t r = 1; r <= m.NrOfRows(); ++r)
    for (int32_t c = 1; c <= m.NrOfColumns(); ++c) rows[r - 1].push_back(m.GetElem(c, r));
  return rows;
}

}  // namespace qm::numeric::testing
