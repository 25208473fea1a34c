// ComputePlots: the dispersion plot of every key word of keyness 0 or more
// across the key words' source text. A concordance of the source text,
// with one literal search word per key word, finds every hit; its plot
// rows become the key-word plot rows, with the overall row gathering the
// hits of all key words.
#pragma once

#include "datamodel/base_data_class.h"

namespace qm::keywords {

class TKeyWordList;
class TKWPlotList;

// The parts of a key-words holder the plots are made from and into.
struct TKWPlotJob {
  TKeyWordList& kws;
  TKWPlotList& plots;
  // Set once a missing source text was reported, so it is reported once.
  bool& FailedToFindAText;
  bool& Using_Stoplist;
  datamodel::TOnGetCentreOfMainForm OnGetCentreOfMainForm;
};

// True when the plots were made; the key-word settings record the result.
// Every hit is plotted, whatever the concordance tool's sampling, spacing,
// filter or hit limits.
bool ComputePlots(const TKWPlotJob& job);

}  // namespace qm::keywords
