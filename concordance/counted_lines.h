// The walk over a concordance's lines that collocates, patterns and clusters
// share: lines marked deleted or without text are passed over, a stop
// request at level 2 or above ends the walk, and each line's text is given
// upper-cased by the holder's language unless the case is kept.
#pragma once

#include <functional>
#include <string>

#include "concordance/conc_holder.h"

namespace qm::concordance {

using TCountedLineEvent = std::function<void(const TConcordEntryRec& line, const std::u16string& text)>;

void ForEachCountedLine(T_WholeConcordHolder& holder, bool keep_case, const TCountedLineEvent& count);

}  // namespace qm::concordance
