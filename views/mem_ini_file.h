// TMyMemIniFile: a settings file of sections, keys and values held in
// memory. It is loaded whole when made and written whole by UpdateFile,
// as UTF-16 text with a byte-order mark, through a temporary file renamed
// over the old one, so a failed save leaves the old file as it was.
//
// Section and key names compare without regard to ASCII case. A section
// keeps its lines in the order they were first written; a line without
// "=" stays as it stands. Lines before the first section are not kept.
// A damaged or 8-bit file is read as well as it can be, never refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::views {

class TMyMemIniFile {
public:
  // Loads the file when it exists; otherwise the settings start empty.
  explicit TMyMemIniFile(std::string file_name);
  virtual ~TMyMemIniFile() = default;

  const std::string& FileName() const { return fFileName; }

  std::u16string ReadString(const std::u16string& section, const std::u16string& ident,
                            const std::u16string& default_value) const;
  // Line breaks in the value become spaces: a value is one line of the file.
  void WriteString(const std::u16string& section, const std::u16string& ident, const std::u16string& value);
  // A decimal or "$" hexadecimal whole number; anything else gives the default.
  int32_t ReadInteger(const std::u16string& section, const std::u16string& ident, int32_t default_value) const;
  void WriteInteger(const std::u16string& section, const std::u16string& ident, int32_t value);
  // "0" is false, any other number true; anything else gives the default.
  bool ReadBool(const std::u16string& section, const std::u16string& ident, bool default_value) const;
  void WriteBool(const std::u16string& section, const std::u16string& ident, bool value);

  bool SectionExists(const std::u16string& section) const;
  bool ValueExists(const std::u16string& section, const std::u16string& ident) const;
  void EraseSection(const std::u16string& section);
  void DeleteKey(const std::u16string& section, const std::u16string& ident);
  std::vector<std::u16string> Sections() const;
  // The section's lines as they stand ("key=value"), in order.
  std::vector<std::u16string> ReadSectionValues(const std::u16string& section) const;

  // The whole file as lines: each section's name in brackets and its
  // lines, an empty line between sections.
  std::vector<std::u16string> GetStrings() const;
  // Replaces everything with what the text holds.
  void SetText(const std::u16string& text);

  // Writes the whole file; false (with the old file untouched) when it
  // could not be written.
  virtual bool UpdateFile();

protected:
  // Saves the lines as UTF-16 with a byte-order mark, CR LF after each.
  bool SaveLines(const std::vector<std::u16string>& lines) const;

private:
  struct TLine {
    std::u16string key;  // empty for a line without "="
    std::u16string text;
  };
  struct TSection {
    std::u16string name;
    std::vector<TLine> lines;
  };

  const TSection* FindSection(const std::u16string& name) const;
  TSection& SectionForWriting(const std::u16string& name);
  const TLine* FindLine(const std::u16string& section, const std::u16string& ident) const;

  std::string fFileName;
  std::vector<TSection> fSections;
};

}  // namespace qm::views
