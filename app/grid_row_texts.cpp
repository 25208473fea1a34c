// Plot and time-line row texts; see grid_row_texts.h.
#include "app/grid_row_texts.h"

#include <algorithm>

#include "platform/rt/resources.h"
#include "platform/rt/utf.h"

namespace qm::app {

namespace {

// Builds the one-line texts for plot rows and time-line rows: the words-in-file opening, then the
// items that LimitedItems joins up to the limit. The two public functions differ mainly in the
// item writer they pass, a bare position or a bracketed pair of hits and words. The rows are only
// read.
std::u16string Number(int64_t n) { return platform::Utf8ToUtf16(std::to_string(n)); }

// Ends without a colon, because each caller continues it differently.
std::u16string WordsInFile(int32_t words) {
  return platform::FormatResource("_QMNWordsInFile", {static_cast<double>(words)}) + u". " +
         platform::ResourceText("_QMPlotPositions");
}

// Items 0 .. min(count, limit) - 1 written by write_item and joined by ",",
// then the "etc." part when some were left out.
template <class TWriteItem>
std::u16string LimitedItems(int32_t count, int32_t limit, TWriteItem write_item) {
  std::u16string text;
  // A negative limit counts as 0 and one above count as count. With 5 items and limit 3, three are
  // written and the "etc." part follows; with 0 items nothing is written at all.
  const int32_t shown = std::clamp(limit, 0, count);
  for (int32_t i = 0; i < shown; ++i) text += (i > 0 ? u"," : u"") + write_item(i);
  if (shown < count) text += u" (" + platform::ResourceText("_QMEtc") + u")";
  return text;
}

}  // namespace

std::u16string PlotDataAsString(const datamodel::TGeneralPlotDataList& row, int32_t limit) {
  return WordsInFile(row.range_of_words) + u": " +
         LimitedItems(row.Count(), limit, [&](int32_t i) { return Number(row.GetPlotData(i).position); });
}

std::u16string TimeLineDataAsString(const concordance::TTimeLineDataRec& row, int32_t limit) {
  const auto periods = static_cast<int32_t>(row.per_period.size());
  return WordsInFile(row.words) + u" (" + platform::ResourceText("_QMHits") + u"," +
         platform::ResourceText("_QMWords") + u"):" + LimitedItems(periods, limit, [&](int32_t i) {
           const auto& [hits, words] = row.per_period[static_cast<std::size_t>(i)];
           return u"(" + Number(hits) + u"," + Number(words) + u")";
         });
}

}  // namespace qm::app
