// The window operations and statistics of a moving-window analysis.
#include "wordlists/moving_window.h"

#include <algorithm>
#include <cmath>

#include "platform/maths/association.h"

namespace qm::wordlists {

namespace {

// Mean and population standard deviation; both 0 for no values.
std::pair<float, float> MeanAndSD(const std::vector<float>& values) {
  // Without this return the divisions by the count below would be 0/0.
  if (values.empty()) return {0.0f, 0.0f};
  double sum = 0;
  for (float v : values) sum += v;
  const double mean = sum / static_cast<double>(values.size());
  double squares = 0;
  for (float v : values) squares += (v - mean) * (v - mean);
  // Divides by n, not n - 1: for 0.2 and 0.4 the mean is 0.3 and the deviation 0.1.
  return {static_cast<float>(mean), static_cast<float>(std::sqrt(squares / static_cast<double>(values.size())))};
}

}  // namespace

TMovingWindow::TMovingWindow(int32_t aWindowSize, int32_t aPlannedRuns, TGetAWord aGetAWordFunct)
    : PlotDataHolder(aWindowSize, aPlannedRuns), fGetAWordAsString(std::move(aGetAWordFunct)),
      fWindowSize(aWindowSize) {}

// A run number out of range throws through at(), but back() on a run without windows is undefined,
// so AddANewWindow must come first for the run.
TMovingWindowRec& TMovingWindow::LastWindow(int32_t run) {
  return PlotDataHolder.Windows.at(static_cast<std::size_t>(run)).back();
}

void TMovingWindow::AddANumber(uint32_t num, int32_t run) { ++LastWindow(run).wordnums[num]; }

void TMovingWindow::FilterLowFreqItems(int32_t min_freq, int32_t run) {
  // The minimum itself is kept: with min_freq 5, a type seen 4 times goes and one seen 5 times
  // stays.
  std::erase_if(LastWindow(run).wordnums, [min_freq](const auto& item) { return item.second < min_freq; });
}

// Looks each type up by binary search, so an unsorted grammar_words would let some grammar words
// through.
void TMovingWindow::FilterGrammarItems(int32_t run, const std::vector<uint32_t>& grammar_words) {
  std::erase_if(LastWindow(run).wordnums, [&grammar_words](const auto& item) {
    return std::binary_search(grammar_words.begin(), grammar_words.end(), item.first);
  });
}

// Call it after both filters. The window before was filtered when it was closed, so filtered sets
// are compared on both sides.
void TMovingWindow::ComputeOverlapCoefficientWithPrevious(int32_t run, bool islastwindow) {
  std::vector<TMovingWindowRec>& windows = PlotDataHolder.Windows.at(static_cast<std::size_t>(run));
  // The first window of a run has nothing before it; its shared list stays empty and no value is
  // stored.
  if (windows.size() < 2) return;
  const std::size_t n = windows.size() - 1;
  TMovingWindowRec& current = windows[n];
  const TMovingWindowRec& previous = windows[n - 1];
  current.overlap_wordnumbers.clear();
  // The map is walked in ascending type order, so the shared list is ascending too. Frequencies
  // play no part, just presence in both windows.
  for (const auto& [type, freq] : current.wordnums)
    if (previous.wordnums.contains(type)) current.overlap_wordnumbers.push_back(type);
  std::vector<float>& values = PlotDataHolder.OverlapValues.at(static_cast<std::size_t>(run));
  // With 30 shared types in windows of 50 and 70 types, Dice gives 2 x 30 / (50 + 70) = 0.5.
  auto coefficient = static_cast<float>(platform::Dice_Coefficient(static_cast<int32_t>(current.overlap_wordnumbers.size()),
                                                                    static_cast<int32_t>(current.wordnums.size()),
                                                                    static_cast<int32_t>(previous.wordnums.size())));
  // A short last window with nothing shared repeats the overlap before it.
  if (islastwindow && coefficient == 0.0f && n >= 2) coefficient = values[n - 2];
  // Slot n - 1 holds the overlap of windows n - 1 and n, so the fourth window (n = 3) fills slot
  // 2. The newest window's own slot keeps its 0 until another window follows.
  values[n - 1] = coefficient;
  float& highest = PlotDataHolder.OverlapMax[static_cast<std::size_t>(run)];
  float& lowest = PlotDataHolder.OverlapMin[static_cast<std::size_t>(run)];
  // A repeated value from a short last window was already counted here, so it changes neither
  // extreme; its raw 0 would have pulled the minimum down.
  highest = std::max(highest, coefficient);
  lowest = std::min(lowest, coefficient);
}

// The texts belong to the window being closed. Call this before the next AddANewWindow, or they
// land on the new window.
void TMovingWindow::DeclareWindowEndInfo(int32_t run, int32_t AEnded, const std::u16string& previous_sections,
                                         const std::u16string& previous_starting_words,
                                         const std::u16string& previous_closing_words) {
  TMovingWindowRec& window = LastWindow(run);
  window.window_ended = AEnded;
  window.sections = previous_sections;
  window.first_few_words = previous_starting_words;
  window.last_few_words = previous_closing_words;
}

void TMovingWindow::ComputeMeanAndSD(int32_t run) {
  std::vector<float>& values = PlotDataHolder.OverlapValues.at(static_cast<std::size_t>(run));
  // W windows have W slots but W - 1 overlaps; the last slot is the unused 0 and would lower the
  // mean. Call this once per run, after its last window: a second call would drop a real overlap.
  if (!values.empty()) values.pop_back();
  const auto [mean, sd] = MeanAndSD(values);
  PlotDataHolder.OverlapMean[static_cast<std::size_t>(run)] = mean;
  PlotDataHolder.OverlapSD[static_cast<std::size_t>(run)] = sd;
}

void TMovingWindow::ComputeTTest() {
  // A tenth of the window size, rounded down: 1000 gives 100 tokens, and a size below 10 gives 0,
  // so just an exact hit is near.
  const int32_t near_distance = fWindowSize / 10;
  auto nearASection = [&](int32_t token) {
    return std::any_of(PlotDataHolder.Sections_Info.begin(), PlotDataHolder.Sections_Info.end(),
                       [&](const auto& section) { return std::abs(section.second - token) <= near_distance; });
  };
  std::vector<float> nearValues, farValues;
  for (std::size_t run = 0; run < PlotDataHolder.OverlapValues.size(); ++run) {
    const std::vector<float>& values = PlotDataHolder.OverlapValues[run];
    const std::vector<TMovingWindowRec>& windows = PlotDataHolder.Windows[run];
    for (std::size_t i = 0; i < values.size() && i < windows.size(); ++i) {
      // Value i compares windows i and i + 1, and window i decides its group. For a window of
      // tokens 0 to 999 and a distance of 100, a section starting at 1050 is near, since 1050 -
      // 999 = 51. With no sections, every value counts as far.
      const bool isNear = nearASection(windows[i].Window_started) || nearASection(windows[i].window_ended);
      (isNear ? nearValues : farValues).push_back(values[i]);
    }
  }
  std::tie(PlotDataHolder.mean_section_near_overlaps, PlotDataHolder.sd_section_near_overlaps) = MeanAndSD(nearValues);
  std::tie(PlotDataHolder.mean_section_far_overlaps, PlotDataHolder.sd_section_far_overlaps) = MeanAndSD(farValues);
}

void TMovingWindow::TryToAddSection(const std::u16string& name, int32_t word_number) {
  auto& sections = PlotDataHolder.Sections_Info;
  // A name already present keeps its first token; later calls with it are ignored. Sections stay
  // in the order they were met.
  if (std::none_of(sections.begin(), sections.end(), [&](const auto& s) { return s.first == name; }))
    sections.emplace_back(name, word_number);
}

bool TMovingWindow::IsOverlapWord(int32_t window_num, int32_t run, uint32_t c) const {
  const auto& windows = PlotDataHolder.Windows.at(static_cast<std::size_t>(run));
  // A window number out of range gives false, whereas a bad run number throws in at() above.
  if (window_num < 0 || window_num >= static_cast<int32_t>(windows.size())) return false;
  const auto& shared = windows[static_cast<std::size_t>(window_num)].overlap_wordnumbers;
  return std::find(shared.begin(), shared.end(), c) != shared.end();
}

int32_t TMovingWindow::NumberOfWindows() const { return static_cast<int32_t>(PlotDataHolder.Windows.size()); }

int32_t TMovingWindow::WindowsOfFirstRun() const {
  return PlotDataHolder.Windows.empty() ? 0 : static_cast<int32_t>(PlotDataHolder.Windows.front().size());
}

}  // namespace qm::wordlists
