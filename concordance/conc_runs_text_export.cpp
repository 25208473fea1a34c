// The concordance lines as a plain-text file.
#include "concordance/conc_runs.h"
#include "platform/rt/files.h"

namespace qm::concordance {

// Builds the whole text in memory, one CR LF after each line and null rows skipped, then writes it
// with a single call.
bool SaveWholeListAsText(T_WholeConcordHolder& holder, const std::string& fname) {
  TConcordanceList& lines = holder.ConcordanceList();
  std::u16string text;
  for (int32_t row = 0; row < lines.Count(); ++row)
    if (lines.Line(row) != nullptr) text += lines.DisplayLine(row, true).text + u"\r\n";
  return platform::WriteUTF16TextFile(fname, text);
}

}  // namespace qm::concordance
