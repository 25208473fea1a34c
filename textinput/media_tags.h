// Media tags: a kept tag that points into a recording (a sound or video file
// and a time window in it). ProcessedMediaTags finds the file by the shared
// settings' media markers and hands the file, the text's name and the time
// window to the settings library for playing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::textinput {

// A media file name or a message, an error code, and whether a file was found.
struct TStringIntAndBoolean {
  std::u16string text;
  int32_t code = 0;
  bool found = false;
};

inline constexpr int32_t kMediaStartOfFilenameUndefined = 5120;
inline constexpr int32_t kMediaLookupTableNotFound = 5122;

// The word in a tag that names the text's own media file.
inline constexpr std::u16string_view same_file_const = u"SAME_FILE";

// Marker modes: the file is named in the tag, has the text's own name, or
// is found in a look-up table by the tag.
enum class TMediaMarkerMode : int32_t { NamedInTag = 0, SameNameAsText = 1, LookupTable = 2 };

TStringIntAndBoolean ProcessedMediaTags(std::u16string_view aTag, const std::string& source_text_filename,
                                        int32_t lines_per_row);

// Start and duration of a time window in milliseconds, read from the part of
// a tag that follows the file name; lines_per_row - 1 extra lines widen it
// by the margin on both sides.
struct TMediaWindow {
  int64_t start = 0;
  int64_t duration = 0;
};
TMediaWindow MediaTimeWindow(std::u16string_view rest, std::u16string_view start_word,
                             std::u16string_view duration_word, int32_t default_seconds, int32_t margin_seconds,
                             int32_t lines_per_row);

}  // namespace qm::textinput
