// Stream blocks of the rows of collocates, patterns, clusters and the
// timeline. Every count read is checked against the bytes left before
// anything is allocated, and a row is changed only when its whole block was
// read.
//
//   collocate (version 13 on): 28 bytes (score, highest, total, left, right,
//     texts, search word), 20 bytes of lemma values, 200 bytes from offset
//     72 (byte 0 the lemmatised flag; the rest zeros), collocate, prefix,
//     suffix, the search word (counted UTF-16), int32 n + n frequencies,
//     int32 m + m lemma frequencies. Version 11 and 12 lack the lemma and
//     200-byte blocks, version 11 also the search word and lemma counts.
//   collocate (version 10 and below): 20 bytes (score, highest, total, left,
//     right), collocate, int32 n + n frequencies, then an int32 search word
//     when the file's settings format byte is above 0 and an int32 number
//     of texts when it is above 1.
//   pattern: 11 int32 frequencies, 11 words, int32 search word (version 11 on)
//   cluster: int32 frequency, text, int32 length and related clusters
//     (counted UTF-16) from version 11 on
//   timeline: int32 n, 109 bytes of the record, label (counted UTF-16), n
//     pairs of int32 (hits, words)
#include <algorithm>

#include "concordance/conc_cluster_compute.h"
#include "concordance/derived_lists.h"
#include "platform/rt/strings.h"
#include "platform/text/code_pages.h"

