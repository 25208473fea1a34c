// Line text, midpoint and word positions built from fixture texts in both
// widths, and the tag positions of marked-up lines.
#include <gtest/gtest.h>

#include "concordance/line_kinds.h"
#include "concordance/line_text.h"
#include "text_kinds.h"

namespace qm::concordance {
namespace {

using testing::InWidth;
using testing::KindsOf;

// Runs each typed test once with one-byte and once with UTF-16 text, so both widths must give the
// same line, midpoint and kinds. Copy cuts a line out of a text around the hit; its kinds and
// midpoint can then go to ComputeSortPositions, which turns them into word positions relative to
// the hit. The plain tests further down pass kinds straight to the later steps, so they need no
// width.
template <typename Ch>
class LineTextTest : public ::testing::Test {
protected:
  TLineCopy<Ch> Copy(const std::u16string& text, int32_t hit, int32_t hit_characters, int32_t kept,
                     int32_t spaces_in_sw = 0, std::vector<uint16_t> kinds = {}) {
    // An empty list means the kinds are worked out from the text; a test passes its own when it
    // needs special marks.
    if (kinds.empty()) kinds = KindsOf(text);
    text_ = InWidth<Ch>(text);
    return CopyContextAroundHit<Ch>(text_, kinds, hit, hit_characters, kept, spaces_in_sw, false);
  }
  // Widens unit by unit without a code page, so it suits the ASCII results compared here and not
  // accented one-byte text.
  static std::u16string Wide(const std::basic_string<Ch>& s) { return std::u16string(s.begin(), s.end()); }

