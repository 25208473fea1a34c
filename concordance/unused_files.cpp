// The unused-texts section of a concordance file.
#include "concordance/unused_files.h"

#include "concordance/sort_info.h"

namespace qm::concordance {

// Writes the list as a count followed by date and word count per text, and reads it back in the
// same order, so both methods must change together.
bool TUnusedFileList::SaveToStream(platform::TStream& s) const {
  if (!platform::WriteInt32(s, Count())) return false;
  for (const TUnusedFileFrecHolder& item : fItems)
    if (!platform::WriteDouble(s, item.textual_date) || !platform::WriteInt32(s, item.words)) return false;
  return true;
}

bool TUnusedFileList::ReadFromStream(platform::TStream& s) {
  int32_t n = 0;
  // The count is checked before it sizes the vector, so a damaged one cannot ask for a huge
  // allocation.
  if (!platform::ReadInt32(s, n) || !CountFitsStream(n, kItemSize, s)) return false;
  std::vector<TUnusedFileFrecHolder> read(static_cast<std::size_t>(n));
  for (TUnusedFileFrecHolder& item : read)
    if (!platform::ReadDouble(s, item.textual_date) || !platform::ReadInt32(s, item.words)) return false;
  fItems = std::move(read);
  return true;
}

}  // namespace qm::concordance
