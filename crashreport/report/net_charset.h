// DefaultAnsiCharset: the character-set number the report's text, rich-text
// header and dialog fonts declare, from the code set of the user's locale.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

// The character-set number of a code-set name ("UTF-8", "ISO-8859-2",
// "CP1251" ...), compared without case, "-" or "_"; 0 (the western set) for
// unknown names.
int32_t CharsetOfCodeSet(const std::string& CodeSet);

// CharsetOfCodeSet of the code set of the current locale.
int32_t DefaultAnsiCharset();

}  // namespace qm::crashreport
