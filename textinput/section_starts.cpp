// Section starts and their stream form.
#include "textinput/section_starts.h"

#include <algorithm>

namespace qm::textinput {

void TSectionStartsList::SortSectionTags() {
  std::stable_sort(fItems.begin(), fItems.end(),
                   [](const TSectionStartHolder& a, const TSectionStartHolder& b) { return a.byte_position < b.byte_position; });
}

bool TSectionStartsList::SaveToStream(platform::TStream& s) const {
  if (!platform::WriteInt32(s, Count())) return false;
  for (const TSectionStartHolder& h : fItems)
    if (!platform::WriteInt64(s, h.byte_position)) return false;
  return true;
}

bool TSectionStartsList::ReadFromStream(platform::TStream& s) {
  fItems.clear();
  int32_t n = 0;
  // Each start takes 8 bytes, so a count that the rest of the stream cannot hold is refused before
  // memory is set aside for it: with 20 bytes left, 2 passes and 3 fails.
  if (!platform::ReadInt32(s, n) || n < 0 || n > s.Remaining() / 8) return false;
  fItems.resize(static_cast<std::size_t>(n));
  for (TSectionStartHolder& h : fItems) {
    if (!platform::ReadInt64(s, h.byte_position)) {
      // The starts read so far go too, so a failed read leaves no half-filled list.
      fItems.clear();
      return false;
    }
  }
  return true;
}

}  // namespace qm::textinput
