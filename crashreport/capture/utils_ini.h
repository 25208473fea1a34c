// A settings file of "[Section]" headings and "Key=Value" lines, read and
// changed as the library's settings routines expect: section and key names
// compare case-insensitively, blanks around names and values are dropped,
// the first of two equal keys wins, lines starting with ";" are comments, and
// a value read is at most 2047 characters. Quotes around a value are kept:
// readers that quote their values strip them themselves. Writing keeps every
// other line as it was and saves the file atomically.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::crashreport {

class TIniFile {
public:
  static constexpr size_t kMaxValueLength = 2047;

  // An empty file when it does not exist; false when it exists but cannot
  // be read.
  bool Load(const std::string& path);
  bool Save(const std::string& path) const;

  size_t LineCount() const { return fLines.size(); }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Replaces the key's value, or adds the key at the end of its section, or
  // adds the section at the end of the file. Line breaks in the value become
  // blanks, so that a value can never add keys or sections of its own.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
  // Line indexes: the section's heading, the key's line inside the section
  // of that heading, the line after the section; npos when absent.
  size_t FindSection(std::string_view section) const;
  size_t FindKey(size_t sectionLine, std::string_view key) const;
  size_t EndOfSection(size_t sectionLine) const;

  std::vector<std::string> fLines;
};

}  // namespace qm::crashreport
