// TIntMatrix: the library's matrix of 32-bit integers. It holds its elements
// either densely (like TMatrix) or sparsely, as a list of the stored
// elements sorted by (column, row), every other element reading as 0.
//
// A sparse matrix has no upper bound on where it stores: writing beyond its
// size grows NrOfColumns and NrOfRows to include the new element. The
// operations of the shared matrix that need the dense array do nothing, or
// report failure, on sparse storage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/num_matrix.h"

namespace qm::numeric {

struct TSpMatElemInt {
  int32_t colidx;
  int32_t rowidx;
  int32_t value;
};

// Selects the sparse constructor: TIntMatrix m(nullptr, CreateSparse, 100).
struct TCreateSparse {};
inline constexpr TCreateSparse CreateSparse{};

class TIntMatrix final : public TNumMatrix<int32_t> {
public:
  // Dense, 1 x 1, holding 0.
  explicit TIntMatrix(TComponent* AOwner);
  // Sparse and empty (0 x 0); the element list grows by AllocBy (at least 1).
  TIntMatrix(TComponent* AOwner, TCreateSparse, int32_t AllocBy);
  std::string_view ClassName() const override { return "TIntMatrix"; }

  bool IsSparse() const { return FIsSparse; }
  int32_t SparseNumElem() const { return static_cast<int32_t>(SpMat.size()); }
  int32_t NumAllocated() const { return FNumAllocated; }
  int32_t AllocBy() const { return FAllocBy; }
  // The bounding box of the stored elements; an empty list has the lows at
  // 2147483647 and the highs at 1.
  int32_t SparseLowCol() const { return FSparseLowCol; }
  int32_t SparseHighCol() const { return FSparseHighCol; }
  int32_t SparseLowRow() const { return FSparseLowRow; }
  int32_t SparseHighRow() const { return FSparseHighRow; }
  // The stored elements, sorted by (column, row).
  const std::vector<TSpMatElemInt>& SparseElements() const { return SpMat; }

  // Sparse: sets the counts and removes the elements beyond them.
  bool Resize(int32_t Nc, int32_t Nr) override;
  int32_t GetElem(int32_t ix, int32_t iy) const override;
  void SetElem(int32_t ix, int32_t iy, int32_t Value) override;

  // Dense storage shaped by the bounding box's highs.
  void SparseToArray();
  // Sparse storage of the non-zero cells.
  void ArrayToSparse(int32_t AllocBy);

  bool Transpose();
  // Only between matrices of the same storage form.
  void Clone(const TIntMatrix* MatSource);
  // Sparse: a non-zero Value goes to the stored elements only; 0 empties
  // the list and keeps the counts.
  void Fill(int32_t Value);
  // False when this matrix is sparse; a sparse MatB is added element by
  // element when it fits inside this matrix.
  bool Add(const TIntMatrix* MatB);
  int32_t Trace() const;
  // Sparse: over the stored elements inside the range only.
  void MinMax(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, int32_t& Minimum,
              int32_t& Maximum) const;
  int32_t Sum(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR) const;

  bool StoreOnFile(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR, const std::string& FileName) const;
  // The sparse text format; false (and a file saying so) for a dense matrix.
  bool StoreSparseMat(const std::string& FileName) const;
  // Adds the file's elements through SetElem; true when every entry line
  // was read and their number is the declared one.
  bool LoadSparseMat(const std::string& FileName);

protected:
  bool IsDenseStorage() const override { return !FIsSparse; }
  std::vector<TCell> NonZeroCellsByRow() const override;

private:
  void ClearSparse();
  // Room for one more stored element, growing by FAllocBy.
  void ReserveOneMore();
  void WidenBox(int32_t ix, int32_t iy);
  // The stored elements inside a normalised range.
  std::vector<int32_t> StoredInRange(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;

  bool FIsSparse = false;
  int32_t FNumAllocated = 0;
  int32_t FAllocBy = 1;
  int32_t FSparseLowCol = INT32_MAX;
  int32_t FSparseHighCol = 1;
  int32_t FSparseLowRow = INT32_MAX;
  int32_t FSparseHighRow = 1;
  std::vector<TSpMatElemInt> SpMat;
};

}  // namespace qm::numeric
