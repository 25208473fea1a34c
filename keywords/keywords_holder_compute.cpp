// The holder's entry to a key-word run (kw_run.cpp does the work).
#include "keywords/keywords_holder.h"

#include <utility>

#include "keywords/kw_plot_ahead.h"
#include "keywords/kw_reference_ahead.h"
#include "keywords/kw_run.h"
#include "platform/rt/helper_threads.h"
#include "platform/rt/log.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords {

bool T_WholeKeywordsHolder::ComputeKWs(const std::vector<std::string>& fnames, const std::string& ref_corpus_name,
                                       const std::string& /*batch_filename*/, platform::TBatchMode ABatchMode,
                                       TKWHandlingAmount Ahandle_amount, platform::list_type AListType,
                                       bool can_warn_about_consistency) {
  if (!fKWList) return false;
  batch_mode = ABatchMode;
  TKWRun run(*this, Ahandle_amount, AListType, can_warn_about_consistency);
  const bool done = run.Run(fnames, ref_corpus_name);
  // A run that ended before its reference or its text was read leaves
  // neither behind.
  fReferenceAhead.reset();
  fTextMade.reset();
  fPlotHitsAhead.reset();
  return done;
}

void T_WholeKeywordsHolder::SetReferenceAhead(std::unique_ptr<TKWReferenceAhead> ahead) {
  fReferenceAhead = std::move(ahead);
}

std::unique_ptr<TKWReferenceAhead> T_WholeKeywordsHolder::TakeReferenceAhead() { return std::move(fReferenceAhead); }

void T_WholeKeywordsHolder::TListBeingFreed::Free() {
  const std::lock_guard<std::mutex> guard(lock);
  list.reset();
}

void T_WholeKeywordsHolder::FreeOnHelper(std::unique_ptr<wordlists::T_WholeWordlistHolder> list) {
  // A list going writes a line to the log, which only the main thread
  // writes: with the log kept, it goes here, in its turn.
  if (platform::keeping_log) {
    list.reset();
    return;
  }
  // Those freed already are forgotten; one being freed is not waited for.
  std::erase_if(fFreeing, [](const std::shared_ptr<TListBeingFreed>& freeing) {
    const std::unique_lock<std::mutex> guard(freeing->lock, std::try_to_lock);
    return guard.owns_lock() && !freeing->list;
  });
  auto freeing = std::make_shared<TListBeingFreed>();
  freeing->list = std::move(list);
  fFreeing.push_back(freeing);
  platform::RunOnHelper([freeing] { freeing->Free(); });
}

void T_WholeKeywordsHolder::SetTextMade(std::string name, std::unique_ptr<wordlists::T_WholeWordlistHolder> text) {
  fTextMadeName = std::move(name);
  fTextMade = std::move(text);
}

std::unique_ptr<wordlists::T_WholeWordlistHolder> T_WholeKeywordsHolder::TakeTextMade(const std::string& name) {
  if (name != fTextMadeName) return nullptr;
  return std::move(fTextMade);
}

void T_WholeKeywordsHolder::SetPlotHitsAhead(std::unique_ptr<TKWPlotHitsAhead> hits) {
  fPlotHitsAhead = std::move(hits);
}

std::unique_ptr<TKWPlotHitsAhead> T_WholeKeywordsHolder::TakePlotHitsAhead() { return std::move(fPlotHitsAhead); }

}  // namespace qm::keywords
