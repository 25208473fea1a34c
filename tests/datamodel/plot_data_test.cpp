// Plot points of one text: divisions, order, dispersion and the stream.
#include <gtest/gtest.h>

#include <climits>

#include "datamodel/errors.h"
#include "datamodel/plot_data.h"
#include "platform/maths/dispersion.h"
#include "platform/rt/strings.h"

namespace qm::datamodel {
namespace {

using namespace qm::platform;

// The context is derived from the position, so that a context attached to the wrong point is
// noticed: 7 gives "ctx h" and 12 gives "ctx m". The default 1000 words in 4 divisions make
// divisions of 250 words.
TGeneralPlotDataList ListOf(std::initializer_list<int32_t> positions, int32_t words = 1000, int32_t divisions = 4) {
  TGeneralPlotDataList list(words, divisions);
  for (int32_t p : positions) list.Add({p, u"ctx " + std::u16string(1, static_cast<char16_t>(u'a' + p % 26))});
  return list;
}

// The constructor raises anything below two to two and keeps larger values.
TEST(PlotDataTest, AtLeastTwoDivisions) {
  EXPECT_EQ(TGeneralPlotDataList(1000, 0).plot_divisions, 2);
  EXPECT_EQ(TGeneralPlotDataList(1000, 1).plot_divisions, 2);
  EXPECT_EQ(TGeneralPlotDataList(1000, 7).plot_divisions, 7);
}

TEST(PlotDataTest, FirstAndLastAreInListOrderAndOutsidePointsAreEmpty) {
  TGeneralPlotDataList list = ListOf({500, 3, 900});
  // First and last go by the order of adding, so 500 is first although 3 is lower. Only after
  // SortByPosition does the first plot hold the lowest position. An empty list answers 0.
  EXPECT_EQ(list.FirstPlot(), 500);
  EXPECT_EQ(list.LastPlot(), 900);
  EXPECT_EQ(list.GetPlotData(3), TV2GeneralPlotDataRec{});
  EXPECT_EQ(list.GetPlotData(-1), TV2GeneralPlotDataRec{});
  list.SortByPosition();
  EXPECT_EQ(list.FirstPlot(), 3);
  EXPECT_EQ(TGeneralPlotDataList(10, 2).FirstPlot(), 0);
}

TEST(PlotDataTest, SortComparesPositionsAsUnsigned) {
  // Taken as unsigned, -1 is 4294967295 and so sorts after 5.
  TGeneralPlotDataList list = ListOf({-1, 5, 0});
  list.SortByPosition();
  EXPECT_EQ(list.GetPlotData(0).position, 0);
  EXPECT_EQ(list.GetPlotData(1).position, 5);
  EXPECT_EQ(list.GetPlotData(2).position, -1);
}

TEST(PlotDataTest, PointsFallIntoDivisionsByTheirEdges) {
  // Edges 250, 500, 750, 1000: 0 and 249 in the first, 250 in the second,
  // 999 in the fourth, 1000 nowhere.
  const TGeneralPlotDataList list = ListOf({0, 249, 250, 999, 1000});
  const double counts[] = {2, 1, 0, 1};
  // The expected value comes from the platform's own function fed with counts made by hand, so
  // this checks the sorting of points into divisions and not the formula.
  EXPECT_FLOAT_EQ(list.ComputedDispersion(), static_cast<float>(DispersionValue(counts, 3)));
  EXPECT_FLOAT_EQ(ListOf({1000, 1200}).ComputedDispersion(), 0.0f) << "no hit inside the text";
}

TEST(PlotDataTest, NoDivisionsRaise) {
  TGeneralPlotDataList list = ListOf({1});
  // The constructor never leaves fewer than two divisions, so zero can only be reached by setting
  // the field afterwards.
  list.plot_divisions = 0;
  try {
    list.ComputedDispersion();
    FAIL() << "no exception";
  } catch (const EDataModelError& e) {
    EXPECT_STREQ(e.what(), "PlotDataList.ComputedDispersion: 0 divisions");
  }
}

TEST(PlotDataTest, RoundTripKeepsPointsAndContexts) {
  TGeneralPlotDataList list = ListOf({7, 300, 12});
  TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  EXPECT_EQ(list.version_number, 2);
  // A negative count announces that a version number follows: -3 stands for three points, then
  // comes version 2.
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 0), -3);
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 4), 2);
  ASSERT_TRUE(s.Seek(0));
  TGeneralPlotDataList read(0, 2);
  ASSERT_TRUE(read.ReadFromStream(s));
  ASSERT_EQ(read.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(read.GetPlotData(i), list.GetPlotData(i));
  EXPECT_TRUE(s.AtEnd());
}

