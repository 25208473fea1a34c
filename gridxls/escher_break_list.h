// TBreakList: the plan of BIFF8 record boundaries for one save of a drawing
// tree. Planning and writing walk the same records, so the writer meets
// every planned boundary exactly; meeting one late means the tree changed
// in between and is a logical error.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::gridxls {

class TBreakList {
 public:
  explicit TBreakList(int64_t aZeroPos) : ZeroPos(aZeroPos) {}

  // A BIFF8 record of id aId begins at the boundary; the record before it
  // ends there with aSize data bytes.
  void Add(int32_t aId, int32_t aSize);
  // Moves every later boundary by bytes written outside the plan.
  void AddToZeroPos(int64_t Delta) { ZeroPos += Delta; }
  // The stream position of boundary CurrentPos.
  int64_t AcumSize() const;
  int32_t CurrentId() const;
  // The data size of the BIFF8 record that begins at boundary CurrentPos.
  int32_t CurrentSize() const;
  void IncCurrent() { ++CurrentPos; }
  int32_t Count() const { return static_cast<int32_t>(fEntries.size()); }

  int32_t CurrentPos = 0;
  int64_t ZeroPos = 0;

 private:
  struct TBreakEntry {
    int32_t Id;
    int32_t Size;
    int64_t AcumSize;
  };
  const TBreakEntry& Entry(int32_t Index) const;

  std::vector<TBreakEntry> fEntries;
};

}  // namespace qm::gridxls
