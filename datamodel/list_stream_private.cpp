// An entry's private data in list streams: its extra fonts, the deleted
// byte, the flags record and its annotations, in the current layout and in
// every older one lists were saved in.
#include <algorithm>

#include "datamodel/byte_image.h"
#include "datamodel/list_stream.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/strings.h"

namespace qm::datamodel {

namespace {

// The smallest stream forms of one annotation and one extra font.
constexpr int64_t kMinAnnotationBytes = 12;
// An extra font with an empty typeface takes 4 bytes for the text count, 4 for the size, 4 for the
// colour and 1 for the style, 13 in all.
constexpr int64_t kMinExtraFontBytes = 13;
// The first flags of the layout of version 2.
constexpr std::size_t kVersion2FlagBytes = 8;

using TDetailsImage = TByteImage<TPrivateDetailsRec3::kSize>;

// Fields are placed one by one, so the stream does not depend on how the compiler lays out the
// record. Bytes 0 to 7 hold the version and four single-byte fields, which is all that version 2
// stores. DetailsOf must use the same offsets.
TDetailsImage ImageOf(const TPrivateDetailsRec3& d) {
  TDetailsImage image;
  image.PutInt32(0, d.version);
  image.PutByte(4, d.joined_elsewhere);
  image.PutByte(5, d.matched);
  image.PutByte(6, d.deleted);
  image.PutByte(7, d.marcacao);
  image.PutInt32(8, d.to_v3_category_colour);
  image.PutInt32(12, d.spare_n_annotations);
  for (std::size_t i = 0; i < d.spare.size(); ++i) image.PutByte(16 + i, d.spare[i]);
  return image;
}

// Only the first `valid` bytes of the image came from the stream.
TPrivateDetailsRec3 DetailsOf(const TDetailsImage& image, std::size_t valid) {
  TPrivateDetailsRec3 d;
  d.version = image.GetInt32(0);
  d.joined_elsewhere = image.GetByte(4) != 0;
  d.matched = image.GetByte(5) != 0;
  d.deleted = image.GetByte(6) != 0;
  d.marcacao = image.GetByte(7);
  // After a version 2 read the bytes from 8 on did not come from the stream, so the later fields
  // keep the record's defaults.
  if (valid == TPrivateDetailsRec3::kSize) {
    d.to_v3_category_colour = image.GetInt32(8);
    d.spare_n_annotations = image.GetInt32(12);
    for (std::size_t i = 0; i < d.spare.size(); ++i) d.spare[i] = image.GetByte(16 + i);
  }
  return d;
}

// Weighs the count against the bytes left before a caller relies on it. With 130 bytes left, 10
// fonts of at least 13 bytes can fit, but 11 would need 143.
bool ReadCount(platform::TStream& s, int64_t min_bytes_each, int32_t& n) {
  return platform::ReadInt32(s, n) && platform::CountFits(s, n, min_bytes_each, u"items");
}

// A category of the old layouts: the annotation of the category column.
void AddOldCategory(TPrivateObj& data, const std::u16string& text, TColor colour, int32_t column) {
  // A colour without text still makes an annotation; only when both are missing is there nothing
  // to keep.
  if (text.empty() && colour == 0) return;
  data.annotations.Add({column, colour, text});
}

}  // namespace

bool WriteAnnotations(platform::TStream& s, const TStringColumnAndColourList& annotations) {
  bool ok = platform::WriteInt32(s, annotations.Count());
  // The first failed write ends the loop, so nothing follows a broken item.
  for (int32_t i = 0; ok && i < annotations.Count(); ++i) {
    const TStringColumnAndColourRec& a = annotations.Item(i);
    ok = platform::WriteInt32(s, a.column) && platform::WriteInt32(s, a.background_colour) &&
         platform::WriteAString(s, a.text);
  }
  return ok;
}

bool ReadAnnotations(platform::TStream& s, TStringColumnAndColourList& annotations) {
  int32_t n = 0;
  if (!ReadCount(s, kMinAnnotationBytes, n)) return false;
  // Filled apart and moved over at the end, so a read that fails midway leaves the caller's
  // annotations as they were.
  TStringColumnAndColourList read;
  for (int32_t i = 0; i < n; ++i) {
    TStringColumnAndColourRec a;
    if (!platform::ReadInt32(s, a.column) || !platform::ReadInt32(s, a.background_colour) ||
        !platform::ReadAString(s, a.text))
      return false;
    read.Add(a);
  }
  annotations = std::move(read);
  return true;
}

bool WriteExtraFonts(platform::TStream& s, const TExtraFontList& fonts) {
  bool ok = platform::WriteInt32(s, static_cast<int32_t>(fonts.size()));
  for (const TExtraFontRec& f : fonts) {
    ok = ok && platform::WriteAString(s, f.name) && platform::WriteInt32(s, f.size) &&
         platform::WriteInt32(s, f.colour) && platform::WriteByte(s, f.style);
  }
  return ok;
}

bool ReadExtraFonts(platform::TStream& s, TExtraFontList& fonts) {
  int32_t n = 0;
  if (!ReadCount(s, kMinExtraFontBytes, n)) return false;
  // Sized directly from the stream's count, which is why ReadCount has to accept it first.
  TExtraFontList read(n);
  for (TExtraFontRec& f : read)
    if (!platform::ReadAString(s, f.name) || !platform::ReadInt32(s, f.size) || !platform::ReadInt32(s, f.colour) ||
        !platform::ReadByte(s, f.style))
      return false;
  fonts = std::move(read);
  return true;
}

bool SavePrivateData(platform::TStream& s, TPrivateObj& data, const TStoredListInfo& info) {
  TPrivateDetailsRec3& details = data.MutableDetails();
  // Raises the version in the entry itself, not just in the stream; a higher version is kept.
  details.version = std::max(details.version, TPrivateDetailsRec3::kCurrentVersion);
  if (!WriteExtraFonts(s, data.ExtraFontList)) return false;
  // The reader tests the same can_save_deleted, so both sides must see the same value or the
  // following fields shift by a byte.
  if (info.can_save_deleted && !platform::WriteBool(s, details.deleted)) return false;
  const TDetailsImage image = ImageOf(details);
  return platform::WriteUInt16(s, kPrivateDataMarker) && platform::WriteInt32(s, details.version) &&
         s.Write(image.bytes.data(), image.bytes.size()) && WriteAnnotations(s, data.annotations);
}

// The 16-bit word after the fonts and the optional deleted byte selects the layout, and the
// version then selects the flags and the category form. Fonts and annotations go into data as they
// are read, so after a false return data may be partly filled.
bool ReadPrivateData(platform::TStream& s, TPrivateObj& data, const TStoredListInfo& info, int32_t category_column,
                     bool& marked) {
  marked = false;
  TPrivateDetailsRec3 details;
  if (!ReadExtraFonts(s, data.ExtraFontList)) return false;
  // Held apart because details may be replaced as a whole below. This byte then overrides the
  // deleted flag in the image.
  bool deleted = false;
  if (info.can_save_deleted && !platform::ReadBool(s, deleted)) return false;
  // A value below the marker is itself the category: 65 becomes the text "A", and 0 adds no
  // annotation.
  uint16_t w = 0;
  if (!platform::ReadUInt16(s, w)) return false;
  if (w == kPrivateDataMarker) {
    if (!platform::ReadInt32(s, details.version)) return false;
    if (details.version < 2) {
      if (!platform::ReadBool(s, details.joined_elsewhere)) return false;
    } else {
      // The flags repeat the version they start with.
      const std::size_t size = details.version == 2 ? kVersion2FlagBytes : TPrivateDetailsRec3::kSize;
      TDetailsImage image;
      // Version 2 takes just 8 bytes here; reading the full size would swallow the start of the
      // category text.
      if (!s.Read(image.bytes.data(), size)) return false;
      details = DetailsOf(image, size);
      // Layouts below version 2 have no byte for this, so marked stays false for them.
      marked = details.marcacao != 0;
    }
  }
  details.deleted = deleted;
  if (w >= kPrivateDataMarker && details.version >= TPrivateDetailsRec3::kCurrentVersion) {
    if (!ReadAnnotations(s, data.annotations)) return false;
  } else if (w >= kPrivateDataMarker) {
    // Versions 2 and 3 store a single text here. A version 3 entry with the text "N" and colour
    // 255 gets one annotation with both in category_column; version 2 supplies no colour of its
    // own.
    std::u16string category;
    if (!platform::ReadAString(s, category)) return false;
    AddOldCategory(data, category, details.to_v3_category_colour, category_column);
  } else {
    // The oldest layout held a one-character category in place of the word.
    AddOldCategory(data, w == 0 ? std::u16string() : std::u16string(1, static_cast<char16_t>(w)), 0,
                   category_column);
  }
  // Below version 2 the matched flag stands alone after the category, so it can be read only at
  // this point.
  if (details.version < 2 && !platform::ReadBool(s, details.matched)) return false;
  // Assigned after the last read, so a failure earlier on leaves the entry's previous details in
  // place.
  data.MutableDetails() = details;
  return true;
}

}  // namespace qm::datamodel
