// Kinds words for test texts, as the text layer would classify plain ASCII:
// letters, digits, white space, punctuation and control codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::concordance::testing {

inline uint16_t KindOf(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c > 0x7F) return 0x100 | 0x200 | 0x002;
  if (c >= u'0' && c <= u'9') return 0x004 | 0x200;
  if (c == u' ') return 0x008 | 0x040 | 0x200;
  if (c < 0x20) return 0x020 | 0x008 | 0x200;
  return 0x010 | 0x200;
}

// One kinds word per character, then two zeros, like a chunk's array.
inline std::vector<uint16_t> KindsOf(const std::u16string& text) {
  std::vector<uint16_t> kinds;
  for (char16_t c : text) kinds.push_back(KindOf(c));
  kinds.push_back(0);
  kinds.push_back(0);
  return kinds;
}

template <typename Ch>
std::basic_string<Ch> InWidth(const std::u16string& text) {
  return std::basic_string<Ch>(text.begin(), text.end());
}

}  // namespace qm::concordance::testing
