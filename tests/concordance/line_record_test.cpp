// The concordance line record and its line block: written and read back in
// both widths, cut blocks and bad counts refused, old-layout lines, word
// positions by sort position.
#include <gtest/gtest.h>

#include "concordance/concord_entry_rec.h"
#include "concordance/concordance_entry.h"
#include "line_fixtures.h"
#include "platform/rt/strings.h"

namespace qm::concordance {
namespace {

using testing::FullLine;
using testing::Pos;
using testing::TListFixture;

// Each block starts here: a full record is put into an entry on the fixture's list, saved in the
// asked width, and the raw bytes are returned. The tests read those bytes back whole, look at them
// by offset, cut them short or patch one count, so the writer supplies the input that the reader
// is judged on. The save is checked with a non-fatal EXPECT, so after a failed write the caller
// still goes on with whatever bytes were produced.
std::vector<uint8_t> BlockOf(TListFixture& f, const TConcordEntryRec& d, bool unicode) {
  TConcordanceEntry line(&f.list, d, unicode);
  platform::TMemoryStream s;
  EXPECT_TRUE(line.SaveToStream(s, unicode));
  return s.Bytes();
}

class LineBlock : public ::testing::TestWithParam<bool> {
protected:
  TListFixture f;
};

TEST_P(LineBlock, RoundTripsWithEveryPart) {
  const bool unicode = GetParam();
  // How a block is read depends on the list's version, as the old-layout test below shows, so the
  // version is set before the read.
  f.list.SetVersionNumber(22);
  const TConcordEntryRec d = FullLine(unicode);
  platform::TMemoryStream s(BlockOf(f, d, unicode));
  TConcordanceEntry back(&f.list, unicode);
  ASSERT_TRUE(back.ReadFromStream(s, unicode));
  EXPECT_TRUE(s.AtEnd());
  TConcordEntryRec expected = d;
  // The writer supplies these two values itself: FullLine leaves the sentinel and the tag version
  // unset, yet they come back as 500 and 1. Copying the input and changing just these two lets the
  // comparison cover the whole record.
  expected.sentinel = 500;
  expected.tag_positions_in_line.extrainfo.version = 1;
  EXPECT_EQ(back.fData, expected);
  EXPECT_TRUE(f.list.fHasTagFileData);
}

TEST_P(LineBlock, FixedPartHasTheSentinelAndNoReferenceBytes) {
  const bool unicode = GetParam();
  const std::vector<uint8_t> bytes = BlockOf(f, FullLine(unicode), unicode);
  // Fatal on purpose: the reads below use fixed offsets up to 220 + 4 = 224, so a shorter block
  // would be read past its end.
  ASSERT_GE(bytes.size(), 224u);
  EXPECT_EQ(platform::GetInt32At(bytes.data(), 0), 500);
  // 4000000000 does not fit a signed 32-bit integer, so this also shows that the position keeps
  // its unsigned range.
  EXPECT_EQ(platform::GetUInt32At(bytes.data(), 4), 4000000000u);
  EXPECT_EQ(platform::GetByteAt(bytes.data(), 30), 2);
  EXPECT_EQ(platform::GetInt16At(bytes.data(), 32), 10);
  EXPECT_DOUBLE_EQ(platform::GetDoubleAt(bytes.data(), 152), 44000.25);
  // The extras start at 160 with four bytes each. Offset 8 is therefore value 2, which FullLine
  // sets to 2 * 3 = 6.
  EXPECT_EQ(platform::GetInt32At(bytes.data(), 160 + 8), 6);
  EXPECT_EQ(platform::GetUInt32At(bytes.data(), 220), 0u);
  // The tag positions follow a negative count.
  const std::size_t line_bytes = 4 + 25 * (unicode ? 2 : 1);
  const std::size_t context_bytes = 4 + 4 * (unicode ? 2 : 1);
  // The last two terms are the context-word list: a four-byte count and one six-byte position. In
  // bytes this gives 224 + 29 + 8 + 10 = 271, in UTF-16 224 + 54 + 12 + 10 = 300. A change to any
  // earlier part of the block moves this offset.
  const std::size_t tags_at = 224 + line_bytes + context_bytes + 4 + 6;
  EXPECT_EQ(platform::GetInt32At(bytes.data(), tags_at), -1);
}

TEST_P(LineBlock, EveryCutBlockIsRefused) {
  const bool unicode = GetParam();
  f.list.SetVersionNumber(22);
  const std::vector<uint8_t> bytes = BlockOf(f, FullLine(unicode), unicode);
  // The cut runs from an empty stream to one byte short of the full block, so it falls inside each
  // part once, the last list included. A fresh stream and entry per cut keep one failed read from
  // affecting the next.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::TMemoryStream s(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    TConcordanceEntry line(&f.list, unicode);
    EXPECT_FALSE(line.ReadFromStream(s, unicode)) << "cut at " << cut;
  }
}

// The parameter is the width used for both writing and reading; the lambda turns it into a
// readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P(Widths, LineBlock, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UTF16" : "Bytes"; });

TEST(LineBlockFaults, ZeroSentinelAndOversizedCountsAreRefused) {
  TListFixture f;
  f.list.SetVersionNumber(22);
  // 300 zero bytes are more than the 224 of the fixed part, so the refusal cannot be put down to a
  // fixed part that is cut short.
  platform::TMemoryStream zero(std::vector<uint8_t>(300, 0));
  TConcordanceEntry line(&f.list, false);
  EXPECT_FALSE(line.ReadFromStream(zero, false));

  // A context-word count far beyond the bytes left.
  TConcordEntryRec d = FullLine(false);
  std::vector<uint8_t> bytes = BlockOf(f, d, false);
  // Skips the fixed part, the 25-character line and the four-character tag context, each text with
  // its four-byte length: 224 + 29 + 8 = 261. These sizes hold for the one-byte width used here.
  const std::size_t count_at = 224 + (4 + 25) + (4 + 4);
  // 0x10000000 entries of six bytes would need about 1.6 GB, so the count has to be checked
  // against the bytes left in the stream.
  platform::PutInt32At(bytes.data(), count_at, 0x10000000);
  platform::TMemoryStream s(bytes);
  EXPECT_FALSE(line.ReadFromStream(s, false));
}

TEST(LineBlockFaults, SearchWordTagFlagsComeFromTheFileWhenNotMarked) {
  TListFixture f;
  f.list.SetVersionNumber(22);
  TConcordEntryRec d = FullLine(false);
  d.sw_contains_a_tag = false;
  f.list.FileReadContext.SearchWordsTagMarked = false;
  // The flags are indexed by search-word number. FullLine uses number 1, so the second flag, true,
  // replaces the false that was saved with the line.
  f.list.FileReadContext.TagInSearchWordFlags = {false, true};
  platform::TMemoryStream s(BlockOf(f, d, false));
  TConcordanceEntry line(&f.list, false);
  ASSERT_TRUE(line.ReadFromStream(s, false));
  EXPECT_TRUE(line.fData.sw_contains_a_tag);
}

// Hand-built old-layout line: 104-byte record, optional additional block,
// texts, 60 extras bytes, then three counted lists.
std::vector<uint8_t> OldLine(int32_t list_version) {
  platform::TMemoryStream s;
  uint8_t old[104] = {};
  platform::PutInt32At(old, 0, 4);     // hit characters
  platform::PutUInt32At(old, 4, 321);  // byte position
  platform::PutInt32At(old, 8, 17);    // word number
  platform::PutInt32At(old, 16, 2);    // text
  platform::PutInt32At(old, 20, 1);    // search word
  platform::PutByteAt(old, 24, 55);
  platform::PutByteAt(old, 25, 1);
  platform::PutByteAt(old, 26, 2);
  platform::PutInt16At(old, 28, 6);
  // Sort positions start at offset 36 and take six bytes each. Slot 5 is position 50, the hit
  // itself, so its start is at 66 and its length at 68.
  platform::PutInt16At(old, 36 + 5 * 6, 0);
  platform::PutInt16At(old, 36 + 5 * 6 + 2, 4);
  s.Write(old, sizeof old);
  // Lists from version 12 on carry this block: the mean word rank, a count and one context word, 4
  // + 4 + 6 = 14 bytes. Reading it for version 11, or skipping it for version 12, would put all
  // later fields out of step.
  if (list_version >= 12) {
    platform::WriteInt32(s, 88);
    platform::WriteInt32(s, 1);
    WriteSortInfo(s, Pos(-6, 3));
  }
  platform::WriteUnknownLengthPointer(s, std::string("a b word c"));
  platform::WriteUnknownLengthPointer(s, std::string(""));
  for (int i = 0; i < 15; ++i) platform::WriteInt32(s, i);
  // The three lists follow in a fixed order: one 16-byte tag position, no left collocates, one
  // right collocate. The old layout gives the tag count as a plain positive number, unlike the
  // negative count of the current block.
  platform::WriteInt32(s, 1);
  s.Write(std::vector<uint8_t>(16, 1).data(), 16);
  platform::WriteInt32(s, 0);
  platform::WriteInt32(s, 1);
  WriteSortInfo(s, Pos(8, 2));
  return s.Bytes();
}

TEST(OldLayout, LinesAreMappedAndTheirBlocksReadByListVersion) {
  // The two versions lie on either side of the change in layout, and the AtEnd check catches a
  // reader that takes the wrong branch and leaves bytes over.
  for (int32_t version : {11, 12}) {
    TListFixture f;
    f.list.SetVersionNumber(version);
    platform::TMemoryStream s(OldLine(version));
    TConcordanceEntry line(&f.list, false);
    ASSERT_TRUE(line.ReadFromStream(s, false)) << version;
    EXPECT_TRUE(s.AtEnd()) << version;
    const TConcordEntryRec& d = line.fData;
    EXPECT_EQ(d.hit_characters, 4);
    EXPECT_EQ(d.byte_position, 321u);
    EXPECT_EQ(d.word_num, 17);
    EXPECT_EQ(d.filename_num, 2);
    EXPECT_EQ(d.sw_number, 1);
    EXPECT_EQ(d.percent_of_file, 55);
    EXPECT_EQ(d.midpoint, 6);
    EXPECT_EQ(SortInfoAtPosition(d, 50), Pos(0, 4));
    EXPECT_EQ(d.extras.values[14], 14);
    EXPECT_EQ(d.conc_line, datamodel::TStoredWord(std::string("a b word c")));
    // No field of the hand-built record holds 10, so the length must come from the text "a b word
    // c".
    EXPECT_EQ(d.conc_line_chars, 10);
    EXPECT_EQ(d.tag_positions_in_line.Count(), 1);
    EXPECT_EQ(SortInfoAtPosition(d, 56), Pos(8, 2));
    EXPECT_EQ(d.concordance_line_mean_word_rank, version >= 12 ? 88 : 0);
    EXPECT_EQ(d.other_context_words.Count(), version >= 12 ? 1 : 0);
  }
}

// Positions 45 to 55 sit in the record, at slot p - 45. Further out the lists take over, nearest
// first: 44 and 43 are left entries 0 and 1, and 56 is right entry 0. A position beyond its list
// gives an empty record, not an error.
TEST(SortPositions, AddressingOfInlineAndListedPositions) {
  const TConcordEntryRec d = FullLine(false);
  EXPECT_EQ(SortInfoAtPosition(d, 50), Pos(0, 5, 2));
  EXPECT_EQ(SortInfoAtPosition(d, 45), Pos(-5, 1));
  EXPECT_EQ(SortInfoAtPosition(d, 44), Pos(-30, 4));
  EXPECT_EQ(SortInfoAtPosition(d, 43), Pos(-36, 5, 1));
  EXPECT_EQ(SortInfoAtPosition(d, 42), TSortInfoRec{});
  EXPECT_EQ(SortInfoAtPosition(d, 56), Pos(40, 2));
  EXPECT_EQ(SortInfoAtPosition(d, 57), TSortInfoRec{});
}

// The walk goes outwards from 50 and returns the last position it may include. A missing word ends
// it before that word, so with 47 empty the left extent is 48. A barrier ends it after the word
// that bears it, so the barrier at 53 gives 53. Level 0 ignores barriers, and level 3 passes the
// weaker barrier of 2.
TEST(SortPositions, ExtentFromCentreStopsAtMissingWordsAndBarriers) {
  TConcordEntryRec d;
  for (int p = 45; p <= 55; ++p) d.fixed_sort_positions[static_cast<std::size_t>(p - 45)] = Pos(0, 1);
  d.fixed_sort_positions[53 - 45].barrier = 2;  // sentence break after 53
  d.fixed_sort_positions[47 - 45].word_length = 0;
  struct Case {
    bool right;
    int32_t limit;
    uint8_t level;
    int32_t expected;
  };
  const Case cases[] = {
      {true, 55, 0, 55}, {true, 52, 0, 52}, {true, 55, 2, 53}, {true, 55, 3, 55},
      {false, 45, 0, 48}, {false, 49, 0, 49}, {false, 50, 0, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtentFromCentre(c.right, c.limit, c.level, d), c.expected)
        << (c.right ? "right" : "left") << " limit " << c.limit << " level " << int(c.level);
}

}  // namespace
}  // namespace qm::concordance
