// The fixed part of a concordance line, its word positions by sort
// position, and lines of the old layout.
#include "concordance/concord_entry_rec.h"

#include <algorithm>

#include "platform/rt/strings.h"

namespace qm::concordance {

namespace {

// Streams the fixed part of a line, maps sort positions to where their records are kept, and reads
// lines of the old layout into the same record type. The writer and the reader of the fixed part
// name the fields in the same order, so a change to one needs the same change in the other. Code
// that wants a word by its position goes through SortInfoAtPosition, as ExtentFromCentre does, and
// need not know which store holds it. Each reader returns false at the first failed read and may
// leave the record half filled.
constexpr std::size_t kOldRecordSize = 104;
constexpr std::size_t kOldExtrasSize = 40;

// Fills the counters as consecutive int32 values, so bytes has to be a multiple of 4. With 40 the
// offsets run 0, 4 ... 36, ten values, and the counters after them keep what they held.
bool ReadStats(platform::TStream& s, textinput::TSearchStatsRec& stats, std::size_t bytes) {
  for (std::size_t offset = 0; offset < bytes; offset += 4)
    if (!platform::ReadInt32(s, stats.Int32At(offset))) return false;
  return true;
}

}  // namespace

// The && chain stops at the first failed write, so the bytes before it are already in the stream
// when this returns false.
bool WriteConcordEntryFixedPart(platform::TStream& s, const TConcordEntryRec& rec) {
  bool ok = platform::WriteInt32(s, rec.sentinel) && platform::WriteUInt32(s, rec.byte_position) &&
            platform::WriteInt32(s, rec.hit_characters) && platform::WriteInt32(s, rec.word_num) &&
            platform::WriteInt32(s, rec.filename_num) && platform::WriteInt32(s, rec.sw_number) &&
            platform::WriteInt32(s, rec.concordance_line_mean_word_rank) &&
            platform::WriteByte(s, rec.percent_of_file) && platform::WriteBool(s, rec.has_percent) &&
            platform::WriteByte(s, rec.ExtraConcordEntryDatNum) && platform::WriteByte(s, rec.tag_context_sort_Ptrpos) &&
            platform::WriteInt16(s, rec.midpoint);
  // Eleven positions of 6 bytes take the block from offset 34 to 100, where the tag-context
  // distance follows.
  for (const TSortInfoRec& position : rec.fixed_sort_positions) ok = ok && WriteSortInfo(s, position);
  ok = ok && platform::WriteInt32(s, rec.tag_context_distance_from_SW) && platform::WriteInt16(s, rec.sw_starts) &&
       platform::WriteInt16(s, rec.sw_finishes) && platform::WriteBool(s, rec.ColouringTag_at_centre_word) &&
       platform::WriteBool(s, rec.showing_empty_tag_by_SW) && platform::WriteBool(s, rec.sw_contains_a_tag) &&
       platform::WriteByte(s, rec.spareB) && platform::WriteInt32(s, rec.spare_int) &&
       platform::WriteInt32(s, rec.conc_line_chars) && s.Write(rec.spare.data(), rec.spare.size()) &&
       platform::WriteDouble(s, rec.textfile_date) && textinput::WriteSearchStats(s, rec.extras);
  // These 4 zero bytes at offset 220 bring the fixed part to 224; without them the line text would
  // start too early for the reader.
  return ok && platform::WriteUInt32(s, 0);
}

// The sentinel is read but not judged here; the caller has already chosen the layout by it.
bool ReadConcordEntryFixedPart(platform::TStream& s, TConcordEntryRec& rec) {
  // Takes the last 4 bytes only to move the stream on to the line text; the value is dropped.
  uint32_t reference_slot = 0;
  bool ok = platform::ReadInt32(s, rec.sentinel) && platform::ReadUInt32(s, rec.byte_position) &&
            platform::ReadInt32(s, rec.hit_characters) && platform::ReadInt32(s, rec.word_num) &&
            platform::ReadInt32(s, rec.filename_num) && platform::ReadInt32(s, rec.sw_number) &&
            platform::ReadInt32(s, rec.concordance_line_mean_word_rank) &&
            platform::ReadByte(s, rec.percent_of_file) && platform::ReadBool(s, rec.has_percent) &&
            platform::ReadByte(s, rec.ExtraConcordEntryDatNum) && platform::ReadByte(s, rec.tag_context_sort_Ptrpos) &&
            platform::ReadInt16(s, rec.midpoint);
  for (TSortInfoRec& position : rec.fixed_sort_positions) ok = ok && ReadSortInfo(s, position);
  return ok && platform::ReadInt32(s, rec.tag_context_distance_from_SW) && platform::ReadInt16(s, rec.sw_starts) &&
         platform::ReadInt16(s, rec.sw_finishes) && platform::ReadBool(s, rec.ColouringTag_at_centre_word) &&
         platform::ReadBool(s, rec.showing_empty_tag_by_SW) && platform::ReadBool(s, rec.sw_contains_a_tag) &&
         platform::ReadByte(s, rec.spareB) && platform::ReadInt32(s, rec.spare_int) &&
         platform::ReadInt32(s, rec.conc_line_chars) && s.Read(rec.spare.data(), rec.spare.size()) &&
         platform::ReadDouble(s, rec.textfile_date) && textinput::ReadSearchStats(s, rec.extras) &&
         platform::ReadUInt32(s, reference_slot);
}

// Position 45 is array item 0, 50 is item 5 and 55 is item 10. Outside that range the lists count
// away from the hit: 44 is left item 0 and 43 left item 1, while 56 is right item 0.
TSortInfoRec SortInfoAtPosition(const TConcordEntryRec& rec, int32_t p) {
  if (p >= kFirstFixedPosition && p <= kLastFixedPosition)
    return rec.fixed_sort_positions[static_cast<std::size_t>(p - kFirstFixedPosition)];
  if (p < kFirstFixedPosition) return SortInfoOfItem(rec.other_left_collocs, kFirstFixedPosition - 1 - p);
  return SortInfoOfItem(rec.other_right_collocs, p - kLastFixedPosition - 1);
}

// Outside 45..55 p only picks the side, and the record's place in the list comes from the order of
// the calls. Storing 43 before 44 would make it left item 0, which is read back as position 44. A
// repeated store overwrites inside the array but adds a second item to a list, which moves the
// later ones out by one.
void StoreSortInfoAtPosition(TConcordEntryRec& rec, int32_t p, const TSortInfoRec& r) {
  if (p >= kFirstFixedPosition && p <= kLastFixedPosition)
    rec.fixed_sort_positions[static_cast<std::size_t>(p - kFirstFixedPosition)] = r;
  else if (p < kFirstFixedPosition)
    rec.other_left_collocs.Add(r);
  else
    rec.other_right_collocs.Add(r);
}

int32_t ExtentFromCentre(bool to_the_right, int32_t limit, uint8_t barrier_level, const TConcordEntryRec& rec) {
  // A word length of 0 marks a position without a word. A barrier_level of 0 switches the barrier
  // test off, so then only a missing word or the limit ends the walk.
  auto stops_at = [&](int32_t position) {
    const TSortInfoRec info = SortInfoAtPosition(rec, position);
    return info.word_length == 0 || (barrier_level != 0 && info.barrier >= barrier_level);
  };
  // A limit on the wrong side of the hit, or at it, gives the hit position back unchanged.
  int32_t position = kHitPosition;
  if (to_the_right) {
    while (position < limit && !stops_at(position)) ++position;
  } else {
    while (position > limit && !stops_at(position - 1)) --position;
  }
  return position;
}

// Clears the record first, so nothing from an earlier line survives in fields the old layout
// lacks, then takes a block of 104 bytes and picks the fields by offset. The streamed parts after
// the block have to be read in exactly this order, because nothing but their counts tells where
// each one ends.
bool ReadOldConcordEntry(platform::TStream& s, bool use_Unicode, int32_t list_version, TConcordEntryRec& rec) {
  rec = TConcordEntryRec{};
  uint8_t old[kOldRecordSize];
  if (!s.Read(old, sizeof old)) return false;
  rec.hit_characters = platform::GetInt32At(old, 0);
  rec.byte_position = platform::GetUInt32At(old, 4);
  rec.word_num = platform::GetInt32At(old, 8);
  rec.filename_num = platform::GetInt32At(old, 16);
  rec.sw_number = platform::GetInt32At(old, 20);
  rec.percent_of_file = platform::GetByteAt(old, 24);
  rec.has_percent = platform::GetByteAt(old, 25) != 0;
  rec.ExtraConcordEntryDatNum = platform::GetByteAt(old, 26);
  rec.tag_context_sort_Ptrpos = platform::GetByteAt(old, 27);
  rec.midpoint = platform::GetInt16At(old, 28);
  for (std::size_t i = 0; i < rec.fixed_sort_positions.size(); ++i) {
    // The old block keeps the positions from offset 36, two bytes later than the present one. The
    // last of the eleven starts at 36 + 10 * 6 = 96, so all of them end inside the 104 bytes.
    const std::size_t at = 36 + i * TSortInfoRec::kSize;
    rec.fixed_sort_positions[i] = {platform::GetInt16At(old, at), platform::GetInt16At(old, at + 2),
                                   platform::GetByteAt(old, at + 4)};
  }

  // Lists before version 12 have no rank and no context words at this point; reading them there
  // would swallow the start of the line text. Their rank stays 0.
  if (list_version >= 12) {
    int32_t rank = 0;
    int32_t n = 0;
    if (!platform::ReadInt32(s, rank) || !platform::ReadInt32(s, n) || !rec.other_context_words.ReadFromStream(n, s))
      return false;
    rec.concordance_line_mean_word_rank = rank;
  }

  // Only the string of the width asked for by use_Unicode is used afterwards, and both texts of a
  // line share that width.
  std::string line8, context8;
  std::u16string line16, context16;
  if (!platform::ReadUnknownLengthPointer(s, use_Unicode, line8, line16) ||
      !platform::ReadUnknownLengthPointer(s, use_Unicode, context8, context16))
    return false;
  rec.conc_line = use_Unicode ? datamodel::TStoredWord(std::move(line16)) : datamodel::TStoredWord(std::move(line8));
  rec.tag_context =
      use_Unicode ? datamodel::TStoredWord(std::move(context16)) : datamodel::TStoredWord(std::move(context8));
  // The old block gives no character count, so it is taken from the text just read.
  rec.conc_line_chars = rec.conc_line.Length();

  // The number tells how many bytes of counters follow: 1 means 40, 2 means the full record, and
  // with other values nothing is read here. A wrong choice would shift every count after it.
  if (rec.ExtraConcordEntryDatNum == 1 && !ReadStats(s, rec.extras, kOldExtrasSize)) return false;
  if (rec.ExtraConcordEntryDatNum == 2 && !ReadStats(s, rec.extras, textinput::TSearchStatsRec::kSize)) return false;

  int32_t n = 0;
  // Three counted lists end the line: tag positions, left collocates, right collocates. A count of
  // 0 or less is followed directly by the next count.
  if (!platform::ReadInt32(s, n)) return false;
  if (n > 0 && !rec.tag_positions_in_line.ReadFromStream(n, s)) return false;
  if (!platform::ReadInt32(s, n)) return false;
  if (n > 0 && !rec.other_left_collocs.ReadFromStream(n, s)) return false;
  if (!platform::ReadInt32(s, n)) return false;
  return n <= 0 || rec.other_right_collocs.ReadFromStream(n, s);
}

}  // namespace qm::concordance
