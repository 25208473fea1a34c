// Field-by-field reading and writing of the index's fixed records.
#include "wordlists/index_records.h"

namespace qm::wordlists {

using namespace qm::platform;

// Moves token and type records between memory and a stream one field at a time, so the order of
// the calls is the file layout and each reader must keep the same order as its writer. Both
// readers fill a local record first and hand it over once the last field has come, which leaves
// the caller's record as it was after a short read.
TTokensFileRec UnreadTokensFileRec() {
  TTokensFileRec r;
  r.word_type_number = 0xFFFFFFFF;
  r.next_known_token = -1;
  r.file_number = -1;
  r.file_byte_position = -1;
  return r;
}

bool ReadTokensFileRec(TStream& s, TTokensFileRec& rec) {
  TTokensFileRec r;
  if (!ReadUInt32(s, r.word_type_number) || !ReadInt32(s, r.next_known_token) ||
      !ReadInt32(s, r.file_number) || !ReadInt32(s, r.file_byte_position))
    return false;
  rec = r;
  return true;
}

bool WriteTokensFileRec(TStream& s, const TTokensFileRec& rec) {
  return WriteUInt32(s, rec.word_type_number) && WriteInt32(s, rec.next_known_token) &&
         WriteInt32(s, rec.file_number) && WriteInt32(s, rec.file_byte_position);
}

// With 10 tokens, places from -1 to 9 and frequencies from 0 to 10 pass; -1 stands for no place. A
// default record fails, since its frequency is -1.
bool TypeRecFitsIndex(const TIndexTypeRec& rec, int32_t token_entries) {
  const auto isPlace = [&](int32_t place) { return place >= -1 && place < token_entries; };
  return rec.freq >= 0 && rec.freq <= token_entries && isPlace(rec.first_token_place) &&
         isPlace(rec.last_token_place);
}

bool ReadIndexTypeRecFixed(TStream& s, TIndexTypeRec& rec) {
  TIndexTypeRec r;
  if (!ReadInt32(s, r.first_token_place) || !ReadInt32(s, r.last_token_place) ||
      !ReadUInt32(s, r.word_type_num) || !ReadInt32(s, r.last_running_word_count) ||
      !ReadInt32(s, r.n_texts) || !ReadInt32(s, r.freq))
    return false;
  // The word is not among the 24 bytes, so the caller's word is carried over before the whole
  // record is replaced.
  r.w = std::move(rec.w);
  rec = std::move(r);
  return true;
}

bool WriteIndexTypeRecFixed(TStream& s, const TIndexTypeRec& rec) {
  return WriteInt32(s, rec.first_token_place) && WriteInt32(s, rec.last_token_place) &&
         WriteUInt32(s, rec.word_type_num) && WriteInt32(s, rec.last_running_word_count) &&
         WriteInt32(s, rec.n_texts) && WriteInt32(s, rec.freq);
}

}  // namespace qm::wordlists
