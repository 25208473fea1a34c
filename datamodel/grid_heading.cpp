// The heading record's on-disk image and its percentage rule.
#include "datamodel/grid_heading.h"

#include "datamodel/byte_image.h"
#include "platform/rt/strings.h"

namespace qm::datamodel {

namespace {

using THeadingImage = TByteImage<kHeadingImageSize>;

// Lays the fields out at fixed offsets in the image. TakeImage reads the same offsets back, so the
// two must change together or stored headings come back with values in the wrong fields. The hint
// and caption have no fixed size and are left to WriteHeading.
THeadingImage ImageOf(const grid_head_type32& h) {
  THeadingImage image;
  image.PutByte(0, h.alignment);
  image.PutByte(1, h.font_style);
  image.PutByte(2, h.editable);
  image.PutFloat(4, h.min_shown);
  image.PutByte(8, h.decimals);
  image.PutInt32(12, h.text_colour);
  image.PutInt32(16, h.back_colour);
  image.PutByte(20, h.case_change);
  image.PutByte(21, h.is_extra);
  image.PutByte(22, h.is_numeric);
  image.PutByte(23, h.visible);
  image.PutInt16(24, h.data_column);
  image.PutInt16(26, h.width);
  image.PutByte(28, h.case_style);
  image.PutByte(29, h.wrap_text);
  image.PutByte(33, h.caption_edited);
  image.PutByte(34, h.is_percentage);
  image.PutByte(35, h.list_version);
  image.PutInt32(36, h.help_context);
  image.PutInt32(40, h.heading_number);
  // The 17 floats fill offsets 44 to 111: the last one, i = 16, goes to 44 + 64 = 108 and ends
  // just before date_basis at 112. More totals would run into the fields that follow.
  for (int i = 0; i < kColumnTotalValues; ++i) image.PutFloat(44 + 4 * i, h.column_totals[i]);
  image.PutByte(112, h.date_basis);
  image.PutByte(113, h.rounded_dates);
  image.PutByte(114, static_cast<uint8_t>(h.sort_mark));
  image.PutByte(115, h.category_colour_set);
  image.PutByte(116, h.collocate_position);
  image.PutByte(120, h.is_set_column);
  image.PutByte(124, h.back_colour_set);
  image.PutByte(125, h.text_colour_set);
  return image;
}

// The inverse of ImageOf. It sets every field except hint and caption, which ReadHeading moves in
// itself.
void TakeImage(const THeadingImage& image, grid_head_type32& h) {
  h.alignment = image.GetByte(0);
  h.font_style = image.GetByte(1);
  // As with the other flags, a byte that is not zero counts as true.
  h.editable = image.GetByte(2) != 0;
  h.min_shown = image.GetFloat(4);
  h.decimals = image.GetByte(8);
  h.text_colour = image.GetInt32(12);
  h.back_colour = image.GetInt32(16);
  h.case_change = image.GetByte(20);
  h.is_extra = image.GetByte(21) != 0;
  h.is_numeric = image.GetByte(22) != 0;
  h.visible = image.GetByte(23) != 0;
  h.data_column = image.GetInt16(24);
  h.width = image.GetInt16(26);
  h.case_style = image.GetByte(28);
  h.wrap_text = image.GetByte(29) != 0;
  h.caption_edited = image.GetByte(33) != 0;
  h.is_percentage = image.GetByte(34) != 0;
  h.list_version = image.GetByte(35);
  h.help_context = image.GetInt32(36);
  h.heading_number = image.GetInt32(40);
  for (int i = 0; i < kColumnTotalValues; ++i) h.column_totals[i] = image.GetFloat(44 + 4 * i);
  h.date_basis = image.GetByte(112);
  h.rounded_dates = image.GetByte(113) != 0;
  h.sort_mark = static_cast<TSortMark>(image.GetByte(114));
  h.category_colour_set = image.GetByte(115) != 0;
  h.collocate_position = image.GetByte(116);
  h.is_set_column = image.GetByte(120) != 0;
  h.back_colour_set = image.GetByte(124) != 0;
  h.text_colour_set = image.GetByte(125) != 0;
}

}  // namespace

// Only switches the flag on. A heading whose flag is already set keeps it, whatever its caption.
void ApplyPercentageRule(grid_head_type32& heading) {
  if (heading.is_numeric && heading.caption == u"%") heading.is_percentage = true;
}

// The chain stops at the first write that fails, so a false result can leave part of a heading in
// the stream.
bool WriteHeading(platform::TStream& s, const grid_head_type32& heading) {
  const THeadingImage image = ImageOf(heading);
  return s.Write(image.bytes.data(), image.bytes.size()) && platform::WriteAString(s, heading.hint) &&
         platform::WriteAString(s, heading.caption);
}

bool ReadHeading(platform::TStream& s, grid_head_type32& heading) {
  THeadingImage image;
  // Both strings go into locals first, because the caption can still fail after the hint has been
  // read.
  std::u16string hint, caption;
  if (!s.Read(image.bytes.data(), image.bytes.size())) return false;
  if (!platform::ReadAString(s, hint) || !platform::ReadAString(s, caption)) return false;
  // All reads have succeeded by now, so heading is replaced as a whole.
  TakeImage(image, heading);
  heading.hint = std::move(hint);
  heading.caption = std::move(caption);
  return true;
}

}  // namespace qm::datamodel
