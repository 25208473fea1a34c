// TRowComments: an index of a sheet's drawing objects by the row their
// anchor starts in, so that the spreadsheet-file interface can address
// "the n-th picture of row r". Rows are kept sorted; each row holds the
// objects' positions in the order they were added. A row without objects
// reads as an empty slot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qm::gridxls {

class TCommentRowPos {
 public:
  explicit TCommentRowPos(int32_t aRow = 0) : Row(aRow) {}
  int32_t Count() const { return static_cast<int32_t>(FPositions.size()); }
  // Raises "List index out of bounds (%d)" outside 0..Count-1.
  int32_t Items(int32_t Index) const;
  void Add(int32_t aPos) { FPositions.push_back(aPos); }

  int32_t Row;

 private:
  std::vector<int32_t> FPositions;
};

class TRowComments {
 public:
  // Appends aPos to row aRow's positions, making the row when missing.
  void Add(int32_t aRow, int32_t aPos);
  // The row's positions, or an empty slot for a row without any.
  const TCommentRowPos& GetRow(int32_t aRow) const;
  // Whether the row is indexed: its place, or where it would go.
  bool FindRow(int32_t aRow, int32_t& Index) const;
  int32_t Count() const { return static_cast<int32_t>(FRows.size()); }

 private:
  std::vector<std::unique_ptr<TCommentRowPos>> FRows;
  const TCommentRowPos EmptySlot;
};

}  // namespace qm::gridxls
