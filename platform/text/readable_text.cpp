// Readable forms of fixed settings texts.
#include "platform/text/readable_text.h"

#include <algorithm>

namespace qm::platform {

// Both functions build a new string from a settings text: one cuts a field at its first NUL, or
// takes all ten units when there is none, and the other escapes control characters.
std::u16string TenWideCharTostring(std::span<const char16_t, 10> field) {
  auto end = std::find(field.begin(), field.end(), u'\0');
  return std::u16string(field.begin(), end);
}

std::u16string EncodedCRLFTABToReadableStr(std::u16string_view text) {
  std::u16string readable;
  readable.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'\r':
        readable += u"\\r";
        break;
      case u'\n':
        readable += u"\\n";
        break;
      case u'\t':
        readable += u"\\t";
        break;
      // Undoubled, a backslash typed before an n would look the same as an escaped line feed.
      case u'\\':
        readable += u"\\\\";
        break;
      default:
        readable += c;
    }
  }
  return readable;
}

}  // namespace qm::platform
