// The one-line texts that describe a plot row or a time-line row of a grid,
// as the grid shows them in its status bar or hint: the text's size and the
// row's positions or periods, at most limit of them.
#pragma once

#include <cstdint>
#include <string>

#include "concordance/derived_lists.h"
#include "datamodel/plot_data.h"

namespace qm::app {

// "<n> words in the file. Plot positions: p1,p2,..." with " (etc.)" when
// positions remain after limit.
std::u16string PlotDataAsString(const datamodel::TGeneralPlotDataList& row, int32_t limit);

// "<n> words in the file. Plot positions (Hits,Words):(h,w),(h,w)..." with
// " (etc.)" when periods remain after limit.
std::u16string TimeLineDataAsString(const concordance::TTimeLineDataRec& row, int32_t limit);

}  // namespace qm::app
