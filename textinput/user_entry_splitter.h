// Cuts the text of a small user-edited file (entity file, tag file) into
// entries: entries are separated by line ends and commas, trimmed, empty ones
// dropped, and an entry that begins with ";" comments out the rest of its
// line. Text that came from a UTF-16 file also splits at VT, U+2028 and U+2029.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm::textinput {

// The text without blanks and control characters (up to U+0020) at either
// end.
std::u16string WithoutOuterBlanks(std::u16string_view s);

// Calls on_entry once per entry, in text order. The text ends at its first NUL.
void SplitUserEntries(std::u16string_view text, bool from_utf16_file,
                      const std::function<void(const std::u16string&)>& on_entry);

// Reads a user file's bytes as text: after a UTF-16 byte-order mark (either
// order) the rest is UTF-16 (an odd last byte ignored), otherwise the bytes
// are 8-bit text in code_page. from_utf16_file tells which it was.
std::u16string UserFileText(const std::string& bytes, int code_page, bool& from_utf16_file);

}  // namespace qm::textinput
