// ASCII character tests that the readers of names, references, number
// formats and settings share: nothing beyond ASCII is a digit or a letter
// here.
#pragma once

namespace qm::gridxls {

inline bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace qm::gridxls
