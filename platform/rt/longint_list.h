// TQMLongintList: a growable list of int32 values with search, sort and a
// stream form (int32 count, then the values, little-endian).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::platform {

class TQMLongintList {
public:
  int32_t Count() const { return static_cast<int32_t>(fValues.size()); }
  void Clear() { fValues.clear(); }

  // Returns the index of the new value.
  int32_t AddOne(int32_t value);
  void InsertAtFront(int32_t value);
  // Out-of-range indexes give 0 and change nothing.
  int32_t GetAValue(int32_t index) const;
  void SetAValue(int32_t index, int32_t value);
  void Delete(int32_t index);
  // First index holding value, or -1.
  int32_t IndexOF(int32_t value) const;
  // Ascending order.
  void Sort();

  // The list is replaced only when the whole stream form was read.
  bool ReadFromStream(TStream& s);
  bool SaveToStream(TStream& s) const;

  const std::vector<int32_t>& Values() const { return fValues; }

private:
  std::vector<int32_t> fValues;
};

}  // namespace qm::platform
