// Reading and writing the extra block field by field.
#include "datamodel/holder_extra_block.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

constexpr int kSpareCounts = 3;

// The order of the writes is the file layout, so a field moved here must move in ReadBlock too.
// Once one write fails, the && chain skips those that remain.
bool WriteBlock(TStream& s, const TQuillmarkHolderExtraStuff& d) {
  bool ok = WriteInt32(s, d.QuillmarkHolderVersion);
  for (bool b : d.spare_Bools) ok = ok && WriteBool(s, b);
  ok = ok && WriteInt32(s, d.main_list_count);
  for (int32_t v : d.spare_integers) ok = ok && WriteInt32(s, v);
  for (float v : d.spare_singles) ok = ok && WriteFloat(s, v);
  for (double v : d.spare_doubles) ok = ok && WriteDouble(s, v);
  return ok;
}

// Mirrors WriteBlock field for field. A failure midway leaves d partly filled, which is why
// ReadFromStream hands it a local record.
bool ReadBlock(TStream& s, TQuillmarkHolderExtraStuff& d) {
  bool ok = ReadInt32(s, d.QuillmarkHolderVersion);
  for (bool& b : d.spare_Bools) ok = ok && ReadBool(s, b);
  ok = ok && ReadInt32(s, d.main_list_count);
  for (int32_t& v : d.spare_integers) ok = ok && ReadInt32(s, v);
  for (float& v : d.spare_singles) ok = ok && ReadFloat(s, v);
  for (double& v : d.spare_doubles) ok = ok && ReadDouble(s, v);
  return ok;
}

}  // namespace

bool TQuillmarkHolderExtraStuffHolder::SaveToStream(TStream& Stream) const {
  bool ok = WriteBlock(Stream, data);
  for (int i = 0; i < kSpareCounts; ++i) ok = ok && WriteInt32(Stream, 0);
  return ok;
}

bool TQuillmarkHolderExtraStuffHolder::ReadFromStream(TStream& Stream) {
  TQuillmarkHolderExtraStuff read;
  // 472 bytes of block plus 3 * 4 bytes of counts make 484. The test comes before the first read,
  // so a stream that is too short fails without any field being read.
  if (Stream.Remaining() < TQuillmarkHolderExtraStuff::kSize + kSpareCounts * 4) return false;
  bool ok = ReadBlock(Stream, read);
  int32_t spare_count = 0;
  // The counts are read only to move the stream past them; their values are neither kept nor
  // checked.
  for (int i = 0; i < kSpareCounts; ++i) ok = ok && ReadInt32(Stream, spare_count);
  if (ok) data = read;
  return ok;
}

}  // namespace qm::datamodel
