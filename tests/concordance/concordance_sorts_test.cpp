// Concordance sorts over a five-line fixture: each sort type puts the lines
// in the order its key gives, in its own direction.
#include <gtest/gtest.h>

#include "concordance/line_text.h"
#include "line_fixtures.h"
#include "platform/toolhub/toolhub.h"
#include "text_kinds.h"

namespace qm::concordance {
namespace {

using testing::TListFixture;

struct FixtureLine {
  std::u16string text;  // the hit is the third word
  int32_t word_num;
  int32_t filename_num;
  uint8_t percent;
};

// Word numbers identify the lines in the expected orders.
const FixtureLine kLines[] = {
    {u"one two Bee zed four", 10, 2, 40},
    {u"yak ant ant cat five", 20, 1, 10},
    {u"ewe cow Ant bat six", 30, 2, 90},
    {u"owl elk cat ape ten", 40, 1, 50},
    {u"pig dog bee yew two", 50, 1, 20},
};

TConcordEntryRec LineOf(const FixtureLine& f) {
  TConcordEntryRec d;
  const std::size_t hit = f.text.find(u' ', f.text.find(u' ') + 1) + 1;
  d.midpoint = static_cast<int16_t>(hit);
  d.hit_characters = 3;
  d.word_num = f.word_num;
  d.filename_num = f.filename_num;
  d.percent_of_file = f.percent;
  d.has_percent = true;
  TSortPositionsArray positions;
  ComputeSortPositions(testing::KindsOf(f.text), d.midpoint, 0, 3, static_cast<int32_t>(f.text.size()), positions, 45,
                       55, false);
  for (int p = 45; p <= 55; ++p) StoreSortInfoAtPosition(d, p, positions[static_cast<std::size_t>(p)]);
  d.conc_line = datamodel::TStoredWord(std::string(f.text.begin(), f.text.end()));
  return d;
}

class ConcordanceSorts : public ::testing::Test {
protected:
  void SetUp() override {
    platform::UseSettingsInMemory();
    for (const char* name : {"/t/a.txt", "/t/b.txt"}) {
      textinput::TChosenFileDetailsFullRec text;
      text.folder = "/t";
      text.short_name = std::string(name).substr(3);
      f.filenames.Add(std::make_unique<TConcordFilenameEntry>(&f.filenames, text));
    }
    for (const FixtureLine& line : kLines)
      f.list.Add(std::make_unique<TConcordanceEntry>(&f.list, LineOf(line), false));
  }

  std::vector<int32_t> Order() {
    std::vector<int32_t> order;
    for (int32_t i = 0; i < f.list.Count(); ++i) order.push_back(f.list.ConcordData(i).word_num);
    return order;
  }

  TListFixture f;
};

struct SortCase {
  uint8_t type;
  std::vector<int32_t> order;
};

TEST_F(ConcordanceSorts, EachTypeOrdersTheLinesByItsKey) {
  const SortCase cases[] = {
      {0, {20, 30, 10, 50, 40}},   // hit word, case ignored, ascending ("ant" "Ant" "Bee" "bee" "cat")
      {1, {20, 30, 50, 40, 10}},   // L1: ant cow dog elk two
      {6, {40, 30, 20, 50, 10}},   // R1: ape bat cat yew zed
      {17, {30, 40, 10, 50, 20}},  // per cent, descending
      {18, {50, 40, 30, 20, 10}},  // word number, descending
      {29, {30, 10, 40, 50, 20}},  // line text, ascending
  };
  for (const SortCase& c : cases) {
    f.list.SetCurrentMainSort(c.type);
    f.list.SetSortAscendingFlags();
    f.list.CompleteResort(-1, false);
    std::vector<int32_t> order = Order();
    // Equal keys keep no particular order: compare the keys' order only
    // where the expected keys differ.
    if (c.type == 0) {
      EXPECT_TRUE((order[0] == 20 || order[0] == 30) && (order[1] == 20 || order[1] == 30)) << int(c.type);
      EXPECT_TRUE((order[2] == 10 || order[2] == 50) && (order[3] == 10 || order[3] == 50)) << int(c.type);
      EXPECT_EQ(order[4], 40);
    } else {
      EXPECT_EQ(order, c.order) << "type " << int(c.type);
    }
  }
}

TEST_F(ConcordanceSorts, FileNameSortGoesOnByWordNumberInTheSameDirection) {
  f.list.SetCurrentMainSort(13);
  EXPECT_EQ(f.settings.SortType(1), 18);
  EXPECT_TRUE(f.settings.SortLevelInUse(1));
  f.list.SetASortAscends(0, true);
  f.list.SetCurrentMainSort(13);
  f.list.CompleteResort(-1, false);
  EXPECT_EQ(Order(), (std::vector<int32_t>{20, 40, 50, 10, 30}));
  f.list.SetASortAscends(0, false);
  f.list.SetCurrentMainSort(13);
  f.list.CompleteResort(-1, false);
  EXPECT_EQ(Order(), (std::vector<int32_t>{30, 10, 50, 40, 20}));
}

struct LevelsCase {
  std::vector<uint8_t> types;  // two or three sort levels, the first the main sort
  std::vector<int32_t> order;
};

// The lower levels break ties of the main sort (hit word, case ignored):
// "ant"/"Ant" and "Bee"/"bee" are equal there.
TEST_F(ConcordanceSorts, TwoAndThreeLevelSortsBreakTiesOfTheMainSort) {
  const LevelsCase cases[] = {
      {{0, 18}, {20, 30, 10, 50, 40}},      // then word number, ascending
      {{0, 6}, {30, 20, 50, 10, 40}},       // then R1: bat < cat, yew < zed
      {{0, 1, 18}, {20, 30, 50, 10, 40}},   // then L1: ant < cow, dog < two
      {{0, 29, 18}, {30, 20, 10, 50, 40}},  // then line text: ewe < yak, one < pig
  };
  for (const LevelsCase& c : cases) {
    f.list.SetASortAscends(0, true);
    if (c.types.size() == 2) f.list.Set2Sorts(c.types[0], c.types[1]);
    else f.list.Set3Sorts(c.types[0], c.types[1], c.types[2]);
    EXPECT_EQ(f.list.GetCurrentMainSort(), c.types[0]);
    f.list.CompleteResort(-1, false);
    EXPECT_EQ(Order(), c.order) << "levels " << int(c.types[0]) << "," << int(c.types[1]);
  }
}

TEST_F(ConcordanceSorts, TypesWithoutAKeyLeaveTheOrder) {
  f.list.SetCurrentMainSort(30);
  f.list.CompleteResort(-1, false);
  EXPECT_EQ(Order(), (std::vector<int32_t>{10, 20, 30, 40, 50}));
}

}  // namespace
}  // namespace qm::concordance
