// Settings strings are UTF-16; a chunk's text is UTF-16 or 8-bit. These put
// a settings string into the width of the text it is sought in (8-bit through
// the text's code page; control codes such as wildcard codes pass unchanged).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/code_pages.h"

namespace qm::textinput {

inline void ToTextWidth(std::u16string_view s, uint32_t, std::u16string& out) { out.assign(s); }
inline void ToTextWidth(std::u16string_view s, uint32_t code_page, std::string& out) {
  out = platform::ConvertedToAnsiString(code_page, s);
}

template <typename Ch>
std::basic_string<Ch> InTextWidth(std::u16string_view s, uint32_t code_page) {
  std::basic_string<Ch> out;
  ToTextWidth(s, code_page, out);
  return out;
}

}  // namespace qm::textinput
