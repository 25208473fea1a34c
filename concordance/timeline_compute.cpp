// Dating the lines and counting them per period.
#include "concordance/timeline_compute.h"

#include <algorithm>
#include <set>
#include <utility>

#include "concordance/derived_row_of.h"
#include "concordance/timeline_periods.h"
#include "platform/maths/dispersion.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {

namespace {

// Builds one row per search word and an overall row, each with hits and words for every period
// between the earliest and latest dates counted. ComputeTimeline collects the usable lines, fixes
// the range from their dates, then goes through them again to count. Finish derives rates and
// maxima once counting is over, and dispersion comes last, when the rows are in the list. All
// records share the same start, basis and number of periods, so a period index means the same in
// each.
constexpr int32_t kTimelineProcedureTag = 58;
constexpr int64_t kEarliestYearCounted = -4000;
// More periods than this cannot be shown or kept in memory per row.
constexpr int32_t kMostPeriods = 1 << 22;

// A line that a timeline counts: its text row and search word are known.
struct TDatedLine {
  int32_t text = -1;
  int32_t sw = -1;
  double date = 0;
};

std::vector<TDatedLine> DatedLines(T_WholeConcordHolder& holder) {
  std::vector<TDatedLine> dated;
  TConcordanceList& lines = holder.ConcordanceList();
  const int32_t texts = holder.Filenames().Count();
  const int32_t sws = holder.SWs().Count();
  // A panic_mode of 2 or more ends the loop early, and the lines gathered so far are still
  // returned.
  for (int32_t i = 0; i < lines.Count() && platform::panic_mode < 2; ++i) {
    platform::MyYieldProcess();
    const TConcordanceEntry* line = lines.Line(i);
    if (line == nullptr || lines.IsDeleted(i)) continue;
    // Text numbers in a line count from 1, search-word numbers from 0; lines whose numbers match
    // no row are left out here, so later code can index with them directly.
    const int32_t t = line->fData.filename_num - 1;
    const int32_t s = line->fData.sw_number;
    if (t < 0 || t >= texts || s < 0 || s >= sws) continue;
    dated.push_back({t, s, FilenameEntryData(holder.Filenames(), t).TextualDateAndTime});
  }
  return dated;
}

TTimeLineDataRec EmptyRecord(TTimeLinePlotbase basis, double start, double end, int32_t periods,
                             std::u16string label) {
  TTimeLineDataRec rec;
  rec.basis = static_cast<uint8_t>(basis);
  rec.start = start;
  rec.end = end;
  rec.periods = periods;
  rec.per_period.assign(static_cast<std::size_t>(periods), {0, 0});
  rec.label = std::move(label);
  return rec;
}

void Finish(TTimeLineDataRec& rec) {
  // Hits per thousand words: 5 hits in 2,000 words give 2.5. The value -1 marks a row without
  // words, where no rate exists.
  rec.per_1000 = rec.words > 0 ? static_cast<float>(rec.hits * 1000.0 / rec.words) : -1.0f;
  rec.max_hits = 0;
  rec.max_words = 0;
  for (const auto& [hits, words] : rec.per_period) {
    rec.max_hits = std::max(rec.max_hits, hits);
    rec.max_words = std::max(rec.max_words, words);
  }
}

int32_t WordsOf(T_WholeConcordHolder& holder, int32_t t) { return std::max(0, FilenameWordCount(holder.Filenames(), t)); }

}  // namespace

void ComputeOwnDispersion(TTimeLineDataRec& rec) {
  std::vector<double> hits;
  // Only the hit counts go into the dispersion; the words of each period play no part.
  for (const auto& period : rec.per_period) hits.push_back(period.first);
  rec.dispersion = static_cast<float>(platform::DispersionValue(hits, rec.periods - 1));
}

void TTimelineList::ComputeDispersion() {
  for (int32_t i = 0; i < Count(); ++i)
    if (auto* row = dynamic_cast<TTimeLineEntry*>(GetItem(i))) ComputeOwnDispersion(row->data);
  // The overall record is not among the list's items, so the loop above does not reach it.
  ComputeOwnDispersion(OverallTimeLine);
}

TTimeLineDataRec TimeLineData(const TTimelineList& list, int32_t row) {
  const bool overall_shown = list.OverallCount() > 0;
  if (overall_shown && row == 0) return list.OverallTimeLine;
  // With the overall row shown, row 1 is entry 0. A row that is not found gives a default record.
  const auto* entry = DerivedRowOf<TTimeLineEntry>(list, overall_shown ? row - 1 : row);
  return entry != nullptr ? entry->data : TTimeLineDataRec{};
}

