// Field-by-field reading and writing of tag records.
#include "textinput/tag_records.h"

#include "platform/rt/strings.h"

namespace qm::textinput {

// Writes and reads tag records field by field, so the order of the calls is the file layout and
// must stay the same in each write and read pair. Both readers fill a local record and hand it
// over only after the last read succeeds, so a failure leaves the caller's record as it was.
bool WriteStoredTag(platform::TStream& s, const TStoredTagRec& rec) {
  return platform::WriteByte(s, static_cast<uint8_t>(rec.tag_type)) && platform::WriteInt16(s, rec.partner) &&
         platform::WriteBool(s, rec.isMediaTag) && platform::WriteInt32(s, rec.foreground_colour) &&
         platform::WriteInt32(s, rec.background_colour) &&
         platform::WriteBool(s, rec.added.isTagForTagStringOnlyDisplay) &&
         s.Write(rec.added.extras.data(), rec.added.extras.size()) && platform::WriteAString(s, rec.tag) &&
         platform::WriteAString(s, rec.description);
}

bool ReadStoredTag(platform::TStream& s, int32_t version, TStoredTagRec& rec) {
  TStoredTagRec read;
  uint8_t type = 0;
  if (!platform::ReadByte(s, type) || !platform::ReadInt16(s, read.partner) ||
      !platform::ReadBool(s, read.isMediaTag) || !platform::ReadInt32(s, read.foreground_colour) ||
      !platform::ReadInt32(s, read.background_colour))
    return false;
  // Checked before the cast, so a damaged byte above 3 fails the read instead of becoming an
  // undefined tag type.
  if (type > static_cast<uint8_t>(TTag_OnOffUnique::on_middle_and_off_again_tag)) return false;
  read.tag_type = static_cast<TTag_OnOffUnique>(type);
  // The flag and the 71 extra bytes make up the 72 bytes of added data. A version-0 record has
  // none, so they keep their defaults of false and zeros.
  if (version > 0 && (!platform::ReadBool(s, read.added.isTagForTagStringOnlyDisplay) ||
                      !s.Read(read.added.extras.data(), read.added.extras.size())))
    return false;
  if (!platform::ReadAString(s, read.tag) || !platform::ReadAString(s, read.description)) return false;
  rec = std::move(read);
  return true;
}

bool WriteTranslateTag(platform::TStream& s, const TTranslateTagRec& rec) {
  return platform::WriteUInt16(s, rec.short_form) && platform::WriteUInt16(s, rec.short_C1) &&
         platform::WriteAString(s, rec.long_form);
}

bool ReadTranslateTag(platform::TStream& s, TTranslateTagRec& rec) {
  TTranslateTagRec read;
  uint16_t short_form = 0;
  if (!platform::ReadUInt16(s, short_form) || !platform::ReadUInt16(s, read.short_C1) ||
      !platform::ReadAString(s, read.long_form))
    return false;
  read.short_form = static_cast<char16_t>(short_form);
  rec = std::move(read);
  return true;
}

}  // namespace qm::textinput
