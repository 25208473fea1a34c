// TMovingWindowPlotDataHolder: what is kept of a moving-window analysis of
// an index (per run its windows and the overlap of each window with the one
// before), and the plot-data stream it is saved in:
//
//   int32 runs, int32 window size, int32 total tokens;
//   float32 near mean, far mean, near SD, far SD;
//   the per-run SD, mean, maximum and minimum, each as int32 n + n float32;
//   per run its overlap values as int32 n + n float32;
//   int32 section count, then per section a counted string and an int32.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::wordlists {

// One window of a run.
struct TMovingWindowRec {
  std::map<uint32_t, int32_t> wordnums;  // type number -> frequency in the window
  int32_t window_ended = 0;               // its last token
  int32_t Window_started = 0;             // its first token
  std::vector<uint32_t> overlap_wordnumbers;  // types shared with the window before
  std::u16string sections;
  std::u16string last_few_words;
  std::u16string first_few_words;
};

struct TMovingWindowFNamesRec {
  std::string TXTFName;
  std::string PlotFName;
};

class TMovingWindowPlotDataHolder {
public:
  TMovingWindowPlotDataHolder(int32_t aWindow_size, int32_t aPlannedRuns);

  std::vector<std::vector<TMovingWindowRec>> Windows;
  float sd_section_near_overlaps = 0;
  float sd_section_far_overlaps = 0;
  float mean_section_near_overlaps = 0;
  float mean_section_far_overlaps = 0;
  int32_t Total_Tokens = 0;
  int32_t PlannedRuns;
  int32_t window_size;
  // Section names with the token index where each was first met.
  std::vector<std::pair<std::u16string, int32_t>> Sections_Info;
  std::vector<std::vector<float>> OverlapValues;
  std::vector<float> OverlapSD, OverlapMean, OverlapMax, OverlapMin;

  // Appends a window to the run and an overlap value 0 to its values.
  void AddAWindow(int32_t start_wordnum, int32_t run_number);

  bool SavePlotDataToStream(platform::TStream& Stream) const;
  // Replaces the plot data (windows are not part of it). Every count is
  // checked against the bytes left; a short or impossible stream gives false.
  bool ReadPlotDataFromStream(platform::TStream& Stream);
};

}  // namespace qm::wordlists
