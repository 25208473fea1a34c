// The in-memory settings file: parsing, look-up and writing.
#include "views/mem_ini_file.h"

#include <algorithm>
#include <charconv>

#include "views/settings_text.h"
#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/rt/user_files.h"
#include "platform/rt/utf.h"
#include "views/text_edits.h"

namespace qm::views {

namespace {

// Loads a settings file into an ordered list of sections, each with an ordered list of lines, and
// answers reads and writes from that list. SetText stores every kept line whole beside the key cut
// from it, so lines that are not rewritten go back out with their own spacing. The typed reads and
// writes pass through ReadString and WriteString, and names are matched by folding ASCII case.
// Changes stay in memory until UpdateFile joins the lines from GetStrings and writes them.
char16_t FoldedAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// The sizes are compared first because std::equal reads as many characters from b as a holds. Only
// A to Z fold, so names that differ in the case of an accented letter stay different.
bool SameName(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldedAscii(x) == FoldedAscii(y); });
}

// Each CR and each LF becomes a space of its own, so a CR LF pair gives two. A break left in would
// split the value into two lines at the next load.
std::u16string OneLine(std::u16string value) {
  std::replace_if(value.begin(), value.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
  return value;
}

// Cuts at the first "=", so "a=b=c" has the key "a".
std::u16string KeyOfLine(const std::u16string& line) {
  const auto equals = line.find(u'=');
  return equals == std::u16string::npos ? std::u16string{} : Trimmed(line.substr(0, equals));
}

// The whole text must be a number: "12" passes, but "12x" fails because parsing stops before the
// end. value may already hold 12 by then, so callers must not use it after a false return.
bool ParsedInteger(const std::u16string& text, int32_t& value) {
  std::string ascii;
  for (char16_t c : Trimmed(text)) {
    // The narrowing to char would turn some other characters into digits, U+0131 into "1" for
    // example, so they are refused first.
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  int base = 10;
  std::string_view digits = ascii;
  if (!digits.empty() && digits.front() == '$') {
    base = 16;
    digits.remove_prefix(1);
    // Hexadecimal is parsed unsigned so that all 32 bits fit: "$FFFFFFFF" becomes -1, where a
    // signed parse would report overflow.
    uint32_t bits = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, base);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return false;
    value = static_cast<int32_t>(bits);
    return true;
  }
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  return !digits.empty() && error == std::errc{} && end == digits.data() + digits.size();
}

}  // namespace

TMyMemIniFile::TMyMemIniFile(std::string file_name) : fFileName(std::move(file_name)) {
  const std::optional<std::string> bytes =
      platform::ReadOptionalUserFile(fFileName, "the forms open as they first did");
  if (bytes) SetText(DecodedSettingsText(std::vector<uint8_t>(bytes->begin(), bytes->end())));
}

void TMyMemIniFile::SetText(const std::u16string& text) {
  fSections.clear();
  // Points into fSections, whose growth can move the sections. It stays valid because the list
  // grows here only inside SectionForWriting, whose result replaces it at once.
  TSection* current = nullptr;
  for (const auto& raw : SplitSettingsLines(text)) {
    const std::u16string line = Trimmed(raw);
    // Blank lines are dropped; GetStrings puts its own between sections.
    if (line.empty()) continue;
    // "[v0]=[x]" is a value, not a section: a section's name ends at the
    // first "]", which closes the line.
    if (line.front() == u'[' && line.find(u']') == line.size() - 1) {
      // A heading met a second time leads back to the first section of that name, so the lines of
      // both are gathered there.
      current = &SectionForWriting(line.substr(1, line.size() - 2));
      continue;
    }
    if (current == nullptr) continue;
    current->lines.push_back({KeyOfLine(raw), raw});
  }
}

const TMyMemIniFile::TSection* TMyMemIniFile::FindSection(const std::u16string& name) const {
  for (const auto& section : fSections)
    if (SameName(section.name, name)) return &section;
  return nullptr;
}

// Adds the section when it is missing, which keeps names unique in fSections. The reference holds
// only until sections are next added or erased.
TMyMemIniFile::TSection& TMyMemIniFile::SectionForWriting(const std::u16string& name) {
  for (auto& section : fSections)
    if (SameName(section.name, name)) return section;
  fSections.push_back({name, {}});
  return fSections.back();
}