TEST(PlotDataTest, EmptyListIsTheSingleCountZero) {
  TGeneralPlotDataList list(100, 2);
  TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  // Without points there is no version number either, which is why the list read back reports
  // version 0.
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
  ASSERT_TRUE(s.Seek(0));
  TGeneralPlotDataList read(100, 2);
  ASSERT_TRUE(read.ReadFromStream(s));
  EXPECT_EQ(read.Count(), 0);
  EXPECT_EQ(read.version_number, 0);
}

TEST(PlotDataTest, OlderStreamHasPositionsOnly) {
  TMemoryStream s;
  // A positive count marks the older form: two points, with bare positions straight after it and
  // no contexts.
  for (int32_t v : {2, 40, 41}) ASSERT_TRUE(WriteInt32(s, v));
  ASSERT_TRUE(s.Seek(0));
  TGeneralPlotDataList read(100, 2);
  ASSERT_TRUE(read.ReadFromStream(s));
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read.GetPlotData(1), (TV2GeneralPlotDataRec{41, u""}));
}

TEST(PlotDataTest, ReadingIntoAUsedListAppendsToItsPoints) {
  TGeneralPlotDataList saved = ListOf({1, 2});
  TMemoryStream s;
  ASSERT_TRUE(saved.SaveToStream(s));
  ASSERT_TRUE(s.Seek(0));
  TGeneralPlotDataList used = ListOf({900, 901, 902});
  ASSERT_TRUE(used.ReadFromStream(s));
  // Three points were there and two are added. Index 3 is therefore the first point read. A caller
  // who wants only the stream's points must start with an empty list.
  ASSERT_EQ(used.Count(), 5);
  EXPECT_EQ(used.FirstPlot(), 900);
  EXPECT_EQ(used.LastPlot(), 2);
  EXPECT_EQ(used.GetPlotData(3).position, 1);
}

TEST(PlotDataTest, DamagedStreamsAreRefusedWithoutHalfPoints) {
  TGeneralPlotDataList saved = ListOf({1, 2});
  TMemoryStream whole;
  ASSERT_TRUE(saved.SaveToStream(whole));
  std::vector<uint8_t> cut = whole.Bytes();
  cut.resize(cut.size() - 3);  // inside the second point's context
  TMemoryStream s(cut);
  TGeneralPlotDataList read(0, 2);
  EXPECT_FALSE(read.ReadFromStream(s));
  // The first point was complete and is kept; the second is dropped whole because its context is
  // cut short.
  EXPECT_EQ(read.Count(), 1);

  // INT_MIN has no positive counterpart in 32 bits, and the other two announce a million points
  // with almost nothing behind them. For the positive count the 2 that follows would pass for one
  // whole position, yet it must not be added. The list still holds its one point from above, so a
  // count of 1 means nothing was appended.
  for (int32_t count : {INT_MIN, -1000000, 1000000}) {
    TMemoryStream bad;
    ASSERT_TRUE(WriteInt32(bad, count));
    ASSERT_TRUE(WriteInt32(bad, 2));
    ASSERT_TRUE(bad.Seek(0));
    EXPECT_FALSE(read.ReadFromStream(bad)) << count;
    EXPECT_EQ(read.Count(), 1) << "a damaged count adds nothing: " << count;
  }
}

}  // namespace
}  // namespace qm::datamodel