namespace qm::concordance {

namespace {

// Collocate rows of lists below this version go to ReadOldCollocateEntry.
constexpr int32_t kFirstCollocateVersion = 11;
constexpr int32_t kFirstSearchWordStringVersion = TCollocateList::kFirstSearchWordStringVersion;
constexpr int32_t kFirstLemmaBlockVersion = 13;
// Besides the length and related text of clusters, this version gates the search word number of
// pattern rows.
constexpr int32_t kFirstLengthVersion = 11;
// The count includes the lemmatised flag, so writer and reader handle one byte for the flag and
// then 199 more.
constexpr std::size_t kCollocateReservedBytes = 200;
// With the 45 bytes of fields from basis to dispersion (1 + 2 * 8 + 5 * 4 + 2 * 4), this padding
// makes up the 109 bytes of the record.
constexpr std::size_t kTimelineReservedBytes = 64;

// A row without a parent list counts as version 13, the layout that TCollocateEntry::SaveToStream
// writes, so a detached row can be written and read back.
int32_t VersionOf(const datamodel::TQMBaseListObject& row) {
  return row.Parent() != nullptr ? row.Parent()->VersionNumber() : kFirstLemmaBlockVersion;
}

// Without a parent list, 8-bit words are taken as Windows-1252.
uint32_t CodepageOf(const datamodel::TQMBaseListObject& row) {
  return row.Parent() != nullptr ? row.Parent()->Codepage : 1252;
}

// In 8-bit mode the word goes through the code page, so characters that page lacks do not survive
// a save. Reading must use the same mode and code page.
bool WriteWord(platform::TStream& s, const std::u16string& word, bool unicode, uint32_t codepage) {
  return unicode ? platform::WriteUnknownLengthPointer(s, word)
                 : platform::WriteUnknownLengthPointer(s, platform::ConvertedToAnsiString(codepage, word));
}

// The unicode flag decides which of the two buffers holds the text. The caller's word is left
// alone when the read fails.
bool ReadWord(platform::TStream& s, bool unicode, uint32_t codepage, std::u16string& word) {
  std::string word8;
  std::u16string word16;
  if (!platform::ReadUnknownLengthPointer(s, unicode, word8, word16)) return false;
  word = unicode ? std::move(word16) : platform::ConvertedToWideString(codepage, word8);
  return true;
}

bool WriteInts(platform::TStream& s, const std::vector<int32_t>& values) {
  if (!platform::WriteInt32(s, static_cast<int32_t>(values.size()))) return false;
  return std::all_of(values.begin(), values.end(), [&](int32_t v) { return platform::WriteInt32(s, v); });
}

// The product is taken in 64 bits because a damaged count could overflow 32: 1,073,741,824 * 4 is
// 2^32. A count of 3 needs 12 bytes left; a count of 0 gives an empty vector and succeeds.
bool ReadInts(platform::TStream& s, std::vector<int32_t>& values) {
  int32_t n = 0;
  if (!platform::ReadInt32(s, n) || n < 0 || int64_t{n} * 4 > s.Remaining()) return false;
  values.assign(static_cast<std::size_t>(n), 0);
  return std::all_of(values.begin(), values.end(), [&](int32_t& v) { return platform::ReadInt32(s, v); });
}

bool WriteZeros(platform::TStream& s, std::size_t n) {
  const std::vector<uint8_t> zeros(n, 0);
  return s.Write(zeros.data(), zeros.size());
}

// The bytes are read and dropped rather than sought over, so a stream that ends inside the block
// is reported as a failure.
bool Skip(platform::TStream& s, std::size_t n) {
  std::vector<uint8_t> bytes(n);
  return s.Read(bytes.data(), bytes.size());
}

// The number of periods leads the record while the pairs come last, after the label. The && chain
// fixes the field order, which ReadTimelineRecord must mirror, and stops at the first failed
// write.
bool WriteTimelineRecord(platform::TStream& s, const TTimeLineDataRec& d) {
  return platform::WriteInt32(s, static_cast<int32_t>(d.per_period.size())) && platform::WriteByte(s, d.basis) &&
         platform::WriteDouble(s, d.start) && platform::WriteDouble(s, d.end) && platform::WriteInt32(s, d.words) &&
         platform::WriteInt32(s, d.hits) && platform::WriteInt32(s, d.periods) &&
         platform::WriteInt32(s, d.max_hits) && platform::WriteInt32(s, d.max_words) &&
         platform::WriteFloat(s, d.per_1000) && platform::WriteFloat(s, d.dispersion) &&
         WriteZeros(s, kTimelineReservedBytes) && platform::WriteAString(s, d.label) &&
         std::all_of(d.per_period.begin(), d.per_period.end(), [&](const std::pair<int32_t, int32_t>& p) {
           return platform::WriteInt32(s, p.first) && platform::WriteInt32(s, p.second);
         });
}

// A failure can leave d partly filled, so callers pass a local record and move it into place on
// success. The count is held against the bytes left only after the label, since the pairs start
// there: 12 periods need 12 * 8 = 96 bytes. A negative count is refused at once, before it could
// be cast to a huge size.
bool ReadTimelineRecord(platform::TStream& s, TTimeLineDataRec& d) {
  int32_t n = 0;
  if (!platform::ReadInt32(s, n) || n < 0 || !platform::ReadByte(s, d.basis) || !platform::ReadDouble(s, d.start) ||
      !platform::ReadDouble(s, d.end) || !platform::ReadInt32(s, d.words) || !platform::ReadInt32(s, d.hits) ||
      !platform::ReadInt32(s, d.periods) || !platform::ReadInt32(s, d.max_hits) ||
      !platform::ReadInt32(s, d.max_words) || !platform::ReadFloat(s, d.per_1000) ||
      !platform::ReadFloat(s, d.dispersion) || !Skip(s, kTimelineReservedBytes) || !platform::ReadAString(s, d.label) ||
      int64_t{n} * 8 > s.Remaining())
    return false;
  d.per_period.assign(static_cast<std::size_t>(n), {0, 0});
  return std::all_of(d.per_period.begin(), d.per_period.end(), [&](std::pair<int32_t, int32_t>& p) {
    return platform::ReadInt32(s, p.first) && platform::ReadInt32(s, p.second);
  });
}

}  // namespace

// ---- Collocates ------------------------------------------------------------------

bool TCollocateEntry::SaveToStream(platform::TStream& s, bool use_Unicode) const {
  // Rows are written in the version 13 layout whatever the parent's version number says, so the
  // list must carry 13 or more for them to read back. The search word goes through WriteAString,
  // outside the choice between Unicode and code page that the other three words follow.
  const uint32_t cp = CodepageOf(*this);
  return platform::WriteFloat(s, data.score) && platform::WriteInt32(s, data.highest) &&
         platform::WriteInt32(s, data.total) && platform::WriteInt32(s, data.left_total) &&
         platform::WriteInt32(s, data.right_total) && platform::WriteInt32(s, data.texts) &&
         platform::WriteInt32(s, data.sw_number) && platform::WriteInt32(s, data.lemma_total) &&
         platform::WriteInt32(s, data.lemma_left) && platform::WriteInt32(s, data.lemma_right) &&
         platform::WriteInt32(s, data.lemma_texts) && platform::WriteInt32(s, data.lemma_highest) &&
         platform::WriteByte(s, data.lemmatised ? 1 : 0) && WriteZeros(s, kCollocateReservedBytes - 1) &&
         WriteWord(s, data.collocate, use_Unicode, cp) && WriteWord(s, data.prefix, use_Unicode, cp) &&
         WriteWord(s, data.suffix, use_Unicode, cp) && platform::WriteAString(s, data.search_word) &&
         WriteInts(s, data.freqs) && WriteInts(s, data.lemma_freqs);
}

// The format byte comes from the holder's settings through the parent list, so those settings must
// be in place before the rows are read. Format 0, also assumed without a collocate list as parent,
// ends the row after the frequencies; 1 adds the search word number; 2 and above add the texts as
// well.
bool TCollocateEntry::ReadOldCollocateEntry(platform::TStream& s, bool use_Unicode) {
  const auto* list = dynamic_cast<const TCollocateList*>(Parent());
  const uint8_t format = list != nullptr ? list->FileSettingsFormat() : 0;
  TCollocateEntryRec32 d;
  if (!platform::ReadFloat(s, d.score) || !platform::ReadInt32(s, d.highest) || !platform::ReadInt32(s, d.total) ||
      !platform::ReadInt32(s, d.left_total) || !platform::ReadInt32(s, d.right_total) ||
      !ReadWord(s, use_Unicode, CodepageOf(*this), d.collocate) || !ReadInts(s, d.freqs))
    return false;
  // Old files have no lemma counts, so zeros are set up, one for each span position.
  d.lemma_freqs.assign(d.freqs.size(), 0);
  if (format > 0 && !platform::ReadInt32(s, d.sw_number)) return false;
  if (format > 1 && !platform::ReadInt32(s, d.texts)) return false;
  data = std::move(d);
  return true;
}

// The version picks the parts to read: a version 12 row skips the lemma block, reads its search
// word and ends after the frequencies, while a version 11 row has no search word either. A wrong
// version would shift the fields that follow and those of later rows.
bool TCollocateEntry::ReadFromStream(platform::TStream& s, bool use_Unicode) {
  const int32_t version = VersionOf(*this);
  if (version < kFirstCollocateVersion) return ReadOldCollocateEntry(s, use_Unicode);
  const uint32_t cp = CodepageOf(*this);
  TCollocateEntryRec32 d;
  if (!platform::ReadFloat(s, d.score) || !platform::ReadInt32(s, d.highest) || !platform::ReadInt32(s, d.total) ||
      !platform::ReadInt32(s, d.left_total) || !platform::ReadInt32(s, d.right_total) ||
      !platform::ReadInt32(s, d.texts) || !platform::ReadInt32(s, d.sw_number))
    return false;
  if (version >= kFirstLemmaBlockVersion) {
    uint8_t lemmatised = 0;
    if (!platform::ReadInt32(s, d.lemma_total) || !platform::ReadInt32(s, d.lemma_left) ||
        !platform::ReadInt32(s, d.lemma_right) || !platform::ReadInt32(s, d.lemma_texts) ||
        !platform::ReadInt32(s, d.lemma_highest) || !platform::ReadByte(s, lemmatised) ||
        !Skip(s, kCollocateReservedBytes - 1))
      return false;
    // Any nonzero byte counts as set.
    d.lemmatised = lemmatised != 0;
  }
  if (!ReadWord(s, use_Unicode, cp, d.collocate) || !ReadWord(s, use_Unicode, cp, d.prefix) ||
      !ReadWord(s, use_Unicode, cp, d.suffix))
    return false;
  if (version >= kFirstSearchWordStringVersion && !platform::ReadAString(s, d.search_word)) return false;
  if (!ReadInts(s, d.freqs)) return false;
  // For versions 11 and 12 lemma_freqs stays empty, unlike in older rows, where it is filled with
  // zeros; check its size before indexing.
  if (version >= kFirstLemmaBlockVersion && !ReadInts(s, d.lemma_freqs)) return false;
  data = std::move(d);
  return true;
}

// Run this after the rows are read, since it looks the text up by their sw_number and overwrites
// whatever search word they hold. typed_text also receives the special negative numbers, so it has
// to cope with -2 and -99.
void TCollocateList::NameSearchWords(const std::function<std::u16string(int32_t sw_number)>& typed_text) {
  for (int32_t i = 0; i < Count(); ++i)
    if (auto* row = dynamic_cast<TCollocateEntry*>(GetItem(i))) row->data.search_word = typed_text(row->data.sw_number);
}

// ---- Patterns --------------------------------------------------------------------

bool TPatternEntry::SaveToStream(platform::TStream& s, bool use_Unicode) const {
  // No counts are stored because both arrays have a fixed 11 places; index 0 is position 45 and
  // index 5 is position 50. Changing the array size would change the file layout.
  const uint32_t cp = CodepageOf(*this);
  return std::all_of(data.freqs.begin(), data.freqs.end(), [&](int32_t f) { return platform::WriteInt32(s, f); }) &&
         std::all_of(data.words.begin(), data.words.end(),
                     [&](const std::u16string& w) { return WriteWord(s, w, use_Unicode, cp); }) &&
         platform::WriteInt32(s, data.sw_number);
}

bool TPatternEntry::ReadFromStream(platform::TStream& s, bool use_Unicode) {
  const uint32_t cp = CodepageOf(*this);
  TPatternEntryRec d;
  if (!std::all_of(d.freqs.begin(), d.freqs.end(), [&](int32_t& f) { return platform::ReadInt32(s, f); }) ||
      !std::all_of(d.words.begin(), d.words.end(), [&](std::u16string& w) { return ReadWord(s, use_Unicode, cp, w); }))
    return false;
  // Rows of older lists keep search word number 0.
  if (VersionOf(*this) >= kFirstLengthVersion && !platform::ReadInt32(s, d.sw_number)) return false;
  data = std::move(d);
  return true;
}

// ---- Clusters --------------------------------------------------------------------

bool TConcordanceClusterEntry::SaveToStream(platform::TStream& s, bool use_Unicode) const {
  // The length and related text are written without a version test; the list's SaveToStream raises
  // its version to match.
  return platform::WriteInt32(s, data.freq) && WriteWord(s, data.text, use_Unicode, CodepageOf(*this)) &&
         platform::WriteInt32(s, data.length) && platform::WriteAString(s, data.related);
}

// Below version 11 the length stays 0 and the related text empty here; the list fills in the
// lengths once its rows are read.
bool TConcordanceClusterEntry::ReadFromStream(platform::TStream& s, bool use_Unicode) {
  TClusterEntryRec d;
  if (!platform::ReadInt32(s, d.freq) || !ReadWord(s, use_Unicode, CodepageOf(*this), d.text)) return false;
  if (VersionOf(*this) >= kFirstLengthVersion &&
      (!platform::ReadInt32(s, d.length) || !platform::ReadAString(s, d.related)))
    return false;
  data = std::move(d);
  return true;
}

bool TConcordanceClusterList::SaveToStream(platform::TStream& s) {
  // This comes before the base save because the rows are about to be written with length and
  // related text. A list left at version 9 would have its rows read without those fields, and the
  // next row would start in the wrong place. 9 becomes 11, 13 stays 13, and the list in memory
  // keeps the raised number.
  SetVersionNumber(std::max(VersionNumber(), kFirstLengthVersion));
  return TQMBaseList::SaveToStream(s);
}

bool TConcordanceClusterList::ReadFromStream(platform::TStream& s) {
  if (!TQMBaseList::ReadFromStream(s)) return false;
  // The lengths wait until the base read has succeeded, as they are worked out from the cluster
  // texts of the rows.
  if (VersionNumber() < kFirstLengthVersion) SetClusterLengths(*this);
  return true;
}

// ---- Timeline --------------------------------------------------------------------

bool TTimeLineEntry::SaveToStream(platform::TStream& s, bool) const { return WriteTimelineRecord(s, data); }

// Neither the Unicode flag nor the list version affects this block, so it has one layout for all
// lists.
bool TTimeLineEntry::ReadFromStream(platform::TStream& s, bool) {
  TTimeLineDataRec d;
  if (!ReadTimelineRecord(s, d)) return false;
  data = std::move(d);
  return true;
}

// The overall record is written even when the list has fewer than two rows and does not show it,
// so the reader can expect it after the rows every time.
bool TTimelineList::SaveToStream(platform::TStream& s) {
  return TQMBaseList::SaveToStream(s) && WriteTimelineRecord(s, OverallTimeLine);
}

bool TTimelineList::ReadFromStream(platform::TStream& s) {
  // Reading into a local keeps the previous overall record if its block fails, though the base
  // read of the rows has already run by then.
  TTimeLineDataRec overall;
  if (!TQMBaseList::ReadFromStream(s) || !ReadTimelineRecord(s, overall)) return false;
  OverallTimeLine = std::move(overall);
  return true;
}

}  // namespace qm::concordance
