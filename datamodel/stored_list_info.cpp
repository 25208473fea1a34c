// The stored list info of list streams: 20 bytes, then three file names as
// short strings.
#include "datamodel/stored_list_info.h"

#include "datamodel/byte_image.h"
#include "datamodel/list_stream.h"

namespace qm::datamodel {

namespace {

// Saves and reloads a list stream's header. ImageOf lays out the fixed block for both the first
// save and the later rewrite, and ReadFromStream decodes the same offsets. SavedPosition ties the
// two writes together, so SaveToStream must come before ResaveEntries, on the same stream.
constexpr std::size_t kInfoBytes = 20;
using TInfoImage = TByteImage<kInfoBytes>;

TInfoImage ImageOf(const TStoredListInfo& d) {
  TInfoImage image;
  image.PutInt32(0, d.version_number);
  image.PutInt32(4, d.spare_number_stoplisted);
  image.PutByte(8, d.can_save_deleted);
  image.PutByte(9, d.has_affixes);
  image.PutByte(10, d.spareB2);
  image.PutByte(11, d.spareB3);
  image.PutInt32(12, d.entries);
  image.PutInt32(16, d.lifetimezaps);
  return image;
}

}  // namespace

bool TStoredListInfoHolder::SaveToStream(platform::TStream& s) {
  SavedPosition = s.Position();
  // Set in the holder's own data, so it stays true afterwards and ResaveEntries writes it again.
  data.can_save_deleted = true;
  const TInfoImage image = ImageOf(data);
  return s.Write(image.bytes.data(), image.bytes.size()) && WriteShortText(s, data.info_derives_from_filename) &&
         WriteShortText(s, data.matchlist_filename) && WriteShortText(s, data.stoplist_filename);
}

bool TStoredListInfoHolder::ReadFromStream(platform::TStream& s) {
  Clear();
  TInfoImage image;
  if (!s.Read(image.bytes.data(), image.bytes.size())) return false;
  TStoredListInfo d;
  d.version_number = image.GetInt32(0);
  d.spare_number_stoplisted = image.GetInt32(4);
  d.can_save_deleted = image.GetByte(8) != 0;
  d.has_affixes = image.GetByte(9) != 0;
  d.spareB2 = image.GetByte(10) != 0;
  d.spareB3 = image.GetByte(11) != 0;
  d.entries = image.GetInt32(12);
  d.lifetimezaps = image.GetInt32(16);
  if (!ReadShortText(s, d.info_derives_from_filename) || !ReadShortText(s, d.matchlist_filename) ||
      !ReadShortText(s, d.stoplist_filename))
    return false;
  // Reached only when the block and all three names were read; an earlier failure leaves the
  // cleared record.
  data = std::move(d);
  return true;
}

// The block has a fixed size, so it is overwritten in place and the names after it are untouched.
// data.entries must be corrected beforehand.
bool TStoredListInfoHolder::ResaveEntries(platform::TStream& s) const {
  const int64_t here = s.Position();
  const TInfoImage image = ImageOf(data);
  const bool ok = s.Seek(SavedPosition) && s.Write(image.bytes.data(), image.bytes.size());
  // Seek comes first so that the position is restored even when the rewrite failed.
  return s.Seek(here) && ok;
}

TQMStored_File_rec& StoredFileRec() {
  static TQMStored_File_rec record;
  return record;
}

}  // namespace qm::datamodel
