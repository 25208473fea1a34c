// Display strings of hand-made concordance lines: hidden tags, aligned
// hits, sentence cuts, only-within tags, text markers and centring.
#include <gtest/gtest.h>

#include "concordance/line_display.h"
#include "line_fixtures.h"

namespace qm::concordance {
namespace {

using testing::Pos;

// A line of text whose hit starts at midpoint with length hit; the word
// after it (position 51) starts one space later.
TConcordEntryRec LineRec(int16_t midpoint, int16_t hit, int16_t next_length = 3) {
  TConcordEntryRec d;
  d.midpoint = midpoint;
  // Offsets count from the hit, not from the start of the line. With midpoint 4 and a hit of 3,
  // the next word has offset 4 and starts at character 8, as "sat" does in "the cat sat".
  StoreSortInfoAtPosition(d, 50, Pos(0, hit));
  StoreSortInfoAtPosition(d, 51, Pos(static_cast<int16_t>(hit + 1), next_length));
  return d;
}

// The shown text includes any blanks in front, and both_ends is true only if the sentence's start
// and end were both found in the line.
struct SentenceCase {
  const char16_t* text;
  int16_t midpoint;
  const char16_t* shown;
  bool both_ends;
};

class SentenceOnlyTest : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceOnlyTest, ShowsTheHitsSentence) {
  const SentenceCase& c = GetParam();
  const TDisplayLine d = BuildDisplayLine(c.text, LineRec(c.midpoint, 3), kDisplaySentenceOnly, 0, false, 3);
  EXPECT_EQ(d.text, c.shown);
  EXPECT_EQ(d.found_both_ends_of_sentence, c.both_ends);
}

// In the first case the 11 characters before the sentence become blanks, so the hit stays at 17,
// while the text after the sentence is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, SentenceOnlyTest,
    ::testing::Values(SentenceCase{u"Rain fell. A big cat sat. Then more", 17, u"           A big cat sat. ", true},
                      // the sentence starts before the characters kept
                      SentenceCase{u"big cat sat. Then more", 4, u"big cat sat. ", false},
                      // a decimal point and a lower-case word after a full stop end nothing
                      SentenceCase{u"Pi is 3.14 e.g. cat sat", 16, u"Pi is 3.14 e.g. cat sat ", false}));

TEST(LineDisplay, HiddenTagBeforeTheHitMovesTheHitLeft) {
  TConcordEntryRec line = LineRec(7, 3);
  line.tag_positions_in_line.Add({3, 4, 0, 0, 5});
  const std::u16string text = u"the <x>cat sat";
  // Hiding the three characters of <x> moves the hit from 7 to 4. The hit position must follow, or
  // it would point into the wrong word.
  const TDisplayLine hidden = BuildDisplayLine(text, line, kDisplayHideOtherTags, 0, false, 3);
  EXPECT_EQ(hidden.text, u"the cat sat ");
  EXPECT_EQ(hidden.hit_position, 4);
  const TDisplayLine shown = BuildDisplayLine(text, line, 0, 0, false, 3);
  EXPECT_EQ(shown.text, u"the <x>cat sat ");
  EXPECT_EQ(shown.hit_position, 7);
}

TEST(LineDisplay, TagKindsFollowTheirHideBits) {
  // Each hide bit acts on its own kind: 0x01 hides 0x400 but leaves 0x80F shown. Kind 7 is hidden
  // through the display options, with no hide bit set.
  EXPECT_TRUE(TagKindShown(0x400, 0, 0));
  EXPECT_FALSE(TagKindShown(0x400, 0x01, 0));
  EXPECT_FALSE(TagKindShown(0x80F, 0x02, 0));
  EXPECT_TRUE(TagKindShown(0x80F, 0x01, 0x01));
  EXPECT_FALSE(TagKindShown(0x815, 0x10, 0));
  EXPECT_FALSE(TagKindShown(7, 0, kDisplayHideOtherTags));
}

TEST(LineDisplay, OnlyWithinTagsBlankTheRest) {
  const TOnlyWithinTags tags{u"<q>", u"</q>"};
  const TDisplayLine within =
      BuildDisplayLine(u"so <q>a cat sat</q> then", LineRec(8, 3), kDisplayOnlyWithinTags, 0, false, 3, tags);
  // Characters outside the tags become ellipses one for one and spaces stay, so the columns do not
  // shift.
  EXPECT_EQ(within.text, u"\u2026\u2026 <q>a cat sat</q> \u2026\u2026\u2026\u2026 ");
  const TDisplayLine no_end =
      BuildDisplayLine(u"so <q>a cat sat then", LineRec(8, 3), kDisplayOnlyWithinTags, 0, false, 3, tags);
  // Without a closing tag nothing is blanked.
  EXPECT_EQ(no_end.text, u"so <q>a cat sat then ");
}

TEST(LineDisplay, AlignedHitsShareTheColumnsAfterThem) {
  const TDisplayLine short_hit = BuildDisplayLine(u"a cat sat", LineRec(2, 3), 0, 0, true, 5);
  const TDisplayLine long_hit = BuildDisplayLine(u"a horse sat", LineRec(2, 5), 0, 0, true, 5);
  // The hit starts at 2 and is given the width 5, so the next word starts at 2 + 5 + 1 = 8. "cat"
  // is padded by two, and its reported length includes the padding.
  EXPECT_EQ(short_hit.text.find(u"sat"), 8u);
  EXPECT_EQ(long_hit.text.find(u"sat"), 8u);
  EXPECT_EQ(short_hit.hit_length, 5);
}

TEST(LineDisplay, TextOutputMarksAndCentresTheHit) {
  TConcordEntryRec line = LineRec(4, 3);
  line.other_context_words.Add(Pos(-4, 3));
  TDisplayLine d = BuildDisplayLine(u"the cat sat", line, 0, 0, false, 3);
  InsertTextMarkers(d, line, u"[c]", u"[s]");
  // Both markers go in before the hit, three characters each, moving it from 4 to 10.
  EXPECT_EQ(d.text, u"[c]the [s]cat sat ");
  EXPECT_EQ(d.text.substr(static_cast<std::size_t>(d.hit_position), 3), u"cat");
  CentreTextLine(d, 20);
  EXPECT_EQ(d.text.substr(static_cast<std::size_t>(d.hit_position), 3), u"cat");
  // Centring on 10 needs the hit at 9, so one character is cut from the left.
  EXPECT_EQ(d.hit_position + d.hit_length / 2, 10);
  CentreTextLine(d, 30);
  // Moving the hit from 9 to 14 adds five blanks. The "[" cut before does not return.
  EXPECT_EQ(d.text.substr(0, 6), u"     c");
  EXPECT_EQ(d.hit_position + d.hit_length / 2, 15);
}

TEST(LineDisplay, WordLengthStartsAtTheNextLetter) {
  EXPECT_EQ(WordLengthAt(u"  cat, dog", 1), 3);
  // Position 6 is past "cat", so the next letter begins "dog". Text without letters gives 0.
  EXPECT_EQ(WordLengthAt(u"  cat, dog", 6), 3);
  EXPECT_EQ(WordLengthAt(u"...", 1), 0);
}

}  // namespace
}  // namespace qm::concordance
