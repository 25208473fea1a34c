// The plot data of a moving-window analysis and its stream.
#include "wordlists/moving_window_plot_data.h"

#include <algorithm>

#include "platform/rt/strings.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

// The count goes first, as ReadSingles needs it to size the list; an empty list is just a 0.
bool WriteSingles(TStream& s, const std::vector<float>& values) {
  if (!WriteInt32(s, static_cast<int32_t>(values.size()))) return false;
  for (float v : values)
    if (!WriteFloat(s, v)) return false;
  return true;
}

bool ReadSingles(TStream& s, std::vector<float>& values) {
  int32_t n = 0;
  if (!ReadInt32(s, n)) return false;
  values.clear();
  // A zero or negative count is taken as an empty list, not as a failure.
  if (n < 1) return true;
  // Checked before memory is taken, and in 64 bits so that a huge count cannot wrap round: 1000
  // values need 4000 bytes left.
  if (int64_t{n} * 4 > s.Remaining()) return false;
  values.resize(static_cast<std::size_t>(n));
  for (float& v : values)
    if (!ReadFloat(s, v)) return false;
  return true;
}

}  // namespace

TMovingWindowPlotDataHolder::TMovingWindowPlotDataHolder(int32_t aWindow_size, int32_t aPlannedRuns)
    : PlannedRuns(std::max(aPlannedRuns, 0)), window_size(aWindow_size) {
  // A negative number of runs has become 0 by now, so the conversion cannot turn it into a huge
  // size.
  const auto runs = static_cast<std::size_t>(PlannedRuns);
  OverlapSD.assign(runs, 0.0f);
  OverlapMean.assign(runs, 0.0f);
  // Dice values lie between 0 and 1, so -1 and 2 are both replaced by the first overlap. A run
  // with fewer than two windows keeps them.
  OverlapMax.assign(runs, -1.0f);
  OverlapMin.assign(runs, 2.0f);
  Windows.resize(runs);
  OverlapValues.resize(runs);
}

// Windows and values grow together, which lets the overlap code write to slot n - 1 without a size
// check. The run number must be below PlannedRuns; at() throws otherwise.
void TMovingWindowPlotDataHolder::AddAWindow(int32_t start_wordnum, int32_t run_number) {
  TMovingWindowRec window;
  window.Window_started = start_wordnum;
  Windows.at(static_cast<std::size_t>(run_number)).push_back(std::move(window));
  OverlapValues.at(static_cast<std::size_t>(run_number)).push_back(0.0f);
}

bool TMovingWindowPlotDataHolder::SavePlotDataToStream(TStream& Stream) const {
  if (!WriteInt32(Stream, PlannedRuns) || !WriteInt32(Stream, window_size) || !WriteInt32(Stream, Total_Tokens) ||
      !WriteFloat(Stream, mean_section_near_overlaps) || !WriteFloat(Stream, mean_section_far_overlaps) ||
      !WriteFloat(Stream, sd_section_near_overlaps) || !WriteFloat(Stream, sd_section_far_overlaps))
    return false;
  // The order deviation, mean, maximum, minimum is the one ReadPlotDataFromStream relies on; the
  // stream has no labels.
  for (const std::vector<float>* values : {&OverlapSD, &OverlapMean, &OverlapMax, &OverlapMin})
    if (!WriteSingles(Stream, *values)) return false;
  for (int32_t run = 0; run < PlannedRuns; ++run) {
    const std::size_t r = static_cast<std::size_t>(run);
    // The reader expects one list per planned run, so a run without values is still written, as a
    // count of 0.
    if (!WriteSingles(Stream, r < OverlapValues.size() ? OverlapValues[r] : std::vector<float>{})) return false;
  }
  if (!WriteInt32(Stream, static_cast<int32_t>(Sections_Info.size()))) return false;
  for (const auto& [name, token] : Sections_Info)
    if (!WriteAString(Stream, name) || !WriteInt32(Stream, token)) return false;
  return true;
}

bool TMovingWindowPlotDataHolder::ReadPlotDataFromStream(TStream& Stream) {
  // The sections are gone even if the read then fails at once; the other fields stay until the
  // fixed header has been read whole.
  Sections_Info.clear();
  int32_t runs = 0, size = 0, tokens = 0;
  if (!ReadInt32(Stream, runs) || !ReadInt32(Stream, size) || !ReadInt32(Stream, tokens)) return false;
  // Each run needs at least its count.
  if (runs < 0 || int64_t{runs} * 4 > Stream.Remaining()) return false;
  float nearMean = 0, farMean = 0, nearSD = 0, farSD = 0;
  if (!ReadFloat(Stream, nearMean) || !ReadFloat(Stream, farMean) || !ReadFloat(Stream, nearSD) ||
      !ReadFloat(Stream, farSD))
    return false;
  *this = TMovingWindowPlotDataHolder(size, runs);
  // The assignment above replaced the whole holder, sizing its lists for the runs read and
  // emptying the windows. These header values must therefore be set after it. A failure from here
  // on leaves the holder partly filled.
  Total_Tokens = tokens;
  mean_section_near_overlaps = nearMean;
  mean_section_far_overlaps = farMean;
  sd_section_near_overlaps = nearSD;
  sd_section_far_overlaps = farSD;
  for (std::vector<float>* values : {&OverlapSD, &OverlapMean, &OverlapMax, &OverlapMin})
    if (!ReadSingles(Stream, *values)) return false;
  // The new holder already has one list per run, so this loop reads as many lists as the header
  // announced.
  for (std::vector<float>& values : OverlapValues)
    if (!ReadSingles(Stream, values)) return false;
  int32_t sections = 0;
  // A section takes at least 8 bytes, the count of its name and its token, so 100 sections need
  // 800 bytes left.
  if (!ReadInt32(Stream, sections) || sections < 0 || int64_t{sections} * 8 > Stream.Remaining()) return false;
  for (int32_t i = 0; i < sections; ++i) {
    std::u16string name;
    int32_t token = 0;
    if (!ReadAString(Stream, name) || !ReadInt32(Stream, token)) return false;
    Sections_Info.emplace_back(std::move(name), token);
  }
  return true;
}

}  // namespace qm::wordlists
