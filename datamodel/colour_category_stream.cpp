// The stored form of a condition pair.
#include <algorithm>

#include "datamodel/byte_image.h"
#include "datamodel/colour_categories.h"
#include "platform/rt/strings.h"

namespace qm::datamodel {

namespace {

using TConditionImage = TByteImage<TColourCategoryRec::kImageSize>;

// Writes a condition pair to a stream and reads it back. Numbers and flags travel in a fixed image
// with a place for each field, and the three search strings follow it; the entry's text from a run
// is not stored. The writing and reading sides mirror each other, so an offset or the order of the
// strings has to change in both together.
constexpr int32_t kRecordsInAPair = 2;

TConditionImage ImageOf(const TColourCategoryRec& rec) {
  TConditionImage image;
  image.PutInt32(0, rec.data_column);
  image.PutInt32(4, rec.colour);
  image.PutInt32(8, rec.found);
  image.PutInt32(12, rec.word_span);
  image.PutFloat(16, rec.n_seek_low);
  image.PutFloat(20, rec.n_seek_high);
  image.PutFloat(24, rec.n_actual);
  image.PutFloat(28, rec.found_percent);
  image.PutByte(32, rec.how);
  image.PutByte(40, rec.seek_low_flags);
  image.PutByte(41, rec.neighbour_flags);
  image.PutByte(42, rec.seek_high_flags);
  image.PutByte(44, rec.data_numerical);
  image.PutByte(49, static_cast<uint8_t>(rec.link_type));
  return image;
}

TColourCategoryRec RecordOf(const TConditionImage& image) {
  TColourCategoryRec rec;
  rec.data_column = image.GetInt32(0);
  rec.colour = image.GetInt32(4);
  rec.found = image.GetInt32(8);
  rec.word_span = image.GetInt32(12);
  rec.n_seek_low = image.GetFloat(16);
  rec.n_seek_high = image.GetFloat(20);
  rec.n_actual = image.GetFloat(24);
  rec.found_percent = image.GetFloat(28);
  rec.how = image.GetByte(32);
  rec.seek_low_flags = image.GetByte(40);
  rec.neighbour_flags = image.GetByte(41);
  rec.seek_high_flags = image.GetByte(42);
  // Any nonzero byte reads as true.
  rec.data_numerical = image.GetByte(44) != 0;
  rec.link_type = static_cast<TColourCatLinkType>(image.GetByte(49));
  return rec;
}

}  // namespace

bool TColourCategoryRecsHolder::SaveToStream(platform::TStream& s) const {
  if (!platform::WriteInt32(s, kRecordsInAPair)) return false;
  for (const TColourCategoryRec& rec : data) {
    const TConditionImage image = ImageOf(rec);
    if (!s.Write(image.bytes.data(), image.bytes.size()) || !platform::WriteAString(s, rec.s_seek_low) ||
        !platform::WriteAString(s, rec.s_seek_high) || !platform::WriteAString(s, rec.neighbour_word))
      return false;
  }
  return true;
}

bool TColourCategoryRecsHolder::LoadFromStream(platform::TStream& s) {
  // Cleared before the first read, so after a failure no condition from an earlier pair remains.
  data = {};
  int32_t count = 0;
  if (!platform::ReadInt32(s, count) || count < 0) return false;
  // A count of 1 leaves the second record not in use; a count of 5 reads two and leaves the rest
  // in the stream.
  for (int32_t i = 0; i < std::min(count, kRecordsInAPair); ++i) {
    TConditionImage image;
    if (!s.Read(image.bytes.data(), image.bytes.size())) return false;
    // The record is built apart and stored once its strings are read, so a short read cannot leave
    // half a condition in data.
    TColourCategoryRec rec = RecordOf(image);
    if (!platform::ReadAString(s, rec.s_seek_low) || !platform::ReadAString(s, rec.s_seek_high) ||
        !platform::ReadAString(s, rec.neighbour_word))
      return false;
    data[i] = std::move(rec);
  }
  return true;
}

}  // namespace qm::datamodel
