// Text made safe for an XML 1.0 file in UTF-8: element content with the
// markup characters escaped, and element names built from any caption.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// Content for between tags: & < > " ' escaped, a carriage return kept as a
// character reference (a parser would otherwise turn it into a line feed),
// and characters XML cannot hold at all (other control characters, lone
// surrogates, U+FFFE and U+FFFF) replaced by U+FFFD.
std::string XmlEscaped(std::u16string_view text);

// A valid element name for the caption: "%" is spelt "percent", each other
// character a name may not hold becomes '_', and '_' goes in front when the
// first character may not start a name (an empty caption gives "_").
std::string XmlElementName(std::u16string_view caption);

}  // namespace qm::platform
