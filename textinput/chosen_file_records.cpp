// Field-by-field stored forms of a chosen text's record and of the set's
// running totals. Each record goes through one fixed-size block, so that a
// stream moves all of it or none.
#include "textinput/chosen_file_records.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

// The highest state a stored byte may hold. A state added to the enum after NotFound must move
// this, or records with it fail to read.
constexpr uint8_t kLastWantedState = static_cast<uint8_t>(TFileWantedType::NotFound);

}  // namespace

bool WriteChosenFileRecord(TStream& s, const TChosenFile_BaseRec& rec, int32_t stored_folder_index) {
  // Zeroed first, so the bytes no field covers (29-31, 34-35 and 52-63) are stored as zeros. The
  // jump list and short name are not stored here.
  std::array<uint8_t, TChosenFile_BaseRec::kStoredSize> block{};
  uint8_t* b = block.data();
  PutInt32At(b, 0, stored_folder_index);
  PutInt32At(b, 4, rec.zip_member);
  PutDoubleAt(b, 8, rec.time_stamp);
  PutInt64At(b, 16, rec.size);
  PutInt32At(b, 24, rec.words);
  PutByteAt(b, 28, rec.enciphered ? 1 : 0);
  PutByteAt(b, 32, static_cast<uint8_t>(rec.wanted));
  PutByteAt(b, 33, static_cast<uint8_t>(rec.contents));
  PutInt32At(b, 36, rec.record_version);
  PutDoubleAt(b, 40, rec.textual_date);
  PutInt32At(b, 48, rec.hits);
  return s.Write(block.data(), block.size());
}

bool ReadChosenFileRecord(TStream& s, TChosenFile_BaseRec& rec, int32_t& stored_folder_index) {
  std::array<uint8_t, TChosenFile_BaseRec::kStoredSize> block{};
  if (!s.Read(block.data(), block.size())) return false;
  const uint8_t* b = block.data();
  // Tested before anything is assigned, which keeps both outputs as they were on failure. Byte 32
  // may be 0 to 2, and a 3 is refused; the contents byte is taken as it stands.
  if (GetByteAt(b, 32) > kLastWantedState) return false;
  // Goes to the caller on its own; rec.folder_index keeps its old value.
  stored_folder_index = GetInt32At(b, 0);
  rec.zip_member = GetInt32At(b, 4);
  rec.time_stamp = GetDoubleAt(b, 8);
  rec.size = GetInt64At(b, 16);
  rec.words = GetInt32At(b, 24);
  rec.enciphered = GetByteAt(b, 28) != 0;
  rec.wanted = static_cast<TFileWantedType>(GetByteAt(b, 32));
  rec.contents = static_cast<TFileContentsSet>(GetByteAt(b, 33));
  rec.record_version = GetInt32At(b, 36);
  rec.textual_date = GetDoubleAt(b, 40);
  rec.hits = GetInt32At(b, 48);
  return true;
}

bool WriteExtraStatsRecord(TStream& s, const TFileInfoExtraStatsRec& rec) {
  // The three fields fill the first 16 of the 40 bytes; the other 24 are written as zeros.
  std::array<uint8_t, TFileInfoExtraStatsRec::kStoredSize> block{};
  PutInt64At(block.data(), 0, rec.total_bytes);
  PutInt32At(block.data(), 8, rec.zips_added);
  PutInt32At(block.data(), 12, rec.version);
  return s.Write(block.data(), block.size());
}

bool ReadExtraStatsRecord(TStream& s, TFileInfoExtraStatsRec& rec) {
  std::array<uint8_t, TFileInfoExtraStatsRec::kStoredSize> block{};
  // A short read returns before rec is touched.
  if (!s.Read(block.data(), block.size())) return false;
  rec.total_bytes = GetInt64At(block.data(), 0);
  rec.zips_added = GetInt32At(block.data(), 8);
  rec.version = GetInt32At(block.data(), 12);
  return true;
}

}  // namespace qm::textinput
