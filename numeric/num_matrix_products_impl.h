// Matrix products, the trace and the transpose of the matrices. Included
// only by num_matrix.cpp, which instantiates them.
//
// The products read the operands' dense storage and compute into a
// temporary before writing, so a result that is also an operand still gets
// the right values.
#pragma once

#include <new>
#include <stdexcept>

#include "numeric/num_matrix.h"
#include "numeric/wrap_arith.h"

namespace qm::numeric {

// Forms products by summing over an inner index into a buffer, and stores results only once that
// buffer is complete. Both matrix products share StoreProduct and differ in the left accessor,
// which reads this matrix straight or transposed; the callers must have checked shapes and dense
// storage, since At does no checking. Transpose rebuilds Mat in the same way, through a second
// array.
template <class TElem>
template <class TLeftElem>
void TNumMatrix<TElem>::StoreProduct(const TNumMatrix& MatB, TNumMatrix& MatRes, int32_t inner, TLeftElem left) {
  std::vector<TElem> product(static_cast<std::size_t>(MatRes.FNCol) * static_cast<std::size_t>(MatRes.FNRow));
  for (int32_t j = 1; j <= MatB.FNCol; ++j)
    for (int32_t i = 1; i <= MatRes.FNRow; ++i) {
      TElem sum{};
      for (int32_t k = 1; k <= inner; ++k) sum = WrapAdd(sum, WrapMul(left(i, k), MatB.At(j, k)));
      product[MatRes.Offset(j, i)] = sum;
    }
  // Writing starts only after the last sum, as MatRes may be this matrix or MatB. SetElem notifies
  // on MatRes for each element; the Changed below notifies on this matrix.
  for (int32_t j = 1; j <= MatRes.FNCol; ++j)
    for (int32_t i = 1; i <= MatRes.FNRow; ++i) MatRes.SetElem(j, i, product[MatRes.Offset(j, i)]);
  Changed();
}

template <class TElem>
bool TNumMatrix<TElem>::Multiply(const TNumMatrix* MatB, TNumMatrix* MatRes) {
  if (!MatB || !MatRes || !IsDenseStorage() || !MatB->IsDenseStorage() || !MatRes->IsDenseStorage()) return false;
  // Counts are columns first: 3 columns x 2 rows times 4 columns x 3 rows needs a result of 4
  // columns x 2 rows.
  if (FNCol != MatB->FNRow || MatRes->FNCol != MatB->FNCol || MatRes->FNRow != FNRow) return false;
  StoreProduct(*MatB, *MatRes, FNCol, [this](int32_t row, int32_t k) { return At(k, row); });
  return true;
}

template <class TElem>
bool TNumMatrix<TElem>::TransposeAndMultiply(const TNumMatrix* MatB, TNumMatrix* MatRes) {
  if (!MatB || !MatRes || !IsDenseStorage() || !MatB->IsDenseStorage() || !MatRes->IsDenseStorage()) return false;
  if (FNRow != MatB->FNRow || MatRes->FNCol != MatB->FNCol || MatRes->FNRow != FNCol) return false;
  // Swapping the indices reads this matrix as its transpose, so the inner length is FNRow and the
  // result has FNCol rows.
  StoreProduct(*MatB, *MatRes, FNRow, [this](int32_t row, int32_t k) { return At(row, k); });
  return true;
}

template <class TElem>
bool TNumMatrix<TElem>::TransposeAndMultiply(const TVectorOfElem* VecB, TVectorOfElem* VecRes) {
  if (!VecB || !VecRes || !IsDenseStorage()) return false;
  if (VecB->NrOfElem() != FNRow || VecRes->NrOfElem() != FNCol) return false;
  // Each result element is the dot product of one column with VecB: columns (1, 2) and (3, 4) with
  // (5, 6) give 17 and 39. The buffer keeps VecB intact until the end if both vectors are the
  // same.
  std::vector<TElem> product(static_cast<std::size_t>(FNCol));
  for (int32_t i = 1; i <= FNCol; ++i)
    for (int32_t j = 1; j <= FNRow; ++j)
      product[static_cast<std::size_t>(i - 1)] =
          WrapAdd(product[static_cast<std::size_t>(i - 1)], WrapMul(VecB->GetElem(j), At(i, j)));
  for (int32_t i = 1; i <= FNCol; ++i) VecRes->SetElem(i, product[static_cast<std::size_t>(i - 1)]);
  Changed();
  return true;
}

// A matrix that is empty or not square gives 0, the same value a real trace may have.
template <class TElem>
TElem TNumMatrix<TElem>::Trace() const {
  TElem sum{};
  if (FNCol != FNRow || FNCol == 0) return sum;
  for (int32_t i = 1; i <= FNCol; ++i) sum = WrapAdd(sum, GetElem(i, i));
  return sum;
}

template <class TElem>
bool TNumMatrix<TElem>::Transpose() {
  if (!IsDenseStorage()) return false;
  std::vector<TElem> transposed;
  try {
    transposed.resize(Mat.size());
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  }
  // The result has FNRow columns of FNCol elements each.
  for (int32_t c = 1; c <= FNCol; ++c)
    for (int32_t r = 1; r <= FNRow; ++r)
      transposed[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(FNCol) + static_cast<std::size_t>(c - 1)] =
          At(c, r);
  // The counts are exchanged only now, because At needs the old FNRow during the copy. With 2
  // columns and 3 rows, element (2, 1) moves from index 3 to index 1.
  Mat.swap(transposed);
  std::swap(FNCol, FNRow);
  Changed();
  return true;
}

}  // namespace qm::numeric
