// Collocates of a concordance: the words near the search word in its lines,
// counted at every position of the collocation span, with left, right and
// overall totals and the number of texts; then, on request, a strength of
// association of each collocate with its search word measured against the
// frequencies of a reference corpus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "concordance/conc_holder.h"
#include "platform/toolhub/records.h"

namespace qm::concordance {

// Columns of the collocate grid that more than one of its routines names.
inline constexpr int32_t kCollocateRowNumberColumn = 0;
inline constexpr int32_t kCollocateSearchWordColumn = 2;
inline constexpr int32_t kCollocateAssociationColumn = 3;
inline constexpr int32_t kCollocateTotalColumn = 6;

// Rebuilds the holder's collocate list from its lines, sorted by total,
// highest first. True when there are collocates.
bool ComputeCollocates(T_WholeConcordHolder& holder);

// The value of a column of the collocate list: 0 the row number, 3 the
// association, 5..8 texts, total, left and right totals, from the standard
// heading count on the frequency at each span position; use_main False
// gives the lemma values. most_frequent tells whether a position value is
// the row's highest.
float CollocateValue(const TCollocateList& list, int32_t column, int32_t row, bool use_main,
                     bool* most_frequent = nullptr);
// The span position a position column stands for; 102 for other columns.
int32_t ColToSpan(const TCollocateList& list, int32_t column, int32_t row, bool use_main);

// Frequencies of a reference corpus: its running words and a look-up that
// gives a word's frequency (false when the corpus lacks the word).
struct TReferenceFrequencies {
  int64_t total = 0;
  std::function<bool(std::u16string_view word, int32_t& freq)> Find;
};

// Asked for the frequency of a search phrase the reference corpus lacks as
// a word; a result above 0 is taken.
using TGetUserSpecifiedFrequencyEvent = std::function<int32_t(const std::u16string& search_phrase, int32_t& n)>;

// Scores every row whose joint value (column joint_column) is positive by
// the measure in the holder's settings; rows whose node word or collocate
// the reference lacks keep the "none" score. With all_six_measures every
// row also keeps the scores of all six measures. False when nothing could
// be scored.
bool ComputeAssociationScores(T_WholeConcordHolder& holder, const TReferenceFrequencies& reference,
                              bool all_six_measures, int32_t joint_column,
                              const TGetUserSpecifiedFrequencyEvent& AGetUserSpecifiedFrequency);

// reference is null when the reference corpus could not be read; the
// association then stays not computed, so that a failure never reads as
// done.
bool ComputeCollocateAssociation(T_WholeConcordHolder& holder, const TReferenceFrequencies* reference,
                                 int32_t Acolumn_for_joint,
                                 const TGetUserSpecifiedFrequencyEvent& AGetUserSpecifiedFrequency);

// A word of a word list gets collocates of its own in a collocate script
// when no stop was asked for and its length (in UTF-16 units), frequency
// and number of texts lie within the script's ranges, bounds included.
bool WordPassesLimits(const platform::TCollocateScriptSettingsRec& script, std::u16string_view word, int32_t freq,
                      int32_t texts);

}  // namespace qm::concordance
