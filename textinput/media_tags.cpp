// Resolving media tags to a media file and a time window.
#include "textinput/media_tags.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/user_entry_splitter.h"

namespace qm::textinput {

namespace {

namespace fs = std::filesystem;

// Turns a media tag into a file to play and a time window in it. ProcessedMediaTags reads the
// shared markers and picks one of three resolvers by mode; each returns a TResolved with either
// the file and the text that gives the time, or a message. MediaTimeWindow turns that text into
// milliseconds. Only when a file was found are the file, the text's name and the window handed to
// the settings library. Markers, extensions and table keys are compared in upper case, so their
// case does not matter.
std::vector<std::u16string> Words(std::u16string_view s) {
  std::vector<std::u16string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] <= u' ') ++i;
    std::size_t end = i;
    while (end < s.size() && s[end] > u' ') ++end;
    if (end > i) words.emplace_back(s.substr(i, end - i));
    i = end;
  }
  return words;
}

// Seconds written with "." or "," as the decimal mark, in milliseconds;
// nothing when the word holds no digit.
std::optional<int64_t> Milliseconds(std::u16string_view word) {
  // Characters other than digits and marks are dropped, so a unit or bracket stuck to the number
  // does not matter: "12,5s" becomes "12.5" and gives 12500.
  std::string number;
  for (char16_t c : word) {
    if (c >= u'0' && c <= u'9') number.push_back(static_cast<char>(c));
    else if (c == u'.' || c == u',') number.push_back('.');
  }
  if (std::none_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  try {
    return std::llround(std::stod(number) * 1000.0);
  } catch (const std::exception&) {
    // stod throws when it finds no number at the start, as in "..5"; the word then counts as
    // holding none.
    return std::nullopt;
  }
}

bool IsWholeNumber(std::u16string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

std::u16string WithExtension(const std::string& text_name, std::u16string extension) {
  // The settings may say "mp3" or ".mp3": "/a/talk.txt" gives "/a/talk.mp3" either way. An empty
  // extension gives the bare "/a/talk", which NamedInTag shows in its message.
  if (!extension.empty() && extension.front() != u'.') extension.insert(extension.begin(), u'.');
  return platform::Utf8ToUtf16(fs::path(text_name).replace_extension().string()) + extension;
}

bool Exists(const std::u16string& name) { return platform::DriveAndFileExist(platform::Utf16ToUtf8(name)); }

// The text's own name with the first of the media extensions that exists.
std::optional<std::u16string> SameNamedMediaFile(const std::string& text_name,
                                                 const platform::TMediaMarkersRec& markers) {
  // The order in the settings is the preference: with talk.wav and talk.mp3 both there, the
  // extension listed first wins.
  for (const std::u16string& extension : markers.extensions) {
    if (extension.empty()) continue;
    const std::u16string candidate = WithExtension(text_name, extension);
    if (Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

// found is false here, which is how a caller tells a message from a file name, both being in text.
TStringIntAndBoolean Message(std::string_view id, std::initializer_list<platform::TFormatArg> args, int32_t code = 0) {
  return {platform::FormatResource(id, args), code, false};
}

// rest means something only when result.found is true; a failure leaves it empty.
struct TResolved {
  TStringIntAndBoolean result;
  std::u16string rest;  // what follows the file name: the time window
};

TResolved NamedInTag(std::u16string_view tag, const std::string& text_name, const platform::TMediaMarkersRec& m) {
  if (m.filename_start_marker.empty())
    return {Message("QMMediaStartOfFilenameUndefined", {}, kMediaStartOfFilenameUndefined), {}};
  const std::u16string upper = platform::WideUpperCase(tag);
  const std::size_t marker = upper.find(platform::WideUpperCase(m.filename_start_marker));
  if (marker == std::u16string::npos) return {Message("QMMarkerNotFoundInMarkup", {std::u16string(tag)}), {}};
  // Positions found in the upper-cased copy are applied to the tag itself, so this relies on
  // WideUpperCase keeping the text's length.
  const std::size_t after = marker + m.filename_start_marker.size();
  const std::u16string upper_rest = upper.substr(after);
  const std::u16string rest(tag.substr(after));

  const std::size_t same = upper_rest.find(same_file_const);
  // SAME_FILE counts only as the first thing after the marker; further on it may be part of an
  // ordinary file name, which the search below takes.
  if (same != std::u16string::npos && WithoutOuterBlanks(upper_rest.substr(0, same)).empty()) {
    if (const auto file = SameNamedMediaFile(text_name, m))
      return {{*file, 0, true}, rest.substr(same + same_file_const.size())};
    return {Message("QMCouldnTFindFileS", {WithExtension(text_name, u"")}), {}};
  }
  std::size_t best = std::u16string::npos;
  std::size_t best_length = 0;
  for (const std::u16string& extension : m.extensions) {
    if (extension.empty()) continue;
    const std::u16string wanted = platform::WideUpperCase(extension.front() == u'.' ? extension : u"." + extension);
    const std::size_t at = upper_rest.find(wanted);
    // The name ends with the leftmost extension, so it may hold blanks. In " talk.mp3 12 5" the
    // ".mp3" is at 5 and 4 long: the name is "talk.mp3" and " 12 5" is left for the time. At equal
    // places the extension listed first wins.
    if (at != std::u16string::npos && at < best) {
      best = at;
      best_length = wanted.size();
    }
  }
  if (best == std::u16string::npos) return {Message("QMNoMediaFilenameExtensionFound", {}), {}};
  std::u16string name = WithoutOuterBlanks(rest.substr(0, best + best_length));
  // Only a name that begins with "/" is used as it stands; others, subfolders included, are taken
  // below the media folder.
  if (!name.empty() && name.front() != u'/') name = m.media_folder + u"/" + name;
  if (!Exists(name)) return {Message("QMCouldnTFindFileS", {name}), {}};
  return {{name, 0, true}, rest.substr(best + best_length)};
}

TResolved SameNameAsText(std::u16string_view tag, const std::string& text_name,
                         const platform::TMediaMarkersRec& m) {
  const auto file = SameNamedMediaFile(text_name, m);
  if (!file) return {Message("QMNoMediaFilenameExtensionFound", {}), {}};
  const std::u16string upper = platform::WideUpperCase(tag);
  const std::u16string short_name = platform::WideUpperCase(
      platform::Utf8ToUtf16(fs::path(platform::Utf16ToUtf8(*file)).filename().string()));
  // The file name is cut off with all before it, because its digits would pass for a time:
  // "talk2.mp3" would read as 2.3 seconds.
  std::size_t at = upper.find(short_name);
  if (at != std::u16string::npos) return {{*file, 0, true}, std::u16string(tag.substr(at + short_name.size()))};
  at = upper.find(same_file_const);
  if (at != std::u16string::npos) return {{*file, 0, true}, std::u16string(tag.substr(at + same_file_const.size()))};
  // The tag names no file, so the whole of it is searched for the time.
  return {{*file, 0, true}, std::u16string(tag)};
}

TResolved FromLookupTable(std::u16string_view tag, const platform::TMediaMarkersRec& m) {
  const std::string table = platform::Utf16ToUtf8(m.lookup_table_filename);
  if (table.empty() || !platform::DriveAndFileExist(table))
    return {Message("QMLookupTableNotFound", {}, kMediaLookupTableNotFound), {}};
  std::u16string key = WithoutOuterBlanks(tag);
  // Brackets are taken off the tag but not off the table's keys, so a key has to be written
  // without them.
  if (key.size() >= 2 && key.front() == u'<' && key.back() == u'>') key = WithoutOuterBlanks(key.substr(1, key.size() - 2));
  const std::u16string wanted = platform::WideUpperCase(key);
  std::ifstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    const std::u16string entry = platform::Utf8ToUtf16(line);
    const std::size_t equals = entry.find(u'=');
    if (equals == std::u16string::npos || platform::WideUpperCase(WithoutOuterBlanks(entry.substr(0, equals))) != wanted)
      continue;
    const std::u16string value = WithoutOuterBlanks(entry.substr(equals + 1));
    // The first space ends the file name, so a name in the table cannot hold one: "a.mp3 12 5"
    // gives the file "a.mp3" and the time "12 5".
    const std::size_t space = value.find(u' ');
    std::u16string file = value.substr(0, space);
    // A bare name is looked for beside the table itself, not in the media folder.
    if (file.find(u'/') == std::u16string::npos)
      file = platform::Utf8ToUtf16(fs::path(table).parent_path().string()) + u"/" + file;
    // The first line with the wanted key decides: when its file is missing, later lines are not
    // tried.
    if (!Exists(file)) return {Message("QMCouldnTFindFileS", {file}), {}};
    return {{file, 0, true}, space == std::u16string::npos ? u"" : value.substr(space + 1)};
  }
  return {Message("QMMarkerNotFoundInMarkup", {std::u16string(tag)}), {}};
}

}  // namespace

TMediaWindow MediaTimeWindow(std::u16string_view rest, std::u16string_view start_word,
                             std::u16string_view duration_word, int32_t default_seconds, int32_t margin_seconds,
                             int32_t lines_per_row) {
  TMediaWindow window;
  window.duration = static_cast<int64_t>(default_seconds) * 1000;
  const std::vector<std::u16string> words = Words(rest);
  const auto number_after = [&](std::u16string_view word) -> std::optional<int64_t> {
    if (word.empty()) return std::nullopt;
    const std::u16string upper_word = platform::WideUpperCase(word);
    // Stops one word short of the end, since a marker in last place has no number after it. The
    // first match decides, even when the word after it holds no number.
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
      if (platform::WideUpperCase(words[i]) == upper_word) return Milliseconds(words[i + 1]);
    return std::nullopt;
  };
  const auto start = number_after(start_word.substr(0, 10));
  auto duration = number_after(duration_word.substr(0, 10));
  // The duration word may itself be the duration: "8" gives 8000 when the tag names none. As
  // duration is then set, the branch for numbers without markers is not taken.
  if (!duration && IsWholeNumber(duration_word)) duration = Milliseconds(duration_word);
  if (start || duration) {
    if (start) window.start = *start;
    if (duration) window.duration = *duration;
  } else {
    // Without markers the place decides: " 12 5" gives start 12000 and duration 5000. A word
    // without a digit leaves the value set before.
    if (!words.empty())
      if (const auto first = Milliseconds(words[0])) window.start = *first;
    if (words.size() > 1)
      if (const auto second = Milliseconds(words[1])) window.duration = *second;
  }
  const int64_t margin = static_cast<int64_t>(margin_seconds) * 1000;
  // Start 10000, duration 5000, a margin of 2 seconds and 3 lines make two rounds: start 6000,
  // duration 13000. The start stops at 0, and 1 line or fewer changes nothing.
  for (int32_t line = 1; line < lines_per_row; ++line) {
    window.start = std::max<int64_t>(0, window.start - margin);
    window.duration += 2 * margin;
  }
  return window;
}

TStringIntAndBoolean ProcessedMediaTags(std::u16string_view aTag, const std::string& source_text_filename,
                                        int32_t lines_per_row) {
  platform::TMediaMarkersRec markers;
  platform::GetMediaMarkers(markers);
  if (platform::keeping_log)
    platform::AddToLogFile(u"prompt: " + std::u16string(aTag) + u" file=" + platform::Utf8ToUtf16(source_text_filename));
  TResolved resolved;
  switch (static_cast<TMediaMarkerMode>(markers.mode)) {
    case TMediaMarkerMode::NamedInTag: resolved = NamedInTag(aTag, source_text_filename, markers); break;
    case TMediaMarkerMode::SameNameAsText: resolved = SameNameAsText(aTag, source_text_filename, markers); break;
    case TMediaMarkerMode::LookupTable: resolved = FromLookupTable(aTag, markers); break;
    // A mode number outside the three gets the same message and code as an undefined file name
    // marker.
    default: return Message("QMMediaStartOfFilenameUndefined", {}, kMediaStartOfFilenameUndefined);
  }
  // Returning here means that a tag without a file hands nothing to the settings library.
  if (!resolved.result.found) return resolved.result;
  platform::SetTempURL(resolved.result.text);
  platform::SetTempFilename(platform::Utf8ToUtf16(source_text_filename));
  const TMediaWindow window = MediaTimeWindow(resolved.rest, markers.start_word, markers.duration_word,
                                              markers.default_seconds, markers.margin_seconds, lines_per_row);
  if (platform::keeping_log)
    platform::AddToLogFile(u"time: start=" + platform::IntToDecStr(window.start) +
                           u" duration=" + platform::IntToDecStr(window.duration));
  platform::SetTempDoubleInt64(window.start, window.duration);
  return resolved.result;
}

}  // namespace qm::textinput
