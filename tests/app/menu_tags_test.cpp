// Menu-tag sets and the commands each list type and display kind shows.
#include "app/menu_tags.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::app {
namespace {

const TMenuTagContext kKeyWordsTool{2, false, false};

TEST(MenuTagSet, BitNOfTheTwentyFiveBytesIsTagN) {
  TMenuTagSet s = {0, 9, 199, 200, -1};
  EXPECT_EQ(s.Bytes().size(), 25u);
  EXPECT_EQ(s.Bytes()[0], 0x01);
  EXPECT_EQ(s.Bytes()[1], 0x02);
  EXPECT_EQ(s.Bytes()[24], 0x80);
  EXPECT_EQ(s.Tags(), (std::vector<int32_t>{0, 9, 199}));
  EXPECT_FALSE(s.Contains(200));
  s -= {9};
  EXPECT_EQ(s.Bytes()[1], 0x00);
  EXPECT_TRUE(TMenuTagSet{}.Empty());
}

TEST(VisibleMenuTags, NoListShowsTheBaseCommandsOnly) {
  const TMenuTagSet base = {3, 8, 60, 61, 62, 63, 64, 65, 66, 69, 71, 80, 91, 144, 145, 161};
  EXPECT_EQ(VisibleMenuTags(kNoListType, kNoDisplayKind, kKeyWordsTool), base);
  EXPECT_EQ(BaseMenuTags(TMenuTagContext{0, false, false}), (base | TMenuTagSet{72}));
  EXPECT_EQ(BaseMenuTags(TMenuTagContext{2, true, true}), (base | TMenuTagSet{56, 146}));
  // The viewer tool offers neither New nor its settings page without a list.
  const TMenuTagSet viewer = VisibleMenuTags(kNoListType, kNoDisplayKind, {11, false, false});
  EXPECT_FALSE(viewer.Contains(8));
  EXPECT_FALSE(viewer.Contains(66));
  EXPECT_TRUE(viewer.Contains(3));
}

TEST(VisibleMenuTags, ByListTypeAndDisplayKind) {
  struct TCase {
    int32_t t;
    int32_t k;
    std::vector<int32_t> shown;
    std::vector<int32_t> hidden;
  };
  const std::vector<TCase> cases = {
      // key words: colour categories and the lemma commands
      {1, 11, {194, 18, 19, 20, 47, 167, 39, 41, 22, 28, 199}, {46, 45, 48, 53}},
      // key-word database: associates, no change of language
      {2, 12, {45, 175, 194, 18, 39}, {164}},
      // key-words plot: the ruler, not lemmatisable
      {11, 16, {46, 39, 194}, {18, 19, 20, 47, 167}},
      // word list shown as alphabetical list: the other sorts and categories
      {0, 6, {89, 96, 126, 194, 48, 18, 102}, {}},
      {0, 0, {49, 48, 104}, {194, 89, 96}},
      // detailed consistency: word-list commands but not auto-join
      {4, 0, {53, 195, 196, 49}, {104}},
      // mutual information: the index list's commands less relationships
      {28, 6, {42, 50, 151, 175, 89, 96, 194}, {53, 164, 18}},
      // aligner and plain text
      {21, 0, {130, 132, 17, 20, 23, 2}, {4, 8, 10, 194}},
      {22, 0, {17, 70, 20}, {2, 130, 28, 199}},
      // statistics
      {19, 8, {74, 162, 195}, {194, 18, 48}},
      // file names: no deleting or sorting
      {17, 9, {17, 23, 40, 58}, {10, 11, 12, 15, 194}},
      // a type past the table keeps the common commands
      {40, 0, {0, 22, 194, 8}, {18, 48}},
  };
  for (const TCase& c : cases) {
    const TMenuTagSet s = VisibleMenuTags(c.t, c.k, kKeyWordsTool);
    for (int32_t tag : c.shown) EXPECT_TRUE(s.Contains(tag)) << "type " << c.t << " tag " << tag;
    for (int32_t tag : c.hidden) EXPECT_FALSE(s.Contains(tag)) << "type " << c.t << " tag " << tag;
  }
}

TEST(VisibleMenuTags, SomeListTypesShowNothing) {
  for (int32_t t : {31, 32, 34}) EXPECT_TRUE(VisibleMenuTags(t, 0, {2, true, true}).Empty()) << t;
}

TEST(VisibleMenuTags, LoggingShowsCauseACrashWhereverAnythingShows) {
  for (int32_t t = 0; t <= 40; ++t) {
    const bool shows_nothing = t == 31 || t == 32 || t == 34;
    EXPECT_EQ(VisibleMenuTags(t, 0, {2, false, true}).Contains(56), !shows_nothing) << t;
    EXPECT_FALSE(VisibleMenuTags(t, 0, kKeyWordsTool).Contains(56)) << t;
  }
}

TEST(SaveAsListType, GroupsListsThatSaveAlike) {
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {0, 0}, {6, 0}, {9, 0}, {19, 0}, {1, 1}, {11, 1}, {18, 1}, {24, 1},
      {5, 10}, {10, 10}, {14, 10}, {2, 2}, {23, 23}, {25, 25}};
  for (auto [t, saved] : cases) EXPECT_EQ(SaveAsListType(t), saved) << t;
}

}  // namespace
}  // namespace qm::app
