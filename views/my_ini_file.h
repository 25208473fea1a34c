// TMyIniFile: the settings file that dialogs keep the state of their
// controls in. Beyond the memory settings file it stores colours,
// values of several lines (one numbered key "[v0]", "[v1]"... per line),
// and writes four warning lines and an empty line at the top of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "views/mem_ini_file.h"
#include "platform/ui/graphics.h"

namespace qm::views {

class TMyIniFile : public TMyMemIniFile {
public:
  using TMyMemIniFile::TMyMemIniFile;

  // DefValue when the value is missing or in no colour form.
  platform::TColor ReadColor(const std::u16string& section, const std::u16string& ident,
                             platform::TColor default_value) const;
  void WriteColor(const std::u16string& section, const std::u16string& ident, platform::TColor value);

  // Every line of the section, each as what follows its first "=" (a line
  // without "=" whole); a last line "i=<whole number>" is left out, as it
  // holds the chosen item of a list stored beside its lines.
  std::vector<std::u16string> ReadMultiString(const std::u16string& section) const;
  // Erases the section, then writes line n under the key "[vn]".
  void WriteMultiString(const std::u16string& section, const std::vector<std::u16string>& lines);
  // The same for the first max_to_write lines only.
  void WriteMultiStringMax(const std::u16string& section, const std::vector<std::u16string>& lines,
                           int32_t max_to_write);
  void WriteOneString(const std::u16string& section, const std::u16string& line, int32_t n);

  // The warning lines not already in the text, then an empty line, then
  // the sections.
  bool UpdateFile() override;
};

// The lines written at the top of every such file, in order.
const std::vector<std::u16string>& SettingsFileHeadLines();

}  // namespace qm::views
