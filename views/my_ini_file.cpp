// Colours, values of several lines and the head of dialog settings files.
#include "views/my_ini_file.h"

#include <algorithm>

#include "views/ini_colours.h"
#include "platform/rt/utf.h"

namespace qm::views {

namespace {

// Adds colours, lists of lines and a warning head to the memory settings file, all stored as
// ordinary string lines. A list fills a section of its own under numbered keys, and reading it
// back strips the keys and drops a closing "i=" line with a whole number, the test made here.
// UpdateFile puts the head in front of the lines from GetStrings only as it saves, so the head
// never enters the sections in memory.
bool IsChosenItemLine(const std::u16string& line) {
  if (!line.starts_with(u"i=") || line.size() == 2) return false;
  std::size_t first_digit = (line[2] == u'-') ? 3 : 2;
  if (first_digit == line.size()) return false;
  return std::all_of(line.begin() + static_cast<std::ptrdiff_t>(first_digit), line.end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

const std::vector<std::u16string>& SettingsFileHeadLines() {
  static const std::vector<std::u16string> lines{
      u"Automatically generated file. CAREFUL!!!",
      u"A program from Tarnwell Textware created this settings file.",
      u"; Delete it if you want.",
      u"; Modify it at your own risk!",
  };
  return lines;
}

platform::TColor TMyIniFile::ReadColor(const std::u16string& section, const std::u16string& ident,
                                       platform::TColor default_value) const {
  // Works on a copy, which is returned only when the text was understood, so a failed conversion
  // cannot alter the default.
  platform::TColor colour = default_value;
  return ColourFromIniText(ReadString(section, ident, {}), colour) ? colour : default_value;
}

void TMyIniFile::WriteColor(const std::u16string& section, const std::u16string& ident, platform::TColor value) {
  WriteString(section, ident, ColourToIniText(value));
}

std::vector<std::u16string> TMyIniFile::ReadMultiString(const std::u16string& section) const {
  std::vector<std::u16string> lines = ReadSectionValues(section);
  // Only the last line is tested: "i=3" and "i=-1" go, while "i=" and "i=3x" stay. A list entry
  // "i=3" is stored as "[v0]=i=3" and so is not mistaken for it.
  if (!lines.empty() && IsChosenItemLine(lines.back())) lines.pop_back();
  for (auto& line : lines) {
    const auto equals = line.find(u'=');
    if (equals != std::u16string::npos) line.erase(0, equals + 1);
  }
  return lines;
}

void TMyIniFile::WriteMultiString(const std::u16string& section, const std::vector<std::u16string>& lines) {
  WriteMultiStringMax(section, lines, static_cast<int32_t>(lines.size()));
}

void TMyIniFile::WriteMultiStringMax(const std::u16string& section, const std::vector<std::u16string>& lines,
                                     int32_t max_to_write) {
  // Without this, a shorter list would leave the higher numbered lines of the old one behind.
  EraseSection(section);
  // Negative limits are raised to 0 before the cast, which would otherwise make them huge. With
  // five lines, a limit of 3 writes [v0] to [v2] and -1 writes none.
  const auto count = std::min<std::size_t>(lines.size(), static_cast<std::size_t>(std::max(0, max_to_write)));
  for (std::size_t n = 0; n < count; ++n) WriteOneString(section, lines[n], static_cast<int32_t>(n));
}

void TMyIniFile::WriteOneString(const std::u16string& section, const std::u16string& line, int32_t n) {
  WriteString(section, u"[v" + platform::Utf8ToUtf16(std::to_string(n)) + u"]", line);
}

bool TMyIniFile::UpdateFile() {
  std::vector<std::u16string> lines = GetStrings();
  std::vector<std::u16string> head;
  // The comparison is by exact text against every line about to be saved.
  for (const auto& head_line : SettingsFileHeadLines())
    if (std::find(lines.begin(), lines.end(), head_line) == lines.end()) head.push_back(head_line);
  head.emplace_back();
  lines.insert(lines.begin(), head.begin(), head.end());
  return SaveLines(lines);
}

}  // namespace qm::views
