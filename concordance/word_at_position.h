// The word a concordance line keeps at one sort position, as the derived
// lists (collocates, patterns, clusters) count it: the characters the
// position's record points at, with trailing characters that are neither
// letters nor digits dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "concordance/concord_entry_rec.h"

namespace qm::concordance {

// text is the line's text (possibly case-folded: it must keep the line's
// length). Empty when the line keeps no word there.
std::u16string WordAtPosition(std::u16string_view text, const TConcordEntryRec& line, int32_t position);

}  // namespace qm::concordance
