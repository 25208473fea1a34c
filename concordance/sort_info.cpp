// Word-position records and their lists, as read and written.
#include "concordance/sort_info.h"

namespace qm::concordance {

// Moves word-position records between memory and their six-byte file form. The list methods repeat
// the single-record functions, and CountFitsStream vets a count before memory is set aside for it.
bool ReadSortInfo(platform::TStream& s, TSortInfoRec& rec) {
  uint8_t pad = 0;
  return platform::ReadInt16(s, rec.start_position) && platform::ReadInt16(s, rec.word_length) &&
         platform::ReadByte(s, rec.barrier) && platform::ReadByte(s, pad);
}

bool WriteSortInfo(platform::TStream& s, const TSortInfoRec& rec) {
  return platform::WriteInt16(s, rec.start_position) && platform::WriteInt16(s, rec.word_length) &&
         platform::WriteByte(s, rec.barrier) && platform::WriteByte(s, 0);
}

// Dividing the bytes left, instead of multiplying n, avoids overflow: 20 bytes left hold 3 records
// of 6. record_size must not be 0.
bool CountFitsStream(int64_t n, std::size_t record_size, const platform::TStream& s) {
  return n >= 0 && n <= s.Remaining() / static_cast<int64_t>(record_size);
}

bool TSortInfoRecList::ReadFromStream(int32_t n, platform::TStream& Stream) {
  if (!CountFitsStream(n, TSortInfoRec::kSize, Stream)) return false;
  // Filled apart from fItems, so a failure halfway drops the partial batch.
  std::vector<TSortInfoRec> read(static_cast<std::size_t>(n));
  for (TSortInfoRec& rec : read)
    if (!ReadSortInfo(Stream, rec)) return false;
  fItems.insert(fItems.end(), read.begin(), read.end());
  return true;
}

bool TSortInfoRecList::SaveToStream(platform::TStream& Stream) const {
  for (const TSortInfoRec& rec : fItems)
    if (!WriteSortInfo(Stream, rec)) return false;
  return true;
}

TSortInfoRec SortInfoOfItem(const TSortInfoRecList& list, int32_t i) {
  if (i < 0 || i >= list.Count()) return {};
  return list.Items()[static_cast<std::size_t>(i)];
}

}  // namespace qm::concordance
