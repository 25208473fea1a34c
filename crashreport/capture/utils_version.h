// Version texts made comparable as plain text, and the comparison built on
// them: "6.1.3" becomes "00006.00001.00003.00000", so ordinal comparison of
// two normalized texts orders the versions.
#pragma once

#include <string>
#include <string_view>

namespace qm::crashreport {

// Parts split at "." are left-padded with "0" to five characters; in the
// last part a blank and what follows form a suffix kept after the padded
// digits; ".00000" is appended until there are four parts.
std::string NormalizeVersionText(std::string_view text);

// True when version is newer than reference; false when either is empty.
bool VersionIsNewer(std::string_view reference, std::string_view version);

}  // namespace qm::crashreport
