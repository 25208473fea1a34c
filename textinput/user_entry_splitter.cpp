// Splitting of user-edited entry files.
#include "textinput/user_entry_splitter.h"

#include "platform/text/code_pages.h"

namespace qm::textinput {

namespace {

// Turns the bytes of a user file into entries in two steps. UserFileText decodes them and reports
// whether they were UTF-16; SplitUserEntries takes the text with that flag, because the flag
// widens the set of characters that end a line. Pieces are trimmed before they are tested, so
// blanks before a ";" do not hide a comment.
bool IsLineEnd(char16_t c, bool utf16) {
  if (c == 0 || c == u'\n' || c == u'\f' || c == u'\r') return true;
  return utf16 && (c == u'\v' || c == 0x2028 || c == 0x2029);
}

bool IsSeparator(char16_t c, bool utf16) { return c == u',' || IsLineEnd(c, utf16); }

}  // namespace

std::u16string WithoutOuterBlanks(std::u16string_view s) {
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && s[first] <= u' ') ++first;
  while (last > first && s[last - 1] <= u' ') --last;
  return std::u16string(s.substr(first, last - first));
}

void SplitUserEntries(std::u16string_view text, bool from_utf16_file,
                      const std::function<void(const std::u16string&)>& on_entry) {
  const std::size_t nul = text.find(u'\0');
  if (nul != std::u16string_view::npos) text = text.substr(0, nul);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !IsSeparator(text[end], from_utf16_file)) ++end;
    const std::u16string entry = WithoutOuterBlanks(text.substr(pos, end - pos));
    if (!entry.empty() && entry[0] == u';') {
      // The scan starts again from pos because a comment runs past commas to the line end: in
      // "a,;b,c" followed by a line "d", the piece ";b" takes ",c" with it and the next entry is
      // "d".
      end = pos;
      while (end < text.size() && !IsLineEnd(text[end], from_utf16_file)) ++end;
    } else if (!entry.empty()) {
      on_entry(entry);
    }
    if (end >= text.size()) break;
    pos = end + 1;
    // CR LF counts as one break. The LF left alone would only give an empty piece, which is
    // dropped.
    if (text[end] == u'\r' && pos < text.size() && text[pos] == u'\n') ++pos;
  }
}

std::u16string UserFileText(const std::string& bytes, int code_page, bool& from_utf16_file) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(bytes[i]); };
  from_utf16_file = bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) ||
                                          (byte(0) == 0xFE && byte(1) == 0xFF));
  if (!from_utf16_file) return platform::ConvertedToWideString(code_page, bytes);
  const bool big_endian = byte(0) == 0xFE;
  std::u16string text;
  text.reserve((bytes.size() - 2) / 2);
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const uint16_t first = byte(i);
    const uint16_t second = byte(i + 1);
    // The mark FE FF puts the high byte first: 00 41 gives 0x0041, as 41 00 does after FF FE.
    text.push_back(static_cast<char16_t>(big_endian ? (first << 8 | second) : (second << 8 | first)));
  }
  return text;
}

}  // namespace qm::textinput
