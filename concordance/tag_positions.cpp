// Tag positions of concordance lines and the merged display runs.
#include "concordance/tag_positions.h"

#include <algorithm>
#include <cstdlib>

#include "concordance/sort_info.h"

namespace qm::concordance {

namespace {

// Stores a line's tag positions and edits the runs used to display it. Reading and writing go
// field by field through the helpers here, whose order and pad bytes fix the file layout and must
// change together. TTagPositionsList holds the items plus one extra record about the search word,
// and the sign of the count given to ReadFromStream tells whether that record is in the stream.
// The merged list is separate and has no stream methods; its setters go through one bounds check.
bool ReadTagPosition(platform::TStream& s, TTagPositionRec& rec) {
  int16_t pad = 0;
  return platform::ReadInt16(s, rec.used_length) && platform::ReadInt16(s, rec.tag_position) &&
         platform::ReadInt32(s, rec.foreground) && platform::ReadInt32(s, rec.background) &&
         platform::ReadInt16(s, rec.tag_number) && platform::ReadInt16(s, pad);
}

bool WriteTagPosition(platform::TStream& s, const TTagPositionRec& rec) {
  return platform::WriteInt16(s, rec.used_length) && platform::WriteInt16(s, rec.tag_position) &&
         platform::WriteInt32(s, rec.foreground) && platform::WriteInt32(s, rec.background) &&
         platform::WriteInt16(s, rec.tag_number) && platform::WriteInt16(s, 0);
}

bool ReadExtra(platform::TStream& s, TTagPositionsExtraRec& rec) {
  return platform::ReadInt32(s, rec.version) && platform::ReadInt32(s, rec.centre_sw_position) &&
         platform::ReadBool(s, rec.search_word_started_with_Tag) && s.Read(rec.spare.data(), rec.spare.size());
}

bool WriteExtra(platform::TStream& s, const TTagPositionsExtraRec& rec) {
  return platform::WriteInt32(s, rec.version) && platform::WriteInt32(s, rec.centre_sw_position) &&
         platform::WriteBool(s, rec.search_word_started_with_Tag) && s.Write(rec.spare.data(), rec.spare.size());
}

}  // namespace

void TTagPositionsList::Clear() {
  extrainfo = {};
  fItems.clear();
}

void TTagPositionsList::SetToZeroLength(int32_t index) {
  // The item stays in the list with no length, so the indexes of the others do not shift.
  if (index >= 0 && index < Count()) fItems[static_cast<std::size_t>(index)].used_length = 0;
}

void TTagPositionsList::ChangeColoursTo(const TextTagArray& new_Arr) {
  for (TTagPositionRec& rec : fItems) {
    // Tag numbers count from 1, so tag 1 takes new_Arr[0]; the comparison is made in 64 bits to
    // suit the array's size.
    if (rec.tag_number < 1 || rec.tag_number > static_cast<int64_t>(new_Arr.size())) continue;
    const textinput::TStoredTagRec& tag = new_Arr[static_cast<std::size_t>(rec.tag_number - 1)];
    rec.foreground = tag.foreground_colour;
    rec.background = tag.background_colour;
  }
}

bool TTagPositionsList::ReadFromStream(int32_t n, platform::TStream& Stream) {
  // Works on a copy that is stored only after every item has been read. When no extra record
  // follows, the copy supplies the centre_sw_position already set in the list, so callers must set
  // that beforehand.
  TTagPositionsExtraRec extra = extrainfo;
  if (n < 0) {
    // INT32_MIN is refused because std::abs below cannot represent its positive value.
    if (n == INT32_MIN || Stream.Remaining() < static_cast<int64_t>(TTagPositionsExtraRec::kSize)) return false;
    if (!ReadExtra(Stream, extra)) return false;
  }
  // For n = -3 the extra record has been read by now and three items of 16 bytes, 48 in all, must
  // still be left.
  const int32_t count = std::abs(n);
  if (!CountFitsStream(count, TTagPositionRec::kSize, Stream)) return false;
  std::vector<TTagPositionRec> read(static_cast<std::size_t>(count));
  for (TTagPositionRec& rec : read) {
    if (!ReadTagPosition(Stream, rec)) return false;
    // Only version 0 derives the flag from the items; from version 1 on the stored flag stands.
    if (extra.version == 0 && rec.tag_position == extra.centre_sw_position) extra.search_word_started_with_Tag = true;
  }
  extrainfo = extra;
  fItems.insert(fItems.end(), read.begin(), read.end());
  return true;
}

bool TTagPositionsList::SaveToStream(platform::TStream& Stream) {
  // Raising the version makes a later read keep the saved flag instead of deriving it, and is why
  // saving changes the list. The item count is not written here.
  extrainfo.version = std::max(extrainfo.version, 1);
  if (!WriteExtra(Stream, extrainfo)) return false;
  for (const TTagPositionRec& rec : fItems)
    if (!WriteTagPosition(Stream, rec)) return false;
  return true;
}

TTagPositionRec TagPositionAt(const TTagPositionsList& list, int32_t i) {
  if (i >= 0 && i < list.Count()) return list.Items()[static_cast<std::size_t>(i)];
  TTagPositionRec none;
  // Marks the result as no item, since a default record would have tag number 0.
  none.tag_number = -1;
  return none;
}

TExtraFontCategory HighlightCategory(int32_t kind, TExtraFontCategory default_category) {
  switch (kind) {
    case 0: return TExtraFontCategory::first_sort_level;
    case 1: return TExtraFontCategory::second_sort_level;
    case 2: return TExtraFontCategory::third_sort_level;
    default: return default_category;
  }
}

// The setters all pass through this check, so an index outside the list changes nothing.
TSortAndTagMergedRec* TSortAndTagMergedList::At(int32_t i) {
  return i >= 0 && i < Count() ? &fItems[static_cast<std::size_t>(i)] : nullptr;
}

void TSortAndTagMergedList::SetMergedRunAt(int32_t i, const TSortAndTagMergedRec& rec) {
  if (TSortAndTagMergedRec* run = At(i)) *run = rec;
}

void TSortAndTagMergedList::SetRunStringPosition(int32_t i, int32_t value) {
  if (TSortAndTagMergedRec* run = At(i)) run->string_position = value;
}

void TSortAndTagMergedList::SetRunWordsLength(int32_t i, int32_t value) {
  if (TSortAndTagMergedRec* run = At(i)) run->words_length = value;
}

int32_t TSortAndTagMergedList::IndexOfNonTagCentreSpan() const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TSortAndTagMergedRec& run = fItems[static_cast<std::size_t>(i)];
    if (run.span_lugar == kHitPosition && !run.isATag) return i;
  }
  return -1;
}

void TSortAndTagMergedList::SortEm() {
  // Indexes taken before sorting, such as one from IndexOfNonTagCentreSpan, may name another run
  // afterwards.
  std::sort(fItems.begin(), fItems.end(), [](const TSortAndTagMergedRec& a, const TSortAndTagMergedRec& b) {
    return a.string_position < b.string_position;
  });
}

TSortAndTagMergedRec MergedRunAt(const TSortAndTagMergedList& list, int32_t i) {
  if (i < 0 || i >= list.Count()) return {};
  return list.Items()[static_cast<std::size_t>(i)];
}

}  // namespace qm::concordance