float TimelineValue(const TTimelineList& list, int32_t column, int32_t entry) {
  const auto* row = DerivedRowOf<TTimeLineEntry>(list, entry);
  if (row == nullptr) return 0;
  // Takes an entry index, not a grid row; entry 0 shows as number 1. Columns without a case,
  // column 1 among them, give 1.
  if (column == 0) return static_cast<float>(entry + 1);
  const TTimeLineDataRec& d = row->data;
  switch (column) {
    case 2: return static_cast<float>(d.words);
    case 3: return static_cast<float>(d.hits);
    case 4: return d.per_1000;
    case 5: return d.dispersion;
    default: return 1;
  }
}

bool ComputeTimeline(T_WholeConcordHolder& holder) {
  if (!platform::GetCarryoutProcedureTagBoolean(kTimelineProcedureTag)) return false;
  TTimelineList& list = holder.TimeLineList();
  list.ClearButNotGridHeadings();
  list.OverallTimeLine = {};
  // Set before the returns below, so an empty concordance or one without usable dates is also
  // marked as computed.
  holder.work_done.Timeline_computed = true;
  if (holder.ConcordanceList().Count() == 0) return true;

  // The setting is clamped before the cast so that an out-of-range number cannot become an unknown
  // basis.
  const auto basis = static_cast<TTimeLinePlotbase>(std::clamp(platform::GetTimeLinePlotBase(), 0, 5));
  const std::vector<TDatedLine> dated = DatedLines(holder);
  bool any_dated = false;
  double earliest = 0, latest = 0;
  for (const TDatedLine& line : dated) {
    // One extremely early date would otherwise stretch the range over thousands of years.
    if (YearOfJulian(line.date) < kEarliestYearCounted) continue;
    earliest = any_dated ? std::min(earliest, line.date) : line.date;
    latest = any_dated ? std::max(latest, line.date) : line.date;
    any_dated = true;
  }
  if (!any_dated) return false;
  const double start = StartOfPeriod(earliest, basis);
  const double end = EndOfPeriod(latest, basis);
  const int32_t periods = PeriodsBetween(start, end, basis);
  // Checked before any record is made, because every row allocates a pair of counts for each
  // period.
  if (periods <= 0 || periods > kMostPeriods) return false;

  TTimeLineDataRec overall = EmptyRecord(basis, start, end, periods, platform::ResourceText("_QMOverall"));
  std::vector<TTimeLineDataRec> rows;
  // Rows are made in search-word order, so a line's sw is also its row index.
  for (int32_t s = 0; s < holder.SWs().Count(); ++s)
    rows.push_back(EmptyRecord(basis, start, end, periods, holder.SWs().GetSearchWordRec(s).typed_in_widestr));

  std::set<int32_t> texts_met;
  std::set<std::pair<int32_t, int32_t>> text_and_sw_met;
  for (const TDatedLine& line : dated) {
    const int64_t p = PeriodNumberFor(start, line.date, basis);
    if (p < 0 || p >= periods) continue;
    const auto period = static_cast<std::size_t>(p);
    TTimeLineDataRec& row = rows[static_cast<std::size_t>(line.sw)];
    ++row.hits;
    ++row.per_period[period].first;
    ++overall.hits;
    ++overall.per_period[period].first;
    const int32_t words = WordsOf(holder, line.text);
    // A text's words count once however many hits it has: 3 hits for one word and 2 for another in
    // a 1,000-word text give overall 5 hits and 1,000 words, and each word's row 1,000 words too.
    if (texts_met.insert(line.text).second) {
      overall.words += words;
      overall.per_period[period].second += words;
    }
    if (text_and_sw_met.insert({line.text, line.sw}).second) {
      row.words += words;
      row.per_period[period].second += words;
    }
  }
  // These files add words to the overall record alone. One dated outside the range still counts in
  // its total but in no period.
  for (const TUnusedFileFrecHolder& unused : holder.UnusedFiles.Items()) {
    const int32_t words = std::max(0, unused.words);
    overall.words += words;
    const int64_t p = PeriodNumberFor(start, unused.textual_date, basis);
    if (p >= 0 && p < periods) overall.per_period[static_cast<std::size_t>(p)].second += words;
  }

  for (TTimeLineDataRec& rec : rows) {
    Finish(rec);
    auto entry = std::make_unique<TTimeLineEntry>(&list, true);
    entry->data = std::move(rec);
    list.Add(std::move(entry));
  }
  Finish(overall);
  list.OverallTimeLine = std::move(overall);
  // Must follow both the adding of the rows and the storing of the overall record, as it reads
  // them from the list.
  list.ComputeDispersion();
  return list.Count() > 0;
}

}  // namespace qm::concordance
