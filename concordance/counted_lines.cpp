// Walking the lines that derived lists count.
#include "concordance/counted_lines.h"

#include "platform/rt/globals.h"

namespace qm::concordance {

// Gives callers that count over a concordance one shared way of choosing and preparing its lines.
void ForEachCountedLine(T_WholeConcordHolder& holder, bool keep_case, const TCountedLineEvent& count) {
  TConcordanceList& lines = holder.ConcordanceList();
  for (int32_t i = 0; i < lines.Count() && platform::panic_mode < 2; ++i) {
    platform::MyYieldProcess();
    const TConcordanceEntry* line = lines.Line(i);
    if (line == nullptr || lines.IsDeleted(i) || line->fData.conc_line.IsEmpty()) continue;
    // A copy, so upper-casing it leaves the stored line alone; the record passed to count still
    // has the original case.
    std::u16string text = line->LineText();
    if (!keep_case) holder.Capitalised(text);
    count(line->fData, text);
  }
}

}  // namespace qm::concordance
