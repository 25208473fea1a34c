// The filters of a desktop file chooser (see file_chooser_filters.h).
#include "platform/gtk/file_chooser_filters.h"

#include <filesystem>

#include "platform/rt/utf.h"

namespace qm::platform::gtk {

namespace {

// Keeps empty parts: "a||b" gives "a", "" and "b", and a text without the separator comes back as
// the single part. Cutting UTF-8 by bytes is sound here because both separators used are ASCII.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

bool Shows(GtkFileFilter* filter, const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  // info only borrows the two strings, so name has to live until the filter has answered. Patterns
  // are matched against the display name, which is why it is filled in beside the path.
  GtkFileFilterInfo info{};
  info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME);
  info.filename = file.c_str();
  info.display_name = name.c_str();
  return gtk_file_filter_filter(filter, &info) != FALSE;
}

}  // namespace

std::vector<GtkFileFilter*> FiltersOf(const std::u16string& filter) {
  std::vector<GtkFileFilter*> filters;
  if (filter.empty()) return filters;
  const std::vector<std::string> parts = Split(Utf16ToUtf8(filter), '|');
  // Parts are taken in pairs, so a last name without patterns is dropped: "A|*.a|B" makes one
  // filter.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    GtkFileFilter* made = gtk_file_filter_new();
    gtk_file_filter_set_name(made, parts[i].c_str());
    for (std::string pattern : Split(parts[i + 1], ';')) {
      // A pattern of nothing but blanks is emptied here; the next erase then starts at npos + 1,
      // which is 0, and the empty rest is skipped.
      pattern.erase(0, pattern.find_first_not_of(' '));
      pattern.erase(pattern.find_last_not_of(' ') + 1);
      if (pattern.empty()) continue;
      // File names here tell case apart; the patterns do not.
      gchar* lower = g_ascii_strdown(pattern.c_str(), -1);
      gchar* upper = g_ascii_strup(pattern.c_str(), -1);
      // "*.Txt" goes in as "*.Txt", "*.txt" and "*.TXT".
      for (const char* variant : {pattern.c_str(), static_cast<const char*>(lower), static_cast<const char*>(upper)})
        gtk_file_filter_add_pattern(made, variant);
      g_free(lower);
      g_free(upper);
    }
    filters.push_back(made);
  }
  return filters;
}

GtkFileFilter* FilterShowingFile(const std::vector<GtkFileFilter*>& filters, int32_t asked,
                                 const std::string& proposed_file) {
  // asked counts from 1, so 2 picks filters[1]; 0 or a number past the end gives nullptr, yet an
  // existing file can still find a filter in the loop below.
  GtkFileFilter* wanted =
      asked >= 1 && asked <= static_cast<int32_t>(filters.size()) ? filters[asked - 1] : nullptr;
  std::error_code error;
  // With the error_code a path that can't be examined counts as not existing instead of throwing.
  if (proposed_file.empty() || !std::filesystem::exists(proposed_file, error)) return wanted;
  if (wanted != nullptr && Shows(wanted, proposed_file)) return wanted;
  for (GtkFileFilter* filter : filters)
    if (Shows(filter, proposed_file)) return filter;
  return wanted;
}

}  // namespace qm::platform::gtk
