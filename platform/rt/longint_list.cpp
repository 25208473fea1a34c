// TQMLongintList operations and its stream form.
#include "platform/rt/longint_list.h"

#include <algorithm>

#include "platform/rt/read_problem.h"

namespace qm::platform {

// Keeps int32 values in one vector and moves them to and from a stream as a count followed by that
// many values. Searches run front to back whatever the order, so sorting is optional; it only
// renumbers the values.
int32_t TQMLongintList::AddOne(int32_t value) {
  fValues.push_back(value);
  return Count() - 1;
}

// Every stored value moves up one place, so an index returned earlier by AddOne is one too low
// afterwards.
void TQMLongintList::InsertAtFront(int32_t value) { fValues.insert(fValues.begin(), value); }

int32_t TQMLongintList::GetAValue(int32_t index) const {
  if (index < 0 || index >= Count()) return 0;
  return fValues[static_cast<std::size_t>(index)];
}

void TQMLongintList::SetAValue(int32_t index, int32_t value) {
  if (index >= 0 && index < Count()) fValues[static_cast<std::size_t>(index)] = value;
}

void TQMLongintList::Delete(int32_t index) {
  if (index >= 0 && index < Count()) fValues.erase(fValues.begin() + index);
}

int32_t TQMLongintList::IndexOF(int32_t value) const {
  const auto at = std::find(fValues.begin(), fValues.end(), value);
  return at == fValues.end() ? -1 : static_cast<int32_t>(at - fValues.begin());
}

void TQMLongintList::Sort() { std::sort(fValues.begin(), fValues.end()); }

bool TQMLongintList::ReadFromStream(TStream& s) {
  int32_t count = 0;
  // The count is tested at four bytes a value before it sizes the vector: a negative count cast to
  // size_t would ask for a huge block.
  if (!ReadInt32(s, count) || !CountFits(s, count, 4, u"numbers")) return false;
  std::vector<int32_t> values(static_cast<std::size_t>(count));
  for (int32_t& v : values)
    if (!ReadInt32(s, v)) return false;
  fValues = std::move(values);
  return true;
}

bool TQMLongintList::SaveToStream(TStream& s) const {
  if (!WriteInt32(s, Count())) return false;
  for (int32_t v : fValues)
    if (!WriteInt32(s, v)) return false;
  return true;
}

}  // namespace qm::platform
