// The holder's plots and links; see kw_plot_holder.h.
#include "keywords/kw_plot_holder.h"

#include "keywords/keywords_holder.h"
#include "keywords/kw_links.h"
#include "keywords/kw_plot_ahead.h"
#include "keywords/kw_plot_compute.h"

namespace qm::keywords {

// Returns false before touching anything when the holder has no key words. Otherwise the result is
// that of the job, whose references point into the holder, so the holder must outlive the call.
bool ComputePlots(T_WholeKeywordsHolder& holder) {
  if (holder.KWs() == nullptr) return false;
  // The hits are taken out of the holder and freed when this function returns, so they serve one
  // computation only.
  const std::unique_ptr<TKWPlotHitsAhead> ahead = holder.TakePlotHitsAhead();
  const bool computed = ComputePlots(TKWPlotJob{*holder.KWs(), holder.KWPlots(), holder.FailedToFindAText,
                                                holder.Using_Stoplist, holder.OnGetCentreOfMainForm(), ahead.get()});
  // The counts are noted after a failed computation too.
  holder.NoteFoundCounts();
  return computed;
}

bool ComputeAllLinks(T_WholeKeywordsHolder& holder) {
  if (holder.KWs() == nullptr) return false;
  platform::QM_keywords_settings_type32& settings = holder.KWs()->Settings;
  const bool computed = ComputeAllLinks(holder.KWPlots(), holder.KWLinks(), holder.ClusterList(), settings);
  // The spans come from the same settings object the links were just computed with.
  holder.fmin_link_span = settings.MinLinkSpan();
  holder.fmax_link_span = settings.MaxLinkSpan();
  holder.NoteFoundCounts();
  return computed;
}

void InstallKeyWordPlotComputer() {
  KWPlotComputer = [](T_WholeKeywordsHolder& holder) { return ComputePlots(holder); };
}

}  // namespace qm::keywords