  std::basic_string<Ch> text_;
};

using Widths = ::testing::Types<char, char16_t>;
TYPED_TEST_SUITE(LineTextTest, Widths);

// Half of the 20 characters kept would go before the hit, but only five exist there. The line
// therefore starts at the text's first character, and the midpoint stays at 5 instead of 10.
TYPED_TEST(LineTextTest, HitNearTheStartKeepsTheFirstCharacterAndItsOffset) {
  const auto copy = this->Copy(u"Once upon a time there was", 5, 4, 20);
  EXPECT_EQ(this->Wide(copy.line), u"Once upon a time the");
  EXPECT_EQ(copy.midpoint, 5);
  EXPECT_EQ(copy.extra_spaces, 0);
}

// With 10 characters kept, five go before the hit: the line runs from offset 5 to 14 and the
// midpoint is 10 / 2 = 5.
TYPED_TEST(LineTextTest, HitInTheMiddleIsCentred) {
  const auto copy = this->Copy(u"aaaa bbbb cccc dddd eeee", 10, 4, 10);
  EXPECT_EQ(this->Wide(copy.line), u"bbbb cccc ");
  EXPECT_EQ(copy.midpoint, 5);
}

// The runs of four and two characters shrink to one space each, which moves the hit from 6 to 3.
// The four characters lost are made up with spaces at the end, so the line is still 12 long. The
// kinds move along with their characters and end with a zero one place past the text.
TYPED_TEST(LineTextTest, ControlCodesAndSpaceRunsBecomeSingleSpacesAndLengthIsKept) {
  const std::u16string text = u"ab\t\t  cd\r\nef";
  const auto copy = this->Copy(text, 6, 2, 30);
  EXPECT_EQ(this->Wide(copy.line), u"ab cd ef" + std::u16string(text.size() - 8, u' '));
  EXPECT_EQ(copy.midpoint, 3);
  EXPECT_EQ(copy.kinds[3], testing::KindOf(u'c'));
  EXPECT_EQ(copy.kinds[text.size()], 0);
}

// Codes 25 and 24 stand for the two ends of a tag and are replaced one for one, so the hit does
// not move. Other control codes, such as tabs, become spaces.
TYPED_TEST(LineTextTest, MarkedTagEndsBecomeAngleBrackets) {
  std::u16string text = u"x ";
  text += char16_t{25};
  text += u"b";
  text += char16_t{24};
  text += u"word";
  const auto copy = this->Copy(text, 5, 4, 20);
  EXPECT_EQ(this->Wide(copy.line), u"x <b>word");
  EXPECT_EQ(copy.midpoint, 5);
}

TYPED_TEST(LineTextTest, TwoWordSearchWordIsOneWordAtFifty) {
  const std::u16string text = u"once upon a time there";
  const auto copy = this->Copy(text, 5, 6, 40, /*spaces_in_sw*/ 1);
  EXPECT_EQ(copy.extra_spaces, 0);
  TSortPositionsArray positions;
  // The hit "upon a" is six characters long and counts as a single word, so "time" is position 51
  // at 12 - 5 = 7.
  ComputeSortPositions(copy.kinds, copy.midpoint, copy.extra_spaces, 6, 40, positions, 45, 55, false);
  EXPECT_EQ(positions[50], (TSortInfoRec{0, 6, 0}));
  EXPECT_EQ(positions[51], (TSortInfoRec{7, 4, 0}));
  EXPECT_EQ(positions[52], (TSortInfoRec{12, 5, 0}));
  EXPECT_EQ(positions[49], (TSortInfoRec{-5, 4, 0}));
  // Positions no word reaches.
  EXPECT_EQ(positions[48], (TSortInfoRec{-5, 0, 0}));
  // An unreached position has length 0 and a start at the edge of the line: 0 - 5 = -5 on the
  // left, 40 - 5 = 35 on the right.
  EXPECT_EQ(positions[53], (TSortInfoRec{35, 0, 0}));
}

TEST(SortPositionsOfLines, SentenceEndAndPunctuationGiveBarriers) {
  std::u16string text = u"the fox, ran. Then";
  std::vector<uint16_t> kinds = KindsOf(text);
  // Index 12 is where the full stop stands. The marker raises the barrier after "ran" to 2, while
  // the comma after "fox" gives 1.
  kinds[12] = 0x880F;  // the sentence-end marker after "ran."
  TSortPositionsArray positions;
  ComputeSortPositions(kinds, 4, 0, 3, static_cast<int32_t>(text.size()), positions, 45, 55, false);
  EXPECT_EQ(positions[50], (TSortInfoRec{0, 3, 1}));
  EXPECT_EQ(positions[51], (TSortInfoRec{5, 3, 2}));
  EXPECT_EQ(positions[52].start_position, 10);
  EXPECT_EQ(positions[52].word_length, 4);
  EXPECT_EQ(positions[49], (TSortInfoRec{-4, 3, 0}));
}

TEST(SortPositionsOfLines, HitAtTheEndOfTheTextKeepsItsLength) {
  const std::u16string text = u"see the fox.";
  TSortPositionsArray positions;
  ComputeSortPositions(KindsOf(text), 8, 0, 3, static_cast<int32_t>(text.size()), positions, 45, 55, false);
  EXPECT_EQ(positions[50], (TSortInfoRec{0, 3, 1}));
  EXPECT_EQ(positions[51].word_length, 0);
}

// Words "b" and "e" exist beyond the bounds 49 and 50, yet positions 48 and 51 stay empty because
// the walk stops at the bounds.
TEST(SortPositionsOfLines, BoundsLimitTheWalks) {
  const std::u16string text = u"a b c d e f g";
  TSortPositionsArray positions;
  ComputeSortPositions(KindsOf(text), 6, 0, 1, static_cast<int32_t>(text.size()), positions, 49, 50, false);
  EXPECT_EQ(positions[49], (TSortInfoRec{-2, 1, 0}));
  EXPECT_EQ(positions[48].word_length, 0);
  EXPECT_EQ(positions[50], (TSortInfoRec{0, 1, 0}));
  EXPECT_EQ(positions[51].word_length, 0);
}

TEST(IgnoredTags, OutsideTheHitVanishAndInsideItAreKept) {
  // "a <i>b</i> c" with the tags marked as ignore tags; the hit is "b".
  std::u16string text = u"a <i>b</i> c";
  std::vector<uint16_t> kinds = KindsOf(text);
  for (int i : {2, 3, 4, 6, 7, 8, 9}) kinds[static_cast<std::size_t>(i)] = 0x0800;
  const std::string line8(text.begin(), text.end());
  // The hit is at 5 in the text but at 2 in the line, since the tag joined to it now starts the
  // hit. Dropping the four characters of the closing tag is made good by four spaces at the end.
  const auto copy = CopyContextAroundHit<char>(line8, kinds, 5, 1, 20, 0, true);
  // The tag before the hit joins it; the one after it is dropped.
  EXPECT_EQ(copy.line, "a <i>b c    ");
  EXPECT_EQ(copy.midpoint, 2);
  EXPECT_EQ(copy.kinds[2], kKeptMarkupKind);
}

// Neighbouring characters of one run become one entry with its start and length. Tag number 2
// takes its colours from tags[1], so tag numbers count from 1. The marker run keeps its first kind
// without the top bit: 0x880F becomes 0x080F, although the kinds after it differ.
TEST(TagPositionsOfLines, RunsOfMarkupBecomeTagPositions) {
  std::vector<uint16_t> kinds(12, 0x102);
  kinds[1] = kinds[2] = kKeptMarkupKind;         // kept markup
  kinds[4] = kinds[5] = kinds[6] = 0x0802;       // tag-file tag 2
  kinds[8] = 0x880F;                             // a text marker and its run
  kinds[9] = kinds[10] = 0x8800;
  TextTagArray tags(2);
  tags[1].foreground_colour = 0x0000FF;
  tags[1].background_colour = 0x00FF00;
  TTagPositionsList list;
  bool seen = false;
  BuildTagPositions(list, kinds, tags, seen);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_TRUE(seen);
  EXPECT_EQ(TagPositionAt(list, 0).tag_position, 1);
  EXPECT_EQ(TagPositionAt(list, 0).used_length, 2);
  EXPECT_EQ(TagPositionAt(list, 0).tag_number, 0);
  EXPECT_EQ(TagPositionAt(list, 1), (TTagPositionRec{3, 4, 0x0000FF, 0x00FF00, 2}));
  EXPECT_EQ(TagPositionAt(list, 2).tag_position, 8);
  EXPECT_EQ(TagPositionAt(list, 2).used_length, 3);
  EXPECT_EQ(TagPositionAt(list, 2).tag_number, 0x080F);
}

// These levels are the barrier values seen in the sort positions: kind 0x880F gave "ran" its
// barrier of 2 above. The neighbouring kind 0x880E gives no barrier, and neither markers nor tags
// count as words.
TEST(LineKinds, StructureLevels) {
  EXPECT_EQ(StructureBarrierLevel(0x880F), 2);
  EXPECT_EQ(StructureBarrierLevel(0x8811), 3);
  EXPECT_EQ(StructureBarrierLevel(0x8813), 4);
  EXPECT_EQ(StructureBarrierLevel(0x8815), 5);
  EXPECT_EQ(StructureBarrierLevel(0x880E), 0);
  EXPECT_FALSE(IsWordKind(0x880F));
  EXPECT_FALSE(IsWordKind(0x0805));
  EXPECT_TRUE(IsWordKind(0x200));
}

}  // namespace
}  // namespace qm::concordance
