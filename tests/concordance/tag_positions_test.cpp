// Tag positions of a line (their block, old and new forms, re-colouring)
// and the merged display runs.
#include <gtest/gtest.h>

#include "concordance/tag_positions.h"

namespace qm::concordance {
namespace {

// Both colours start at fixed values, so a test can tell a re-coloured tag from one that was left
// alone.
TTagPositionRec Tag(int16_t position, int16_t number, int16_t length = 3) {
  TTagPositionRec rec;
  rec.used_length = length;
  rec.tag_position = position;
  rec.foreground = 0x111111;
  rec.background = 0x222222;
  rec.tag_number = number;
  return rec;
}

TEST(TagPositions, NewBlockCarriesTheExtraRecordAndRoundTrips) {
  TTagPositionsList list;
  list.extrainfo.centre_sw_position = 12;
  list.Add(Tag(12, 1));
  list.Add(Tag(30, 0x0805));
  platform::TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  // The extra record takes 64 bytes and each tag 16, so two tags make 96 bytes.
  EXPECT_EQ(s.Size(), 64 + 2 * 16);
  EXPECT_EQ(list.extrainfo.version, 1);

  // Writing left the stream at its end, and the block is read from the current position.
  s.Seek(0);
  TTagPositionsList back;
  // The sign of the count tells the two forms apart: -2 is an extra record followed by two tags,
  // while 2 in the next test is two tags alone.
  ASSERT_TRUE(back.ReadFromStream(-2, s));
  EXPECT_EQ(back, list);
  // A stored extra record is taken as it is: nothing is compared.
  EXPECT_FALSE(back.extrainfo.search_word_started_with_Tag);
}

TEST(TagPositions, OldBlockWithoutExtraRecordMarksATagAtTheSearchWord) {
  platform::TMemoryStream s;
  TTagPositionsList written;
  written.Add(Tag(4, 1));
  written.Add(Tag(9, 2));
  written.SaveToStream(s);
  // Cutting off the first 64 bytes leaves the bare tag records, which is the old form.
  platform::TMemoryStream items(std::vector<uint8_t>(s.Bytes().begin() + 64, s.Bytes().end()));

  TTagPositionsList old;
  // The old form does not hold the centre, so it must be set before reading. The second tag, at 9,
  // then matches it and raises the flag.
  old.extrainfo.centre_sw_position = 9;
  ASSERT_TRUE(old.ReadFromStream(2, items));
  EXPECT_EQ(old.extrainfo.version, 0);
  EXPECT_EQ(old.extrainfo.centre_sw_position, 9);
  EXPECT_TRUE(old.extrainfo.search_word_started_with_Tag);
  EXPECT_EQ(old.Count(), 2);
}

TEST(TagPositions, CountsBeyondTheBytesLeftAreRefusedWithoutAdding) {
  platform::TMemoryStream s;
  TTagPositionsList written;
  written.Add(Tag(4, 1));
  written.SaveToStream(s);
  // One tag makes a stream of 80 bytes. Both -2 (64 + 2 * 16) and 6 (6 * 16) need 96. INT32_MIN
  // has no positive counterpart in 32 bits, and INT32_MAX * 16 does not fit in them, so the check
  // must not overflow either.
  for (int32_t n : {-2, 6, INT32_MIN, INT32_MAX}) {
    s.Seek(0);
    TTagPositionsList list;
    EXPECT_FALSE(list.ReadFromStream(n, s)) << n;
    EXPECT_EQ(list.Count(), 0) << n;
  }
}

TEST(TagPositions, ChangeColoursToChangesOnlyColoursOfTagFileTags) {
  TTagPositionsList list;
  list.Add(Tag(2, 2, 5));
  list.Add(Tag(8, 0x0803, 4));
  TextTagArray tags(2);
  // Tag numbers count from 1, so tag 2 takes its colours from index 1. The number 0x0803 has no
  // place in this array, and its record must stay as it was.
  tags[1].foreground_colour = 0xAA;
  tags[1].background_colour = 0xBB;
  list.ChangeColoursTo(tags);
  TTagPositionRec expected = Tag(2, 2, 5);
  expected.foreground = 0xAA;
  expected.background = 0xBB;
  EXPECT_EQ(TagPositionAt(list, 0), expected);
  EXPECT_EQ(TagPositionAt(list, 1), Tag(8, 0x0803, 4));
  EXPECT_EQ(TagPositionAt(list, 2).tag_number, -1);
  list.SetToZeroLength(0);
  // There is no record 7; the call must do nothing.
  list.SetToZeroLength(7);
  EXPECT_EQ(TagPositionAt(list, 0).used_length, 0);
}

TEST(MergedRuns, CentreSpanIsTheFirstNonTagRunAtFiftyAndRunsSortByPlace) {
  TSortAndTagMergedList runs;
  auto run = [](int32_t at, uint8_t span, bool tag) {
    TSortAndTagMergedRec r;
    r.string_position = at;
    r.span_lugar = span;
    r.isATag = tag;
    return r;
  };
  runs.Add(run(20, 51, false));
  // Also at span 50 and earlier in the list, but a tag, so the search must pass over it to index
  // 2.
  runs.Add(run(10, 50, true));
  runs.Add(run(14, 50, false));
  runs.Add(run(-3, 49, false));
  EXPECT_EQ(runs.IndexOfNonTagCentreSpan(), 2);
  runs.SortEm();
  std::vector<int32_t> order;
  for (const auto& r : runs.Items()) order.push_back(r.string_position);
  EXPECT_EQ(order, (std::vector<int32_t>{-3, 10, 14, 20}));
  // Sorting by place gives -3, 10 (the tag), 14, 20, so the run at 14 is again at index 2.
  EXPECT_EQ(runs.IndexOfNonTagCentreSpan(), 2);

  runs.SetRunStringPosition(0, 1);
  runs.SetRunWordsLength(0, 6);
  runs.SetRunWordsLength(9, 6);
  EXPECT_EQ(MergedRunAt(runs, 0).string_position, 1);
  EXPECT_EQ(MergedRunAt(runs, 0).words_length, 6);
  EXPECT_EQ(MergedRunAt(runs, 9), TSortAndTagMergedRec{});
}

TEST(MergedRuns, HighlightCategories) {
  // With no category of its own a run takes one from its level, 0 to 2. A category already given
  // wins over the level, as the last check shows.
  EXPECT_EQ(HighlightCategory(0, TExtraFontCategory::none), TExtraFontCategory::first_sort_level);
  EXPECT_EQ(HighlightCategory(1, TExtraFontCategory::none), TExtraFontCategory::second_sort_level);
  EXPECT_EQ(HighlightCategory(2, TExtraFontCategory::none), TExtraFontCategory::third_sort_level);
  EXPECT_EQ(HighlightCategory(3, TExtraFontCategory::search_word), TExtraFontCategory::search_word);
}

}  // namespace
}  // namespace qm::concordance
