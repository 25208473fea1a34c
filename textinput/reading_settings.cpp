// Decoding of the stored selection records.
#include "textinput/reading_settings.h"

#include "platform/toolhub/toolhub.h"

namespace qm::textinput {

namespace {

// Turns fixed-size selection records into structures and gathers the shared settings into one
// copy. CurrentReadingSettings fills that copy from the platform getters and hands raw record
// bytes to FromBytes, which reads the texts through WideTextAt and the number and flags itself.
// Texts are little-endian 16-bit units, so the bytes 41 00 give u'A'; a text ends at a zero unit
// or after 81 units.
std::u16string WideTextAt(std::span<const uint8_t, TSelectionRecord::kSize> bytes, std::size_t offset) {
  std::u16string text;
  for (std::size_t i = 0; i < TSelectionRecord::kStringUnits; ++i) {
    const char16_t unit = static_cast<char16_t>(bytes[offset + 2 * i] | (bytes[offset + 2 * i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace

TSelectionRecord TSelectionRecord::FromBytes(std::span<const uint8_t, kSize> bytes) {
  TSelectionRecord rec;
  rec.text = WideTextAt(bytes, 0);
  // A text field takes 81 units of 2 bytes, so the second starts at 162 and the third at 324.
  rec.pattern = WideTextAt(bytes, 162);
  rec.follow_up = WideTextAt(bytes, 324);
  // The top byte is shifted as unsigned, and the final cast brings back the sign: FF FF FF FF
  // becomes -1.
  rec.length = static_cast<int32_t>(bytes[488] | (bytes[489] << 8) | (bytes[490] << 16) |
                                    (static_cast<uint32_t>(bytes[491]) << 24));
  rec.stored_flag = bytes[492];
  rec.test_pattern = bytes[493] != 0;
  return rec;
}

TReadingSettings CurrentReadingSettings() {
  TReadingSettings s;
  platform::GetTextSettings(s.text_settings);
  s.ignore_tags_span = platform::GetIgnoreTagsSpan();
  s.tags_wanted = platform::GetTagsWanted();
  s.tags_exclude_wanted = platform::GetTagsExcludeWanted();
  s.tags_translate_wanted = platform::GetTagsTranslateWanted();
  s.tag_modified = platform::GetTagModified();
  s.tags_exclude_modified = platform::GetTagsExcludeModified();
  s.tag_translate_modified = platform::GetTagTranslateModified();
  s.end_of_text_header = platform::GetEndOfTextHeader();
  s.text_selecting_at_all = platform::GetTextSelectingAtAll();
  s.text_selecting_within = platform::GetTextSelectingWithin();
  // The getters count from 1 and the arrays from 0, so record 28 lands at index 27. Both calls
  // fill the same rec, so it must be decoded before the second one.
  for (int i = 1; i <= kSelectionRecords; ++i) {
    platform::TSelectTextFile_RecW rec;
    platform::GetTextSelectAtAllString(i, rec);
    s.select_at_all[static_cast<std::size_t>(i - 1)] = TSelectionRecord::FromBytes(rec.bytes);
    platform::GetTextSelectWithinContext(i, rec);
    s.select_within[static_cast<std::size_t>(i - 1)] = TSelectionRecord::FromBytes(rec.bytes);
  }
  s.cut_start_of_text_line = platform::GetCutStartOfTextLine();
  s.convert_text_file_options = static_cast<uint8_t>(platform::GetConvertTextFileOptions());
  s.may_save_buffer_file = platform::GetMaySaveQMBufferFile();
  s.user_read_write_folder = platform::GetUserReadWriteFolder();
  s.logging = platform::GetLogging();
  s.log_filename = platform::GetLogFilename();
  s.on_end_of_text_header_cut = [] { platform::IncTimesEndOfTextHeaderCut(); };
  return s;
}

}  // namespace qm::textinput
