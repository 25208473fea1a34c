// TMovingWindow: a moving-window analysis of an index. Consecutive windows
// of a fixed number of running words are compared, each with the one
// before, by the Dice coefficient of their sets of word types (rare and very
// common types dropped). Several runs start at staggered offsets; overlaps
// near the starts of marked sections are set against those far from them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "wordlists/moving_window_plot_data.h"

namespace qm::wordlists {

class TMovingWindow {
public:
  // Gives the word of a type number.
  using TGetAWord = std::function<std::u16string(uint32_t)>;

  TMovingWindow(int32_t aWindowSize, int32_t aPlannedRuns, TGetAWord aGetAWordFunct);

  TMovingWindowPlotDataHolder PlotDataHolder;
  // The language the report lower-cases words in.
  uint32_t LCID = 1033;

  void AddANewWindow(int32_t start_wordnum, int32_t run_number) { PlotDataHolder.AddAWindow(start_wordnum, run_number); }
  // The operations below work on the run's last window.
  void AddANumber(uint32_t num, int32_t run);
  void FilterLowFreqItems(int32_t min_freq, int32_t run);
  // grammar_words sorted ascending.
  void FilterGrammarItems(int32_t run, const std::vector<uint32_t>& grammar_words);
  void ComputeOverlapCoefficientWithPrevious(int32_t run, bool islastwindow);
  void DeclareWindowEndInfo(int32_t run, int32_t AEnded, const std::u16string& previous_sections,
                            const std::u16string& previous_starting_words, const std::u16string& previous_closing_words);
  void ComputeMeanAndSD(int32_t run);
  void ComputeTTest();
  void TryToAddSection(const std::u16string& name, int32_t word_number);
  bool IsOverlapWord(int32_t window_num, int32_t run, uint32_t c) const;
  // The length of the window array: one entry per run, 0 when nothing was
  // analysed.
  int32_t NumberOfWindows() const;
  // The windows of the first run: 0 when nothing was analysed.
  int32_t WindowsOfFirstRun() const;
  int32_t GetTotalTokens() const { return PlotDataHolder.Total_Tokens; }
  void SetTotalTokens(int32_t n) { PlotDataHolder.Total_Tokens = n; }

  // The report text of window n of run (moving_window_report.cpp).
  std::u16string WindowResultsAsText(int32_t run, int32_t n, int32_t this_count, int32_t previous_count) const;
  std::u16string WindowResultsAsXLText() const { return {}; }
  // Writes the plot data, then the UTF-16 report; false (and no report)
  // when the plot data cannot be written.
  bool SaveToFiles(const TMovingWindowFNamesRec& fnames) const;

private:
  TMovingWindowRec& LastWindow(int32_t run);
  std::u16string ReportText() const;

  TGetAWord fGetAWordAsString;
  int32_t fWindowSize;
};

}  // namespace qm::wordlists
