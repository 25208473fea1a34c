// Starting a moving-window analysis for a word-list holder and naming the
// files it is saved to.
#pragma once

#include <cstdint>
#include <string>

#include "wordlists/moving_window_plot_data.h"

namespace qm::wordlists {

class TIndexHandler;
class TQMWordList;

// The index's very common words become the most frequent words of words
// (as many as the moving-window settings ask for); the analysis is computed
// and, when it has more than one window, saved beside saved_name with
// "_moving_window" inserted before the extensions ".txt" and ".plotdata".
// Empty names when there is no index or nothing was saved.
TMovingWindowFNamesRec MakeAndSaveMovingWindow(TIndexHandler* index, const TQMWordList& words,
                                               const std::string& saved_name, int32_t AWindowSize,
                                               int32_t APlannedRuns);

}  // namespace qm::wordlists
