// Storage, element access, copying, filling and element-wise arithmetic of
// the matrices. Included only by num_matrix.cpp, which instantiates them.
#pragma once

#include <algorithm>
#include <new>
#include <stdexcept>

#include "numeric/crc.h"
#include "numeric/errors.h"
#include "numeric/num_matrix.h"
#include "numeric/matrix_ranges.h"
#include "numeric/wrap_arith.h"

namespace qm::numeric {

// Holds the matrix as one column-major array, Mat, whose layout depends on FNRow, so Reallocate
// replaces array and counts together. A new matrix is a single 0 element. GetElem and SetElem
// check their indices and are virtual, so code built on them also serves sparse storage; At and
// direct walks over Mat are unchecked and need dense storage. SetElem notifies on each accepted
// write, while the bulk operations on Mat call Changed once at the end.
template <class TElem>
TNumMatrix<TElem>::TNumMatrix(TComponent* AOwner) : TComponent(AOwner), Mat(1, TElem{}) {}

template <class TElem>
void TNumMatrix<TElem>::RaiseError(const char* Tail) const {
  throw ENumLibMatrixError(ComponentMessage(Tail));
}

// Needs counts of 0 or more, since a negative one would become huge in the cast to size_t. The new
// array is built separately, so a failed allocation raises the error with the old matrix intact.
template <class TElem>
void TNumMatrix<TElem>::Reallocate(int32_t Nc, int32_t Nr) {
  std::vector<TElem> fresh;
  try {
    fresh.assign(static_cast<std::size_t>(Nc) * static_cast<std::size_t>(Nr), TElem{});
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  } catch (const std::length_error&) {
    RaiseError(": not enough memory on heap");
  }
  const int32_t commonCols = std::min(Nc, FNCol), commonRows = std::min(Nr, FNRow);
  // Columns move one at a time because their starting places shift with the row count. Going from
  // 3 rows to 2, column 2 is read from index 3 and written to index 2, and its third element is
  // lost.
  for (int32_t c = 1; c <= commonCols; ++c)
    std::copy_n(Mat.begin() + static_cast<std::ptrdiff_t>(Offset(c, 1)), commonRows,
                fresh.begin() + static_cast<std::ptrdiff_t>(c - 1) * Nr);
  // The counts change only after the copy, because Offset locates the old columns with the old
  // FNRow.
  Mat.swap(fresh);
  FNCol = Nc;
  FNRow = Nr;
}

// Counts are raised to 0 before Reallocate sees them. Changed fires even when the size stays the
// same.
template <class TElem>
bool TNumMatrix<TElem>::Resize(int32_t Nc, int32_t Nr) {
  Reallocate(std::max(Nc, 0), std::max(Nr, 0));
  Changed();
  return true;
}

template <class TElem>
void TNumMatrix<TElem>::SetNrOfColumns(int32_t Value) {
  Resize(std::max(Value, 0), FNRow);
}

template <class TElem>
void TNumMatrix<TElem>::SetNrOfRows(int32_t Value) {
  Resize(FNCol, std::max(Value, 0));
}

template <class TElem>
TElem TNumMatrix<TElem>::GetElem(int32_t ix, int32_t iy) const {
  return Contains(ix, iy) ? At(ix, iy) : TElem{};
}

template <class TElem>
void TNumMatrix<TElem>::SetElem(int32_t ix, int32_t iy, TElem Value) {
  if (!Contains(ix, iy)) return;
  At(ix, iy) = Value;
  Changed();
}

template <class TElem>
void TNumMatrix<TElem>::Changed() {
  if (OnChange) OnChange(*this);
}

template <class TElem>
void TNumMatrix<TElem>::NotifySortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first,
                                           int32_t last) {
  if (OnSortExchange) OnSortExchange(*this, ExchgWhat, index1, index2, first, last);
}

template <class TElem>
void TNumMatrix<TElem>::NormalizeColumnRange(int32_t& Lo, int32_t& Hi) const {
  NormalizeIndexRange(FNCol, Lo, Hi);
}

template <class TElem>
void TNumMatrix<TElem>::NormalizeRowRange(int32_t& Lo, int32_t& Hi) const {
  NormalizeIndexRange(FNRow, Lo, Hi);
}

template <class TElem>
std::vector<TElem> TNumMatrix<TElem>::CopyOfRange(int32_t LowCol, int32_t LowRow, int32_t HighCol,
                                                  int32_t HighRow) const {
  std::vector<TElem> cells;
  // An empty matrix must leave here: against a count of 0 a request such as 3 .. 4 is clamped to 1
  // .. 1, which would return a cell that does not exist.
  if (FNCol == 0 || FNRow == 0) return cells;
  NormalizeColumnRange(LowCol, HighCol);
  NormalizeRowRange(LowRow, HighRow);
  try {
    cells.reserve(static_cast<std::size_t>(HighCol - LowCol + 1) * static_cast<std::size_t>(HighRow - LowRow + 1));
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  }
  for (int32_t r = LowRow; r <= HighRow; ++r)
    for (int32_t c = LowCol; c <= HighCol; ++c) cells.push_back(GetElem(c, r));
  return cells;
}

