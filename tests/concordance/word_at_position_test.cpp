// Words of a hand-made line at its sort positions, as the derived lists
// count them.
#include <gtest/gtest.h>

#include <ostream>

#include "concordance/word_at_position.h"
#include "line_fixtures.h"

namespace qm::concordance {
namespace {

using testing::Pos;

struct WordCase {
  int32_t position;
  TSortInfoRec info;
  const char16_t* word;
};

// Names each case by what it asks, so test names do not change from run to
// run with the addresses inside the case.
void PrintTo(const WordCase& c, std::ostream* os) {
  *os << "position " << c.position << " start " << c.info.start_position << " length " << c.info.word_length;
}

class WordAtPositionTest : public ::testing::TestWithParam<WordCase> {};

// "so, <cat sat." with the hit "cat" at 5.
TEST_P(WordAtPositionTest, WordOfThePosition) {
  const WordCase& c = GetParam();
  TConcordEntryRec line;
  line.midpoint = 5;
  StoreSortInfoAtPosition(line, c.position, c.info);
  EXPECT_EQ(WordAtPosition(u"so, <cat sat.", line, c.position), c.word);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, WordAtPositionTest,
    ::testing::Values(WordCase{49, Pos(-5, 3), u"so"},   // the comma is not part of the word
                      WordCase{51, Pos(4, 4), u"sat"},   // a word that ends the line, without its full stop
                      WordCase{50, Pos(0, 3), u"<cat"},  // the hit keeps a tag bracket before it
                      WordCase{49, Pos(-6, 3), u""},     // starts before the line
                      WordCase{51, Pos(4, 9), u""},      // runs past the line
                      WordCase{52, Pos(8, 0), u""},      // no word kept there
                      WordCase{49, Pos(-3, 1), u""}));   // punctuation alone

}  // namespace
}  // namespace qm::concordance