// The first match wins when a key stands twice. An empty ident is refused because it would match
// lines that have no "=".
const TMyMemIniFile::TLine* TMyMemIniFile::FindLine(const std::u16string& section, const std::u16string& ident) const {
  const TSection* found = FindSection(section);
  if (found == nullptr || ident.empty()) return nullptr;
  for (const auto& line : found->lines)
    if (SameName(line.key, ident)) return &line;
  return nullptr;
}

std::u16string TMyMemIniFile::ReadString(const std::u16string& section, const std::u16string& ident,
                                         const std::u16string& default_value) const {
  const TLine* line = FindLine(section, ident);
  if (line == nullptr) return default_value;
  // Nothing is trimmed after the "=", so "a= b" gives " b".
  return line->text.substr(line->text.find(u'=') + 1);
}

void TMyMemIniFile::WriteString(const std::u16string& section, const std::u16string& ident,
                                const std::u16string& value) {
  const std::u16string key = Trimmed(OneLine(ident));
  TSection& target = SectionForWriting(section);
  for (auto& line : target.lines) {
    // The key keeps the spelling the file already has.
    if (SameName(line.key, key)) {
      // The line is rebuilt without its old spacing: "Width = 5" written with 7 becomes "Width=7".
      line.text = line.key + u"=" + OneLine(value);
      return;
    }
  }
  target.lines.push_back({key, key + u"=" + OneLine(value)});
}

int32_t TMyMemIniFile::ReadInteger(const std::u16string& section, const std::u16string& ident,
                                   int32_t default_value) const {
  int32_t value = 0;
  // A missing key reads as empty text, which ParsedInteger refuses, so missing and malformed
  // values both end at the default.
  return ParsedInteger(ReadString(section, ident, {}), value) ? value : default_value;
}

void TMyMemIniFile::WriteInteger(const std::u16string& section, const std::u16string& ident, int32_t value) {
  WriteString(section, ident, platform::Utf8ToUtf16(std::to_string(value)));
}

bool TMyMemIniFile::ReadBool(const std::u16string& section, const std::u16string& ident, bool default_value) const {
  int32_t value = 0;
  return ParsedInteger(ReadString(section, ident, {}), value) ? value != 0 : default_value;
}

void TMyMemIniFile::WriteBool(const std::u16string& section, const std::u16string& ident, bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

bool TMyMemIniFile::SectionExists(const std::u16string& section) const { return FindSection(section) != nullptr; }

bool TMyMemIniFile::ValueExists(const std::u16string& section, const std::u16string& ident) const {
  return FindLine(section, ident) != nullptr;
}

void TMyMemIniFile::EraseSection(const std::u16string& section) {
  std::erase_if(fSections, [&](const TSection& s) { return SameName(s.name, section); });
}

void TMyMemIniFile::DeleteKey(const std::u16string& section, const std::u16string& ident) {
  // Removes every line with the key, not just the first; otherwise a duplicate further down would
  // answer the next read.
  for (auto& s : fSections)
    if (SameName(s.name, section)) std::erase_if(s.lines, [&](const TLine& line) { return SameName(line.key, ident); });
}

std::vector<std::u16string> TMyMemIniFile::Sections() const {
  std::vector<std::u16string> names;
  for (const auto& section : fSections) names.push_back(section.name);
  return names;
}

std::vector<std::u16string> TMyMemIniFile::ReadSectionValues(const std::u16string& section) const {
  std::vector<std::u16string> lines;
  if (const TSection* found = FindSection(section))
    for (const auto& line : found->lines) lines.push_back(line.text);
  return lines;
}

std::vector<std::u16string> TMyMemIniFile::GetStrings() const {
  std::vector<std::u16string> lines;
  for (const auto& section : fSections) {
    if (!lines.empty()) lines.emplace_back();
    lines.push_back(u"[" + section.name + u"]");
    for (const auto& line : section.lines) lines.push_back(line.text);
  }
  return lines;
}

bool TMyMemIniFile::SaveLines(const std::vector<std::u16string>& lines) const {
  return platform::WriteUTF16TextFile(fFileName, JoinedSettingsLines(lines));
}

bool TMyMemIniFile::UpdateFile() { return SaveLines(GetStrings()); }

}  // namespace qm::views