// Size and elements are taken over, but FDataID keeps its value. OnChange fires for the resize,
// for each element written and once more at the end.
template <class TElem>
void TNumMatrix<TElem>::Clone(const TNumMatrix* MatSource) {
  if (!MatSource) return;
  Resize(MatSource->FNCol, MatSource->FNRow);
  for (int32_t c = 1; c <= MatSource->FNCol; ++c)
    for (int32_t r = 1; r <= MatSource->FNRow; ++r) SetElem(c, r, MatSource->GetElem(c, r));
  Changed();
}

template <class TElem>
void TNumMatrix<TElem>::CopyFrom(const TNumMatrix* MatSource, int32_t SourceColLo, int32_t SourceRowLo,
                                 int32_t SourceColHi, int32_t SourceRowHi, int32_t DestCol, int32_t DestRow) {
  if (MatSource)
    CopyMatrixBlock(*MatSource, *this, SourceColLo, SourceRowLo, SourceColHi, SourceRowHi, DestCol,
                             DestRow);
}

// The row is clamped to the nearest existing one. The vector keeps its length: a longer range is
// cut off, and places beyond a shorter one become 0.
template <class TElem>
void TNumMatrix<TElem>::CopyRowToVec(TVectorOfElem* DestVec, int32_t Row, int32_t FirstCol,
                                     int32_t LastCol) const {
  if (!DestVec) return;
  NormalizeColumnRange(FirstCol, LastCol);
  Row = std::max(1, std::min(Row, FNRow));
  // With columns 3 .. 8 and a vector of 4 elements, the six columns do not fit, so LastCol becomes
  // 3 + 4 - 1 = 6.
  if (LastCol - FirstCol + 1 > DestVec->NrOfElem()) LastCol = FirstCol + DestVec->NrOfElem() - 1;
  DestVec->Fill(TElem{});
  for (int32_t c = FirstCol; c <= LastCol; ++c) DestVec->SetElem(c - FirstCol + 1, GetElem(c, Row));
}

// The counterpart of CopyRowToVec along a column, with the same clamping, cutting and zero
// filling.
template <class TElem>
void TNumMatrix<TElem>::CopyColToVec(TVectorOfElem* DestVec, int32_t Col, int32_t FirstRow,
                                     int32_t LastRow) const {
  if (!DestVec) return;
  NormalizeRowRange(FirstRow, LastRow);
  Col = std::max(1, std::min(Col, FNCol));
  if (LastRow - FirstRow + 1 > DestVec->NrOfElem()) LastRow = FirstRow + DestVec->NrOfElem() - 1;
  DestVec->Fill(TElem{});
  for (int32_t r = FirstRow; r <= LastRow; ++r) DestVec->SetElem(r - FirstRow + 1, GetElem(Col, r));
}

template <class TElem>
void TNumMatrix<TElem>::Fill(TElem Value) {
  std::fill(Mat.begin(), Mat.end(), Value);
  Changed();
}

// A matrix that is not square is filled down to its shorter side: with 5 columns and 3 rows, (1,
// 1) to (3, 3) are set. The other elements keep their values.
template <class TElem>
void TNumMatrix<TElem>::FillDiag(TElem Value) {
  if (!IsDenseStorage()) return;
  for (int32_t i = 1; i <= std::min(FNCol, FNRow); ++i) At(i, i) = Value;
  Changed();
}

// On sparse storage this returns before Changed, so no notification is sent.
template <class TElem>
void TNumMatrix<TElem>::SMult(TElem Scalar) {
  if (!IsDenseStorage()) return;
  for (TElem& v : Mat) v = WrapMul(v, Scalar);
  Changed();
}

template <class TElem>
void TNumMatrix<TElem>::SAdd(TElem Scalar) {
  if (!IsDenseStorage()) return;
  for (TElem& v : Mat) v = WrapAdd(v, Scalar);
  Changed();
}

template <class TElem>
bool TNumMatrix<TElem>::Add(const TNumMatrix* MatB) {
  // Equal counts on two dense matrices mean equal layouts, which is what lets the loop pair
  // elements by plain index. MatB may be this matrix itself, as each element is read before it is
  // overwritten.
  if (!MatB || !IsDenseStorage() || !MatB->IsDenseStorage() || MatB->FNCol != FNCol || MatB->FNRow != FNRow)
    return false;
  for (std::size_t i = 0; i < Mat.size(); ++i) Mat[i] = WrapAdd(Mat[i], MatB->Mat[i]);
  Changed();
  return true;
}

template <class TElem>
bool TNumMatrix<TElem>::Subtract(const TNumMatrix* MatB) {
  if (!MatB || !IsDenseStorage() || !MatB->IsDenseStorage() || MatB->FNCol != FNCol || MatB->FNRow != FNRow)
    return false;
  for (std::size_t i = 0; i < Mat.size(); ++i) Mat[i] = WrapSub(Mat[i], MatB->Mat[i]);
  Changed();
  return true;
}

template <class TElem>
std::string TNumMatrix<TElem>::CRCofData() const {
  // An empty matrix gives eight zeros per element byte: 64 characters for doubles, 32 for 32-bit
  // integers.
  if (FNCol == 0 || FNRow == 0) return std::string(8 * sizeof(TElem), '0');
  TLaneCrc crc(sizeof(TElem));
  // Reading through GetElem in column order makes the result independent of the storage form.
  for (int32_t c = 1; c <= FNCol; ++c)
    for (int32_t r = 1; r <= FNRow; ++r) crc.AddElement(GetElem(c, r));
  return crc.Result();
}

}  // namespace qm::numeric
