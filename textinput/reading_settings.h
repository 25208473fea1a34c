// What the text readers take from the suite's shared settings when a run
// starts: markup switches, the end-of-header texts, the selection criteria
// and select-within contexts, line-start cutting and the cache permission.
// A run takes them once (CurrentReadingSettings) and its readers refer to
// that copy; tests fill one directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/toolhub/records.h"

namespace qm::textinput {

// A selection criterion or select-within context (496 bytes in the settings):
// the text to find (at most 81 UTF-16 units @0), a pattern of character codes
// (@162), a follow-up text (@324), the text's length (int32 @488), a stored
// flag (@492) and whether to test the pattern (@493).
struct TSelectionRecord {
  static constexpr std::size_t kSize = 496;
  static constexpr std::size_t kStringUnits = 81;

  std::u16string text;
  std::u16string pattern;
  std::u16string follow_up;
  int32_t length = 0;
  uint8_t stored_flag = 0;
  bool test_pattern = false;

  static TSelectionRecord FromBytes(std::span<const uint8_t, kSize> bytes);
};

inline constexpr int kSelectionRecords = 28;
using TSelectionRecords = std::array<TSelectionRecord, kSelectionRecords>;

// Bits of the convert-text-file options.
inline constexpr uint8_t kConvertAlways = 0x04;
inline constexpr uint8_t kConvertAfterAsking = 0x08;
inline constexpr uint8_t kConvertUTF8Files = 0x10;

struct TReadingSettings {
  platform::textsett_rec32 text_settings;
  int32_t ignore_tags_span = 1000;
  bool tags_wanted = false;
  bool tags_exclude_wanted = false;
  bool tags_translate_wanted = false;
  bool tag_modified = true;
  bool tags_exclude_modified = true;
  bool tag_translate_modified = true;
  std::u16string end_of_text_header;
  bool text_selecting_at_all = false;
  TSelectionRecords select_at_all;  // criteria 1..28 at 0..27
  bool text_selecting_within = false;
  TSelectionRecords select_within;  // contexts 1..28 at 0..27
  // Pair type of a select-within pair by its start context's number: 2 cuts.
  std::function<int(int)> select_within_type;
  int32_t cut_start_of_text_line = 0;
  uint8_t convert_text_file_options = 0;
  bool may_save_buffer_file = false;
  std::string user_read_write_folder;
  bool logging = false;
  std::string log_filename;
  // Told each time a header is cut.
  std::function<void()> on_end_of_text_header_cut;
};

// The settings as the shared settings library holds them now.
TReadingSettings CurrentReadingSettings();

}  // namespace qm::textinput
