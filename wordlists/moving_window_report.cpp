// Saving a moving-window analysis: the plot data, and the text report with
// a table for spreadsheets, the section comparison and every window's words.
#include <algorithm>

#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/text/case_mapping.h"
#include "wordlists/moving_window.h"
#include "wordlists/report_text.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

constexpr std::size_t kChunkWidth = 120;

// Pieces of at most 120 characters cut after a ",", each piece after the
// first on a new line that begins with a TAB.
std::u16string ChunkedAtCommas(const std::u16string& text) {
  std::u16string result;
  std::size_t start = 0;
  // The rest is cut while it is longer than 120; a text of exactly 120 characters stays whole.
  while (text.size() - start > kChunkWidth) {
    // Looks back from the 120th character of the piece, so a piece including its comma cannot pass
    // the limit.
    std::size_t cut = text.rfind(u',', start + kChunkWidth - 1);
    // A comma at 115 cuts at 116, keeping it at the end of the piece. With no comma inside the
    // piece it is cut hard at 120 characters. Either way cut is beyond start, so the loop ends.
    cut = (cut == std::u16string::npos || cut < start) ? start + kChunkWidth : cut + 1;
    result += text.substr(start, cut - start) + kLineEnd + u"\t";
    start = cut;
  }
  return result + text.substr(start);
}

}  // namespace

std::u16string TMovingWindow::WindowResultsAsText(int32_t run, int32_t n, int32_t this_count,
                                                  int32_t previous_count) const {
  const auto& windows = PlotDataHolder.Windows.at(static_cast<std::size_t>(run));
  const TMovingWindowRec& window = windows.at(static_cast<std::size_t>(n));
  // Runs, windows and tokens count from 0 and are shown from 1: tokens 0 to 999 read as words 1 to
  // 1000.
  std::u16string s = Format(u"run %d, window %d, words %.0n-%.0n",
                            {int64_t{run + 1}, int64_t{n + 1}, double(window.Window_started + 1),
                             double(window.window_ended + 1)});
  s += kLineEnd;
  s += u"\t" + Format(u"(%d matches, this: %d, last: %d)",
                      {static_cast<int64_t>(window.overlap_wordnumbers.size()), int64_t{this_count},
                       int64_t{previous_count}});
  // The first window has no window before it, so no coefficient.
  const auto& values = PlotDataHolder.OverlapValues.at(static_cast<std::size_t>(run));
  // Value n - 1 compares window n with the one before it. The size check covers runs whose stored
  // values are fewer than their windows.
  if (n >= 1 && static_cast<std::size_t>(n - 1) < values.size())
    s += kLineEnd + (u"\t" + Format(u"Dice coefficient of overlap: %1.3f", {double(values[static_cast<std::size_t>(n - 1)])}));
  s += kLineEnd + (u"\t" + window.sections + u"\t..." + window.first_few_words + u"......" + window.last_few_words + u"...");
  return s;
}

