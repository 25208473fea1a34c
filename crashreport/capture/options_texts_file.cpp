// Reading and writing the customized-texts file.
#include "crashreport/capture/options_texts_file.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_ini.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_settings.h"
#include "crashreport/capture/utils_text.h"
#include "platform/rt/utf.h"

namespace qm::crashreport {
namespace {

// Saves the customized texts of an options object to a settings file and loads them back. On
// saving, each text is split into lines, and every line is escaped, quoted and stored under a
// numbered key beside a line count. Loading reads the count, joins that many unquoted lines with
// line breaks and unescapes the result as one text. Both ways record the file's base name in
// TextsCollection once they have succeeded.
bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool HexDigitsAt(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return false;
  for (size_t i = at; i < at + count; ++i)
    if (!IsHexDigit(text[i])) return false;
  return true;
}

// The digits must have passed HexDigitsAt, since stoul throws on text that starts with no digit.
// Four digits at most fit the 16-bit result.
char16_t HexValue(std::string_view digits) {
  return static_cast<char16_t>(std::stoul(std::string(digits), nullptr, 16));
}

// The percent sign is missing here because the caller doubles it before asking.
bool NeedsEscape(char16_t unit) {
  return unit < 32 || unit >= 127 || unit == u'&' || unit == u'-' || unit == u'<' || unit == u'>';
}

// The value of a count key; 0 for anything but a whole decimal number.
long long LineCountOf(std::string_view value) {
  long long count = 0;
  // The whole value must be consumed, so "12x" gives 0. "-3" does parse as -3, and the loader's
  // test for count <= 0 turns it away.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
  return error == std::errc() && end == value.data() + value.size() ? count : 0;
}

std::string Unquoted(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string EscapeCustomizedTextLine(std::string_view line) {
  std::string result;
  // Works on UTF-16 units, so a character above U+FFFF becomes two escapes, one for each
  // surrogate.
  for (char16_t unit : platform::Utf8ToUtf16(line)) {
    if (unit == u'%') {
      result += "%%";
    } else if (NeedsEscape(unit)) {
      // "%U", four digits and the terminating zero take seven bytes, because a unit never exceeds
      // FFFF.
      char code[8];
      std::snprintf(code, sizeof code, "%%U%04X", static_cast<unsigned>(unit));
      result += code;
    } else {
      result += static_cast<char>(unit);
    }
  }
  return result;
}

bool UnescapeCustomizedText(std::string_view escaped, std::string& text) {
  if (escaped.find_first_of("<>") != std::string_view::npos) return false;
  std::u16string decoded;
  size_t plainFrom = 0;
  // Converts the unescaped run since plainFrom in one piece, so a multi-byte UTF-8 character is
  // not cut apart.
  auto flushPlain = [&](size_t end) {
    decoded += platform::Utf8ToUtf16(escaped.substr(plainFrom, end - plainFrom));
  };
  for (size_t i = 0; i < escaped.size();) {
    if (escaped[i] != '%') {
      ++i;
      continue;
    }
    const size_t following = escaped.size() - i - 1;
    const bool doubled = following >= 1 && escaped[i + 1] == '%';
    // A percent sign with fewer than two characters after it cannot start a hexadecimal escape and
    // stays as it is: "50%" remains "50%".
    if (!doubled && following < 2) {
      ++i;
      continue;
    }
    flushPlain(i);
    if (doubled) {
      decoded += u'%';
      i += 2;
    } else if (escaped[i + 1] == 'U' && HexDigitsAt(escaped, i + 2, 4)) {
      // "%U0041" adds "A". Surrogate halves from two escapes meet in decoded and are converted
      // together at the end.
      decoded += HexValue(escaped.substr(i + 2, 4));
      i += 6;
    } else if (HexDigitsAt(escaped, i + 1, 2)) {
      decoded += HexValue(escaped.substr(i + 1, 2));
      i += 3;
    } else {
      return false;
    }
    plainFrom = i;
  }
  flushPlain(escaped.size());
  text = platform::Utf16ToUtf8(decoded);
  return true;
}

bool TCrashModuleOptions::SaveCustomizedTextsToFile(const std::string& fileName) {
  std::string path;
  TIniFile file;
  // The file is loaded before it is changed, so one that cannot be loaded ends the save with
  // nothing written.
  if (!ResolveLibrarySettingsFile(fileName, path) || !file.Load(path)) return false;
  for (int i = 0; i < kMessageTypeCount; ++i) {
    const std::string name(MessageTypeName(static_cast<TMessageType>(i)));
    const std::vector<std::string> lines =
        SplitLines(fValues.CustomizedTexts[static_cast<size_t>(i)]);
    file.WriteString(kCustomizedTextsSection, "Count " + name, std::to_string(lines.size()));
    for (size_t n = 0; n < lines.size(); ++n)
      file.WriteString(kCustomizedTextsSection, name + std::to_string(n),
                       "\"" + EscapeCustomizedTextLine(lines[n]) + "\"");
  }
  if (!file.Save(path)) return false;
  fValues.TextsCollection = ExtractFileBaseName(fileName);
  return true;
}

bool TCrashModuleOptions::LoadCustomizedTextsFromFile(const std::string& fileName) {
  std::string path;
  TIniFile file;
  if (!ResolveLibrarySettingsFile(fileName, path) || !file.Load(path)) return false;
  for (int i = 0; i < kMessageTypeCount; ++i) {
    std::string& text = fValues.CustomizedTexts[static_cast<size_t>(i)];
    const std::string name(MessageTypeName(static_cast<TMessageType>(i)));
    const long long count =
        LineCountOf(file.ReadString(kCustomizedTextsSection, "Count " + name, "0"));
    // A count beyond the file's lines cannot be genuine; it would only
    // repeat the current text.
    if (count <= 0 || static_cast<unsigned long long>(count) > file.LineCount()) continue;
    std::string joined;
    for (long long n = 0; n < count; ++n) {
      if (n > 0) joined += "\r\n";
      // A missing line key falls back to the current text as a whole, not to its matching line.
      joined += Unquoted(file.ReadString(kCustomizedTextsSection, name + std::to_string(n), text));
    }
    std::string unescaped;
    // If the joined lines cannot be unescaped, they are taken literally rather than dropped.
    text = UnescapeCustomizedText(joined, unescaped) ? unescaped : joined;
  }
  fValues.TextsCollection = ExtractFileBaseName(fileName);
  return true;
}

}  // namespace qm::crashreport
