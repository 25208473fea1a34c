// The collocate script: for every word of a word list that the script's
// limits let through, a concordance of that word over the texts the word
// list was made from, its collocates scored by all six measures against the
// word list itself, and one tab-separated text file of them per word.
#pragma once

#include <cstdint>
#include <string>

#include "concordance/collocate_compute.h"
#include "concordance/conc_holder.h"
#include "datamodel/stats_list.h"
#include "wordlists/wordlist.h"

namespace qm::concordance {

// The frequencies of a word list as a reference corpus: its running words
// counted as comparisons count them, and each word's frequency with the
// forms joined under it when full_lemma_processing (found whatever its
// case). words is sorted alphabetically first; both must outlive the
// result.
TReferenceFrequencies ReferenceFrequenciesOf(wordlists::TQMWordList& words, datamodel::TQMStatsList& stats,
                                             bool full_lemma_processing);

// Writes SaveFolder/<word>.txt (UTF-16) for each word of aWordList, in its
// order, that passes the script's limits, whose concordance over the texts
// of aStatsList succeeds, whose number of collocates lies within the
// script's range and whose written rows hold a collocate other than the
// word itself. The first line names the holder's measure; then the
// headings and the collocates (strongest first) whose totals and six
// scores pass the script's ranges and the relationship thresholds, each
// with its cells and six scores. holder gives the tag handler, the lemma
// and stop lists and the settings, and hears of each file written through
// its progress procedure. The number of files written; 0 when the folder
// cannot be made.
int32_t ComputeAndSaveCollocatesForWholeWordList(T_WholeConcordHolder& holder, const std::string& SaveFolder,
                                                 wordlists::TQMWordList& aWordList,
                                                 datamodel::TQMStatsList& aStatsList);

}  // namespace qm::concordance
