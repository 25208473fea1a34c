// ComputePlots: the dispersion plot of every key word of keyness 0 or more
// across the key words' source text. The text is read once, each of its
// words looked up among the key words (kw_plot_hits.h), and every hit is
// plotted at the word number a concordance line of it would have; the
// overall row gathers the hits of all key words.
#pragma once

#include "datamodel/base_data_class.h"

namespace qm::keywords {

class TKeyWordList;
class TKWPlotList;
struct TKWPlotHitsAhead;

// The parts of a key-words holder the plots are made from and into.
struct TKWPlotJob {
  TKeyWordList& kws;
  TKWPlotList& plots;
  // Set once a missing source text was reported, so it is reported once.
  bool& FailedToFindAText;
  bool& Using_Stoplist;
  datamodel::TOnGetCentreOfMainForm OnGetCentreOfMainForm;
  // Hits found ahead (kw_plot_ahead.h), taken when they answer for the
  // plot's key words and text; otherwise the text is read again.
  TKWPlotHitsAhead* hits_ahead = nullptr;
};

// True when the plots were made; the key-word settings record the result.
// Every hit is plotted: the concordance tool's sampling, spacing, filter
// and hit limits play no part.
bool ComputePlots(const TKWPlotJob& job);

}  // namespace qm::keywords
