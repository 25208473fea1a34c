// ComputePlot: the dispersion plot of a concordance holder's lines, made
// into the rows of its plot list. The key-word plots run it on a holder of
// their own, one search word per key word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::datamodel {
class TGeneralPlotDataList;
}

namespace qm::concordance {

class T_WholeConcordHolder;

// True when plot rows were made. With After_Options_Chosen the rows are the
// pairs of the plot list's text sets and search-word sets; otherwise one
// per text and search word. No texts or no lines give False and an empty
// list; no search words raise EConcordanceError.
bool ComputePlot(T_WholeConcordHolder& holder, bool After_Options_Chosen);

// The dispersion of points placed at 1-based word numbers. The divisions
// cover word offsets 0 .. range - 1, so each point counts at its word
// number less one: a hit on a text's last word is counted like any other.
float DispersionOfWordNumbers(const datamodel::TGeneralPlotDataList& points);

// The numbers, each plus offset, ascending, with runs written "first-last"
// and the rest joined by ",": {0,1,2,5} with offset 1 is "1-3,6".
std::u16string HumanAbbreviatedNumberListString(std::vector<int32_t> numbers, int32_t offset);

}  // namespace qm::concordance
