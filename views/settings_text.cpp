// Decoding and line handling of settings-file text.
#include "views/settings_text.h"

#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"

namespace qm::views {

namespace {

std::u16string DecodedUtf16(const std::vector<uint8_t>& bytes, std::size_t start, bool little_endian) {
  std::u16string text;
  // An odd last byte is half a character: it is dropped.
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
    const uint8_t low = little_endian ? bytes[i] : bytes[i + 1];
    const uint8_t high = little_endian ? bytes[i + 1] : bytes[i];
    text.push_back(static_cast<char16_t>(low | (high << 8)));
  }
  return text;
}

bool StartsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> mark) {
  if (bytes.size() < mark.size()) return false;
  std::size_t i = 0;
  for (uint8_t b : mark)
    if (bytes[i++] != b) return false;
  return true;
}

// Text without a mark: UTF-8 when it is well formed, else code page 1252,
// the 8-bit form the tools wrote before they wrote UTF-16.
std::u16string DecodedWithoutMark(const std::vector<uint8_t>& bytes) {
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::u16string utf8 = platform::Utf8ToUtf16(view);
  const bool replaced = utf8.find(u'\uFFFD') != std::u16string::npos;
  const bool replacement_in_source = view.find("\xEF\xBF\xBD") != std::string_view::npos;
  if (!replaced || replacement_in_source) return utf8;
  return platform::ConvertedToWideString(platform::kSystemDefaultCodePage, view);
}

}  // namespace

std::u16string DecodedSettingsText(const std::vector<uint8_t>& bytes) {
  if (StartsWith(bytes, {0xFF, 0xFE})) return DecodedUtf16(bytes, 2, true);
  if (StartsWith(bytes, {0xFE, 0xFF})) return DecodedUtf16(bytes, 2, false);
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
    return platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3));
  }
  // UTF-16LE that lost its mark: an ASCII character followed by a zero byte.
  if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0) return DecodedUtf16(bytes, 0, true);
  return DecodedWithoutMark(bytes);
}

std::vector<std::u16string> SplitSettingsLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  std::u16string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      line.push_back(c);
      continue;
    }
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::u16string JoinedSettingsLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const auto& line : lines) {
    text += line;
    text += u"\r\n";
  }
  return text;
}

}  // namespace qm::views
