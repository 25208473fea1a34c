// The settings-file reader and writer.
#include "crashreport/capture/utils_ini.h"

#include <sys/stat.h>

#include "crashreport/capture/utils_files.h"
#include "crashreport/capture/utils_text.h"
#include "platform/rt/files.h"

namespace qm::crashreport {
namespace {

// Keeps a settings file as a plain list of lines and parses those lines again on each lookup, so
// there is no index to keep in step with the text. Reading and writing both go from FindSection to
// FindKey, which searches no further than EndOfSection. Load replaces the lines and WriteString
// changes them in memory only, so a change reaches the disk when Save is called.
constexpr size_t npos = std::string::npos;

// The name of a "[Section]" line; false for other lines.
bool SectionName(const std::string& line, std::string& name) {
  const std::string trimmed = Trim(line);
  if (trimmed.size() < 2 || trimmed.front() != '[') return false;
  const size_t close = trimmed.find(']');
  if (close == npos) return false;
  // Text after the closing bracket is ignored: "[ Mail ] x" has its bracket at index 7, so the six
  // characters from index 1 are trimmed to "Mail".
  name = Trim(std::string_view(trimmed).substr(1, close - 1));
  return true;
}

// The key and value of a "Key=Value" line; false for other lines.
bool KeyAndValue(const std::string& line, std::string& key, std::string& value) {
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
  const size_t equals = trimmed.find('=');
  if (equals == npos) return false;
  key = Trim(std::string_view(trimmed).substr(0, equals));
  // The split is at the first "=", so "a=b=c" gives the key "a" and the value "b=c".
  value = Trim(std::string_view(trimmed).substr(equals + 1));
  return !key.empty();
}

}  // namespace

bool TIniFile::Load(const std::string& path) {
  fLines.clear();
  struct stat info {};
  // The lines are already cleared here, so a missing file gives an empty object that WriteString
  // can fill and Save can turn into a new file.
  if (stat(path.c_str(), &info) != 0) return true;
  return LoadStringsFromFile(fLines, path);
}

bool TIniFile::Save(const std::string& path) const {
  std::string text;
  for (const std::string& line : fLines) text.append(line).append("\n");
  return platform::Write8BitTextFile(path, text);
}

size_t TIniFile::FindSection(std::string_view section) const {
  std::string name;
  // The first heading of that name wins; keys under a later heading of the same name are not
  // reached.
  for (size_t i = 0; i < fLines.size(); ++i)
    if (SectionName(fLines[i], name) && SameTextAscii(name, Trim(section))) return i;
  return npos;
}

size_t TIniFile::EndOfSection(size_t sectionLine) const {
  std::string name;
  // For the last section this ends at fLines.size(), which is still a valid place to insert.
  size_t end = sectionLine + 1;
  while (end < fLines.size() && !SectionName(fLines[end], name)) ++end;
  return end;
}

size_t TIniFile::FindKey(size_t sectionLine, std::string_view key) const {
  std::string name, value;
  const size_t end = EndOfSection(sectionLine);
  for (size_t i = sectionLine + 1; i < end; ++i)
    if (KeyAndValue(fLines[i], name, value) && SameTextAscii(name, Trim(key))) return i;
  return npos;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  const size_t sectionLine = FindSection(section);
  const size_t keyLine = sectionLine == npos ? npos : FindKey(sectionLine, key);
  std::string name, value(defaultValue);
  if (keyLine != npos) KeyAndValue(fLines[keyLine], name, value);
  // The limit counts bytes and also cuts a default that is too long.
  if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
  return value;
}

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) {
  std::string line = Trim(key) + "=" + std::string(value);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  size_t sectionLine = FindSection(section);
  if (sectionLine == npos) {
    fLines.push_back("[" + Trim(section) + "]");
    fLines.push_back(line);
    return;
  }
  const size_t keyLine = FindKey(sectionLine, key);
  // A replaced line is rewritten whole, so blanks around its old "=" are lost. A new key goes
  // directly before the next heading: with "[A]", "x=1", "[B]" it is inserted at index 2.
  if (keyLine != npos) fLines[keyLine] = line;
  else fLines.insert(fLines.begin() + static_cast<std::ptrdiff_t>(EndOfSection(sectionLine)), line);
}

}  // namespace qm::crashreport
