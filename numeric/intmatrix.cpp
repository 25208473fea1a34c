// TIntMatrix: the two storage forms, element access, conversion between the
// forms, and the operations whose sparse behaviour differs from the dense.
#include "numeric/intmatrix.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "numeric/errors.h"
#include "numeric/wrap_arith.h"

namespace qm::numeric {

namespace {

// Defines the order of SpMat: by column, then by row. GetElem and SetElem search by bisection, so
// every change to SpMat must keep this order.
bool Before(const TSpMatElemInt& e, int32_t ix, int32_t iy) {
  return e.colidx < ix || (e.colidx == ix && e.rowidx < iy);
}

}  // namespace

TIntMatrix::TIntMatrix(TComponent* AOwner) : TNumMatrix(AOwner) {}

TIntMatrix::TIntMatrix(TComponent* AOwner, TCreateSparse, int32_t AllocBy) : TNumMatrix(AOwner) {
  FIsSparse = true;
  FAllocBy = std::max(AllocBy, 1);
  FNCol = FNRow = 0;
  Mat.clear();
  ClearSparse();
}

void TIntMatrix::ClearSparse() {
  SpMat.clear();
  SpMat.shrink_to_fit();
  FNumAllocated = 0;
  ReserveOneMore();
  // An empty box has its low bounds above its high bounds, so GetElem rejects every position. The
  // first WidenBox(5, 7) then sets both column bounds to 5 and both row bounds to 7.
  FSparseLowCol = FSparseLowRow = INT32_MAX;
  FSparseHighCol = FSparseHighRow = 1;
}

// Called before an element is added, so that storage grows in steps of FAllocBy. FNumAllocated is
// raised only once the reserve has succeeded, so it does not count room that was not obtained.
void TIntMatrix::ReserveOneMore() {
  if (static_cast<int32_t>(SpMat.size()) < FNumAllocated) return;
  try {
    SpMat.reserve(static_cast<std::size_t>(FNumAllocated) + static_cast<std::size_t>(FAllocBy));
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  } catch (const std::length_error&) {
    RaiseError(": not enough memory on heap");
  }
  FNumAllocated += FAllocBy;
}

void TIntMatrix::WidenBox(int32_t ix, int32_t iy) {
  FSparseLowCol = std::min(FSparseLowCol, ix);
  FSparseHighCol = std::max(FSparseHighCol, ix);
  FSparseLowRow = std::min(FSparseLowRow, iy);
  FSparseHighRow = std::max(FSparseHighRow, iy);
}

bool TIntMatrix::Resize(int32_t Nc, int32_t Nr) {
  if (!FIsSparse) return TNumMatrix::Resize(Nc, Nr);
  FNCol = std::max(Nc, 0);
  FNRow = std::max(Nr, 0);
  // The box is cut to the new size but not tightened around the remaining elements. The high
  // bounds go first because the low bounds are then limited by them.
  FSparseHighCol = std::min(FSparseHighCol, FNCol);
  FSparseHighRow = std::min(FSparseHighRow, FNRow);
  FSparseLowCol = std::min(FSparseLowCol, FSparseHighCol);
  FSparseLowRow = std::min(FSparseLowRow, FSparseHighRow);
  // Erasing keeps the remaining elements in order, so no sort is needed. Growing the matrix only
  // changes the counts, as unstored cells read as 0.
  std::erase_if(SpMat, [&](const TSpMatElemInt& e) { return e.colidx > FNCol || e.rowidx > FNRow; });
  Changed();
  return true;
}

int32_t TIntMatrix::GetElem(int32_t ix, int32_t iy) const {
  if (!FIsSparse) return TNumMatrix::GetElem(ix, iy);
  // Positions outside the box cannot be stored, which saves the search.
  if (ix < FSparseLowCol || ix > FSparseHighCol || iy < FSparseLowRow || iy > FSparseHighRow) return 0;
  const auto it = std::partition_point(SpMat.begin(), SpMat.end(),
                                       [&](const TSpMatElemInt& e) { return Before(e, ix, iy); });
  return (it != SpMat.end() && it->colidx == ix && it->rowidx == iy) ? it->value : 0;
}

void TIntMatrix::SetElem(int32_t ix, int32_t iy, int32_t Value) {
  if (!FIsSparse) {
    TNumMatrix::SetElem(ix, iy, Value);
    return;
  }
  // Indices below 1 are ignored without an error. There is no upper limit here, since storing a
  // new element enlarges the matrix.
  if (ix < 1 || iy < 1) return;
  auto it = std::partition_point(SpMat.begin(), SpMat.end(),
                                 [&](const TSpMatElemInt& e) { return Before(e, ix, iy); });
  if (it != SpMat.end() && it->colidx == ix && it->rowidx == iy) {
    // A value of 0 is stored like any other and does not remove the element, so SpMat may hold
    // zeros.
    it->value = Value;
  } else {
    // The position is kept as an offset because ReserveOneMore may reallocate SpMat and invalidate
    // the iterator.
    const auto at = it - SpMat.begin();
    ReserveOneMore();
    SpMat.insert(SpMat.begin() + at, TSpMatElemInt{ix, iy, Value});
    WidenBox(ix, iy);
    // The counts grow to include the new element but never shrink below a
    // size set by Resize.
    FNCol = std::max(FNCol, FSparseHighCol);
    FNRow = std::max(FNRow, FSparseHighRow);
  }
  Changed();
}

void TIntMatrix::SparseToArray() {
  if (!FIsSparse) return;
  // The dense size comes from the box, not from FNCol and FNRow. A matrix resized to 10 by 10
  // whose box reaches column 3 and row 4 becomes 3 by 4.
  const int32_t cols = FSparseHighCol, rows = FSparseHighRow;
  std::vector<int32_t> dense;
  try {
    dense.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  } catch (const std::length_error&) {
    RaiseError(": not enough memory on heap");
  }
  // Dense storage runs column by column: with 4 rows, the element at column 2, row 3 goes to index
  // 1 * 4 + 2 = 6.
  for (const TSpMatElemInt& e : SpMat)
    if (e.colidx <= cols && e.rowidx <= rows)
      dense[static_cast<std::size_t>(e.colidx - 1) * static_cast<std::size_t>(rows) +
            static_cast<std::size_t>(e.rowidx - 1)] = e.value;
  // The matrix is changed only after the allocation has succeeded, so a failure leaves the sparse
  // form intact.
  Mat.swap(dense);
  FNCol = cols;
  FNRow = rows;
  FIsSparse = false;
  SpMat.clear();
  SpMat.shrink_to_fit();
  FNumAllocated = 0;
}

void TIntMatrix::ArrayToSparse(int32_t AllocBy) {
  if (FIsSparse) return;
  const int32_t oldAllocBy = FAllocBy;
  FIsSparse = true;
  FAllocBy = std::max(AllocBy, 1);
  try {
    // Inside the try block because it already reserves memory and can fail. Mat is released only
    // after the loop, since At reads from it and a failure falls back to it.
    ClearSparse();
    for (int32_t c = 1; c <= FNCol; ++c)
      for (int32_t r = 1; r <= FNRow; ++r) {
        const int32_t value = At(c, r);
        if (value == 0) continue;
        ReserveOneMore();
        // Columns run in the outer loop and rows in the inner one, so appending yields the sorted
        // order without a search.
        SpMat.push_back({c, r, value});
        WidenBox(c, r);
      }
  } catch (const ENumLibMatrixError&) {
    // Stay dense, with the data untouched.
    FIsSparse = false;
    FAllocBy = oldAllocBy;
    SpMat.clear();
    throw;
  }
  Mat.clear();
  Mat.shrink_to_fit();
}

bool TIntMatrix::Transpose() {
  if (!FIsSparse) return TNumMatrix::Transpose();
  for (TSpMatElemInt& e : SpMat) std::swap(e.colidx, e.rowidx);
  std::swap(FSparseLowCol, FSparseLowRow);
  std::swap(FSparseHighCol, FSparseHighRow);
  std::swap(FNCol, FNRow);
  // Swapping the indices breaks the order: (1,3), (2,1) turns into (3,1), (1,2) and has to become
  // (1,2), (3,1) before the next lookup.
  std::sort(SpMat.begin(), SpMat.end(),
            [](const TSpMatElemInt& a, const TSpMatElemInt& b) { return Before(a, b.colidx, b.rowidx); });
  Changed();
  return true;
}

void TIntMatrix::Clone(const TIntMatrix* MatSource) {
  // A source in the other storage form is ignored without an error, so convert one of the two
  // first.
  if (!MatSource || MatSource == this || MatSource->FIsSparse != FIsSparse) return;
  if (!FIsSparse) {
    TNumMatrix::Clone(MatSource);
    return;
  }
  try {
    SpMat = MatSource->SpMat;
    // Copying a vector need not copy its capacity. The reserve makes the room match the
    // FNumAllocated taken over below, on which ReserveOneMore relies.
    SpMat.reserve(static_cast<std::size_t>(MatSource->FNumAllocated));
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  }
  FNumAllocated = MatSource->FNumAllocated;
  FAllocBy = MatSource->FAllocBy;
  FSparseLowCol = MatSource->FSparseLowCol;
  FSparseHighCol = MatSource->FSparseHighCol;
  FSparseLowRow = MatSource->FSparseLowRow;
  FSparseHighRow = MatSource->FSparseHighRow;
  FNCol = MatSource->FNCol;
  FNRow = MatSource->FNRow;
  Changed();
}

void TIntMatrix::Fill(int32_t Value) {
  if (!FIsSparse) {
    TNumMatrix::Fill(Value);
    return;
  }
  // A nonzero value reaches only the stored elements, and the other cells still read as 0. Zero
  // drops all elements and resets the box but keeps FNCol and FNRow.
  if (Value != 0)
    for (TSpMatElemInt& e : SpMat) e.value = Value;
  else
    ClearSparse();
  Changed();
}

bool TIntMatrix::Add(const TIntMatrix* MatB) {
  if (!MatB || FIsSparse) return false;
  if (!MatB->FIsSparse) return TNumMatrix::Add(MatB);
  // A sparse MatB need not have the same size: it is enough that its box fits into this matrix.
  // Nothing is changed when it does not.
  if (FNCol < MatB->FSparseHighCol || FNRow < MatB->FSparseHighRow) return false;
  for (const TSpMatElemInt& e : MatB->SpMat)
    if (Contains(e.colidx, e.rowidx)) At(e.colidx, e.rowidx) = WrapAdd(At(e.colidx, e.rowidx), e.value);
  Changed();
  return true;
}

int32_t TIntMatrix::Trace() const {
  if (!FIsSparse) return TNumMatrix::Trace();
  int32_t sum = 0;
  if (FSparseHighCol != FSparseHighRow) return sum;
  for (const TSpMatElemInt& e : SpMat)
    if (e.colidx == e.rowidx) sum = WrapAdd(sum, e.value);
  return sum;
}

// Scans all of SpMat and returns values in column order, including stored zeros but not the cells
// that are merely absent. The bounds are by-value copies, so normalizing them does not affect the
// caller.
std::vector<int32_t> TIntMatrix::StoredInRange(int32_t LowCol, int32_t LowRow, int32_t HighCol,
                                               int32_t HighRow) const {
  NormalizeColumnRange(LowCol, HighCol);
  NormalizeRowRange(LowRow, HighRow);
  std::vector<int32_t> values;
  for (const TSpMatElemInt& e : SpMat)
    if (e.colidx >= LowCol && e.colidx <= HighCol && e.rowidx >= LowRow && e.rowidx <= HighRow)
      values.push_back(e.value);
  return values;
}

void TIntMatrix::MinMax(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, int32_t& Minimum,
                        int32_t& Maximum) const {
  if (!FIsSparse) {
    TNumMatrix::MinMax(LowCol, LowRow, HighCol, HighRow, Minimum, Maximum);
    return;
  }
  // Only stored elements count. A range holding a single stored 5 gives 5 for both results despite
  // its empty cells, and a range with none leaves INT32_MAX and INT32_MIN.
  Minimum = INT32_MAX;
  Maximum = INT32_MIN;
  for (int32_t v : StoredInRange(LowCol, LowRow, HighCol, HighRow)) {
    Minimum = std::min(Minimum, v);
    Maximum = std::max(Maximum, v);
  }
}

int32_t TIntMatrix::Sum(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR) const {
  if (!FIsSparse) return TNumMatrix::Sum(LoC, LoR, HiC, HiR);
  int32_t sum = 0;
  // Absent cells would add 0, so the stored values give the full sum.
  for (int32_t v : StoredInRange(LoC, LoR, HiC, HiR)) sum = WrapAdd(sum, v);
  return sum;
}

auto TIntMatrix::NonZeroCellsByRow() const -> std::vector<TCell> {
  if (!FIsSparse) return TNumMatrix::NonZeroCellsByRow();
  std::vector<TCell> cells;
  for (const TSpMatElemInt& e : SpMat)
    if (e.value != 0) cells.push_back({e.colidx, e.rowidx, e.value});
  // SpMat is ordered by column, so the cells need a sort of their own to come out row by row.
  std::sort(cells.begin(), cells.end(), [](const TCell& a, const TCell& b) {
    return a.Row < b.Row || (a.Row == b.Row && a.Col < b.Col);
  });
  return cells;
}

}  // namespace qm::numeric
