// The concordance lines as a plain-text file.
#include "concordance/conc_runs.h"
#include "concordance/line_display.h"
#include "platform/rt/files.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {

namespace {

constexpr std::size_t kAlignHitsOffset = 1733;

}  // namespace

bool SaveWholeListAsText(T_WholeConcordHolder& holder, const std::string& fname) {
  const platform::TConcSettingsRec32& s = holder.Settings();
  TConcordanceList& lines = holder.ConcordanceList();
  const std::u16string context_marker = platform::GetConc_Context_W_TXT_Marker();
  const std::u16string sw_marker = platform::GetConc_SW_TXT_Marker();
  std::u16string text;
  for (int32_t row = 0; row < lines.Count(); ++row) {
    const TConcordanceEntry* line = lines.Line(row);
    if (line == nullptr) continue;
    TDisplayLine d = BuildDisplayLine(line->LineText(), line->fData, s.DisplayOptions(), s.HideOptions(),
                                      s.GetBool(kAlignHitsOffset), lines.fFattest_hit);
    InsertTextMarkers(d, line->fData, context_marker, sw_marker);
    CentreTextLine(d, s.CharactersForTextOnly());
    text += d.text + u"\r\n";
  }
  return platform::WriteUTF16TextFile(fname, text);
}

}  // namespace qm::concordance
