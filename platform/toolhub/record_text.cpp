// The lines of the settings text files, apart from any one record.
#include "platform/toolhub/record_text.h"

#include <charconv>

#include "platform/rt/text_lines.h"

namespace qm::platform {

namespace {

// Splits a settings text into numbered name and value pairs, builds the head and field lines of
// such a text, and carries the bytes that no field names as offset and hex pairs. On writing,
// UnnamedBytesText compares the record with a copy made from its named fields; on reading,
// ApplyUnnamedBytes puts those bytes back. A bad line adds a message to the caller's list and is
// skipped. IsUnnamedBytesLine has to hold before ApplyUnnamedBytes is called, since the latter
// cuts the prefix off the name.
constexpr std::string_view kUnnamedPrefix = "bytes.";
// Differing bytes closer than this are written on one line.
constexpr std::size_t kJoinGap = 4;
constexpr std::size_t kBytesPerLine = 32;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string HexOf(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

}  // namespace

std::string LineMessage(const std::string& file_label, int line, const std::string& what) {
  return file_label + " line " + std::to_string(line) + ": " + what;
}

std::vector<TSettingsLine> SplitSettingsLines(std::string_view text, const std::string& file_label,
                                              std::vector<std::string>& messages) {
  std::vector<TSettingsLine> lines;
  ForEachMeaningfulLine(text, [&](int number, std::string_view line) {
    const std::size_t equals = line.find('=');
    // The first "=" ends the name, so a value may hold more of them: "a = b=c" gives the name "a"
    // and the value "b=c". A line without "=" gets an empty name here and is refused below.
    const std::string_view name = equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
    if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) {
      messages.push_back(LineMessage(file_label, number, "not a line of the form \"name = value\"; the line is ignored"));
      return;
    }
    lines.push_back({number, std::string(name), std::string(Trimmed(line.substr(equals + 1)))});
  });
  return lines;
}

std::string SettingsFileHead(const std::string& title) {
  return "# " + title +
         "\n"
         "#\n"
         "# Each setting is one line \"name = value\", after a comment that says\n"
         "# what it means and what its default is. Lines starting with \"#\" are\n"
         "# comments. Change a value with any text editor; delete a line to go\n"
         "# back to the default. A value that cannot be read is reported (with\n"
         "# its line number) and the default is used. Texts stand between double\n"
         "# quotes; write \\\" for a quote and \\\\ for a backslash.\n";
}

std::string SettingsFieldText(const std::string& name, const std::string& meaning, const std::string& default_value,
                              const std::string& value) {
  return "\n# " + meaning + " Default: " + default_value + "\n" + name + " = " + value + "\n";
}

std::string UnnamedBytesText(std::span<const uint8_t> named, std::span<const uint8_t> actual) {
  std::string text;
  std::size_t i = 0;
  while (i < actual.size()) {
    // named is read at the same indexes as actual, so it must be at least as long.
    if (actual[i] == named[i]) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    // Up to three equal bytes between two differing ones are written along with them. With
    // differences at 10 and 14, one line covers 10..14. With 10 and 15, end reaches 14, four past
    // the last difference, and falls back to 11, so 15 starts a line of its own.
    for (std::size_t last_differing = i; end < actual.size() && end - i < kBytesPerLine; ++end) {
      if (actual[end] != named[end]) last_differing = end;
      if (end - last_differing >= kJoinGap) {
        end = last_differing + 1;
        break;
      }
    }
    if (text.empty())
      text = "\n# Bytes of the record that no setting above names, kept as they were:\n"
             "# \"bytes.OFFSET = hexadecimal bytes\".\n";
    text += std::string(kUnnamedPrefix) + std::to_string(i) + " = " + HexOf(actual.subspan(i, end - i)) + "\n";
    i = end;
  }
  return text;
}

bool IsUnnamedBytesLine(const TSettingsLine& line) { return line.name.starts_with(kUnnamedPrefix); }

void ApplyUnnamedBytes(const TSettingsLine& line, std::span<uint8_t> bytes, const std::string& file_label,
                       std::vector<std::string>& messages) {
  const std::string_view offset_text = std::string_view(line.name).substr(kUnnamedPrefix.size());
  std::size_t offset = 0;
  auto [end, ec] = std::from_chars(offset_text.data(), offset_text.data() + offset_text.size(), offset);
  const std::string& hex = line.value;
  bool hex_ok = !hex.empty() && hex.size() % 2 == 0;
  for (char c : hex) hex_ok = hex_ok && HexDigit(c) >= 0;
  // The offset is compared with the size before the subtraction, which would wrap round for a
  // larger offset. In a record of 20 bytes, offset 16 leaves room for 4 bytes, or 8 digits. The
  // number must also reach the end of the name, so "bytes.12x" is refused.
  const bool offset_ok = ec == std::errc() && end == offset_text.data() + offset_text.size() && offset <= bytes.size() &&
                         hex.size() / 2 <= bytes.size() - offset;
  if (!offset_ok || !hex_ok) {
    messages.push_back(LineMessage(file_label, line.number,
                                   "\"" + line.name + " = " + hex + "\" does not fit the " + std::to_string(bytes.size()) +
                                       " bytes of the record; the line is ignored"));
    return;
  }
  for (std::size_t k = 0; k < hex.size() / 2; ++k)
    bytes[offset + k] = static_cast<uint8_t>(HexDigit(hex[2 * k]) * 16 + HexDigit(hex[2 * k + 1]));
}

}  // namespace qm::platform
