// Lines of text as the chosen-texts file and the plain list of texts hold
// them: breaks are CR, LF or CR LF, and blanks and control characters at the
// ends do not count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::textinput {

// text without blanks and control characters (below U+0021) at either end.
std::u16string_view TrimmedOfBlanks(std::u16string_view text);
// The lines of text; a break at the very end opens no further line.
std::vector<std::u16string> LinesOf(std::u16string_view text);

}  // namespace qm::textinput