std::u16string TMovingWindow::ReportText() const {
  const TMovingWindowPlotDataHolder& data = PlotDataHolder;
  std::vector<std::u16string> lines{u"FOR EXCEL"};
  // The table is as long as the shortest run, so that values[i] exists in each column: runs with
  // 9, 8 and 8 values give 8 rows. One run without values leaves just the heading.
  std::size_t rows = data.OverlapValues.empty() ? 0 : SIZE_MAX;
  for (const auto& values : data.OverlapValues) rows = std::min(rows, values.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const bool anyAboveZero = std::any_of(data.OverlapValues.begin(), data.OverlapValues.end(),
                                          [i](const auto& values) { return values[i] > 0; });
    // Rows in which no run is above 0 are left out, but the numbers still come from i, so the
    // first column may jump from 4 to 6.
    if (!anyAboveZero) continue;
    std::u16string line = IntToDecStr(static_cast<int64_t>(i + 1));
    for (const auto& values : data.OverlapValues) line += u"\t" + Format(u"%1.3f", {double(values[i])});
    lines.push_back(line);
  }
  lines.emplace_back();
  if (!data.Sections_Info.empty()) {
    lines.push_back(u"SECTION\tWord #\tWindow #");
    // The window number is that of a run starting at token 0: token 2500 with windows of 1000
    // gives 2500 / 1000 + 1 = 3. A window size of 0 or less gives 1 instead of a division by zero.
    for (const auto& [name, token] : data.Sections_Info)
      lines.push_back(name + u"\t" + Format(u"%d", {int64_t{token}}) + u"\t" +
                      IntToDecStr(data.window_size > 0 ? token / data.window_size + 1 : 1));
    lines.emplace_back();
    lines.push_back(Format(u"Mean near overlaps %1.3f (sd %1.3f)",
                           {double(data.mean_section_near_overlaps), double(data.sd_section_near_overlaps)}) +
                    kLineEnd +
                    Format(u"Mean far overlaps %1.3f (sd %1.3f)",
                           {double(data.mean_section_far_overlaps), double(data.sd_section_far_overlaps)}));
    lines.emplace_back();
  }
  lines.emplace_back();
  lines.push_back(u"DETAILS");
  const std::u16string overlap = ResourceText("_QMOverlap");
  // Goes by the windows in memory. Plot data read from a stream has none, so its runs would show
  // no window details.
  for (std::size_t run = 0; run < data.Windows.size(); ++run) {
    const int64_t runNumber = static_cast<int64_t>(run) + 1;
    lines.push_back(Format(u"********** Run %d *****************", {runNumber}));
    lines.push_back(FormatResource("_QMMinX", {overlap}) + Format(u": %1.3f", {double(data.OverlapMin[run])}) +
                    kLineEnd + FormatResource("_QMMaxX", {overlap}) + Format(u": %1.3f", {double(data.OverlapMax[run])}) +
                    kLineEnd + FormatResource("_QMMeanX", {overlap}) + Format(u": %1.3f", {double(data.OverlapMean[run])}) +
                    kLineEnd + FormatResource("_QMSDX", {overlap}) + Format(u": %1.3f", {double(data.OverlapSD[run])}));
    const auto& windows = data.Windows[run];
    for (std::size_t n = 0; n < windows.size(); ++n) {
      MyYieldProcess();
      // -1 marks the first window, which has none before it; a 0 means that the window before kept
      // no types. The counts are of types left after filtering, not of running words.
      const int32_t previous = n == 0 ? -1 : static_cast<int32_t>(windows[n - 1].wordnums.size());
      lines.push_back(WindowResultsAsText(static_cast<int32_t>(run), static_cast<int32_t>(n),
                                          static_cast<int32_t>(windows[n].wordnums.size()), previous));
      std::vector<std::pair<uint32_t, int32_t>> byFrequency(windows[n].wordnums.begin(), windows[n].wordnums.end());
      // The pairs come from the map in type order and the sort is stable, so types of equal
      // frequency stay in ascending type number and the report comes out the same each time.
      std::stable_sort(byFrequency.begin(), byFrequency.end(),
                       [](const auto& a, const auto& b) { return a.second > b.second; });
      std::u16string shared, others;
      for (const auto& [type, freq] : byFrequency) {
        // The first window has no shared types, so its words all go to the second list.
        std::u16string& list = IsOverlapWord(static_cast<int32_t>(n), static_cast<int32_t>(run), type) ? shared : others;
        if (!list.empty()) list += u',';
        // Without a word function the entry is just its frequency, such as "(7)".
        list += (fGetAWordAsString ? fGetAWordAsString(type) : std::u16string{}) + u"(" + IntToDecStr(freq) + u")";
      }
      // Lower-cased before it is cut, so the 120-character limit is measured on the text as
      // printed.
      lines.push_back(u"OVERLAPS: " + ChunkedAtCommas(LowerCased(shared, LCID)));
      lines.push_back(u"OTHER: " + ChunkedAtCommas(LowerCased(others, LCID)));
    }
    lines.push_back(Format(u"********** END OF Run %d *****************", {runNumber}));
    lines.emplace_back();
  }
  std::u16string text;
  // Empty entries in lines become the blank lines between the parts. Some entries hold line ends
  // of their own, so entries and printed lines differ in number.
  for (const std::u16string& line : lines) text += line + kLineEnd;
  return text;
}

bool TMovingWindow::SaveToFiles(const TMovingWindowFNamesRec& fnames) const {
  TMemoryStream plot;
  // The plot data is built in memory first, so a failure while building it leaves the plot file
  // untouched. Both steps must succeed before the report is made.
  if (!PlotDataHolder.SavePlotDataToStream(plot) || !plot.SaveToFile(fnames.PlotFName)) return false;
  WriteUTF16TextFile(fnames.TXTFName, ReportText());
  return true;
}

}  // namespace qm::wordlists
