// Lists whose grid shows an overall row besides their entries (the key-word
// plot, the concordance plot, the time line): every reader of their numbers
// (column totals, formulas) takes the entries alone, and an entry's number
// is the one its row shows. The overall row was read as entry 0 and the
// last entry left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "concordance/conc_plot_list.h"
#include "concordance/derived_lists.h"
#include "datamodel/heading_sets.h"
#include "keywords/kw_plot_list.h"
#include "platform/rt/utf.h"

namespace qm::keywords {
namespace {

using datamodel::TQMBaseDataClass;
using datamodel::TGeneralPlotDataList;

// The hits of each entry; the overall row holds their sum.
const std::vector<int32_t> kEntryHits = {5, 9, 2, 7};
constexpr int32_t kDivisions = 2;

int32_t Sum(const std::vector<int32_t>& hits) { return std::accumulate(hits.begin(), hits.end(), 0); }

std::unique_ptr<TQMBaseDataClass> KeyWordPlot(const std::vector<int32_t>& hits) {
  auto list = std::make_unique<TKWPlotList>(nullptr, 0, 1252, 1033);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    TKWPlot_entry_rec rec;
    rec.hits = hits[i];
    rec.keyness = 10.0f * static_cast<float>(i + 1);
    rec.w = datamodel::MakeStoredWord(u"W" + platform::Utf8ToUtf16(std::to_string(i)), true, 1252);
    list->Add(std::make_unique<TKWPlotEntry>(list.get(), std::move(rec), std::make_unique<TGeneralPlotDataList>(100, 8),
                                             true, false));
  }
  list->OverallPlotEntry->data.hits = Sum(hits);
  list->overall_row_wanted = true;
  return list;
}

std::unique_ptr<TQMBaseDataClass> ConcordancePlot(const std::vector<int32_t>& hits) {
  auto list = std::make_unique<concordance::TConcPlotList>(nullptr, 0, 1252, 1033);
  for (const int32_t h : hits) {
    concordance::TVersion21PlotEntryRec rec;
    rec.hits = h;
    rec.words_in_file = 100;
    list->Add(std::make_unique<concordance::TConcordancePlotEntry>(
        list.get(), std::move(rec), std::make_unique<TGeneralPlotDataList>(100, 8), false, false));
  }
  list->OverallPlotEntry->data.hits = Sum(hits);
  list->overall_row_wanted = true;
  return list;
}

std::unique_ptr<TQMBaseDataClass> TimeLine(const std::vector<int32_t>& hits) {
  auto list = std::make_unique<concordance::TTimelineList>(0, 1252, 1033);
  for (const int32_t h : hits) {
    auto row = std::make_unique<concordance::TTimeLineEntry>(list.get(), false);
    row->data.hits = h;
    list->Add(std::move(row));
  }
  list->OverallTimeLine.hits = Sum(hits);
  return list;
}

struct TOverallRowCase {
  const char* name;
  std::function<std::unique_ptr<TQMBaseDataClass>(const std::vector<int32_t>&)> make;
  int32_t hits_column;
  // The list fills its rows' numbers for the grid itself.
  bool shows_numbers;
};

void PrintTo(const TOverallRowCase& c, std::ostream* out) { *out << c.name; }

class OverallRowNumbers : public ::testing::TestWithParam<TOverallRowCase> {
protected:
  void SetUp() override {
    list = GetParam().make(kEntryHits);
    list->SetGridHeadings(datamodel::NewStandardGridHeaderList(list->ListType(), {}, false));
    ASSERT_EQ(list->OverallCount(), 1);
  }

  int32_t Hits() const { return GetParam().hits_column; }

  std::unique_ptr<TQMBaseDataClass> list;
};

TEST_P(OverallRowNumbers, ColumnTotalsAreThoseOfTheEntries) {
  list->ComputeColumnTotals(kDivisions);
  const datamodel::TColumnTotalRec totals = list->GridHeadings().GetColumnTotalRec(Hits());
  const int32_t sum = Sum(kEntryHits);
  EXPECT_FLOAT_EQ(totals[0], static_cast<float>(sum));
  EXPECT_FLOAT_EQ(totals[1], static_cast<float>(*std::max_element(kEntryHits.begin(), kEntryHits.end())));
  EXPECT_FLOAT_EQ(totals[2], static_cast<float>(*std::min_element(kEntryHits.begin(), kEntryHits.end())));
  EXPECT_FLOAT_EQ(totals[3], static_cast<float>(sum) / static_cast<float>(kEntryHits.size()));
  // The first half of the entries in the first division, the rest in the
  // second.
  const float first_half = static_cast<float>(kEntryHits[0] + kEntryHits[1]);
  EXPECT_FLOAT_EQ(totals[datamodel::kColumnTotalFirstDivision], first_half * 100 / static_cast<float>(sum));
}

TEST_P(OverallRowNumbers, EveryReaderTakesAnEntrysOwnNumber) {
  ASSERT_TRUE(list->NewParseStringAdded(u"col(\"Hits\")"));
  for (int32_t entry = 0; entry < list->Count(); ++entry) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const auto hits = static_cast<float>(kEntryHits[static_cast<std::size_t>(entry)]);
    EXPECT_FLOAT_EQ(list->NumericalData(Hits(), entry), hits);
    EXPECT_FLOAT_EQ(list->OnNumericalData(Hits(), entry), hits);
    EXPECT_DOUBLE_EQ(list->GetParsedValue(0, entry, 0), hits);
    if (!GetParam().shows_numbers) continue;
    // What the grid shows on the entry's row.
    int32_t row = list->DataRowOfEntry(entry) + 1;
    EXPECT_FLOAT_EQ(list->DrawgridDataRec(Hits(), row, 0, true).value, hits);
  }
  EXPECT_FLOAT_EQ(list->NumericalData(Hits(), list->Count()), 0.0f) << "past the entries";
}

TEST_P(OverallRowNumbers, TheOverallRowShowsItsOwnNumbers) {
  if (!GetParam().shows_numbers) GTEST_SKIP() << "the list fills no cells of its own";
  int32_t row = 1;  // the overall row, above the entries
  EXPECT_FLOAT_EQ(list->DrawgridDataRec(Hits(), row, 0, true).value, static_cast<float>(Sum(kEntryHits)));
}

INSTANTIATE_TEST_SUITE_P(Lists, OverallRowNumbers,
                         ::testing::Values(TOverallRowCase{"KeyWordPlot", KeyWordPlot, TKWPlotList::kHitsColumn, true},
                                           TOverallRowCase{"ConcordancePlot", ConcordancePlot,
                                                           concordance::TConcPlotList::kHitsColumn, true},
                                           TOverallRowCase{"TimeLine", TimeLine, 3, false}),
                         [](const ::testing::TestParamInfo<TOverallRowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qm::keywords
