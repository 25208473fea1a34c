// The precomposed form (NFC).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/text/normalisation.h"

namespace qm::platform {
namespace {

// Each text is folded with FoldStringW and compared with its precomposed form. IsNFC is checked
// against the same table, and a last test covers a broken surrogate pair.
struct FoldCase {
  const char* what;
  std::u16string text;
  std::u16string folded;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.what; }

class Precomposition : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Precomposition, GivesNFC) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(FoldStringW(c.text), c.folded);
  EXPECT_TRUE(IsNFC(FoldStringW(c.text)));
  // IsNFC must say yes exactly when folding changes nothing, so the decomposed inputs also test
  // its refusal.
  EXPECT_EQ(IsNFC(c.text), c.text == c.folded);
}

// The angstrom sign is a single character that still changes, and U+1D400 stays because only
// compatibility forms turn it into a plain A.
INSTANTIATE_TEST_SUITE_P(
    Cases, Precomposition,
    ::testing::Values(
        FoldCase{"letter and accent", u"cafe\u0301", u"caf\u00E9"},
        FoldCase{"two marks in either order", u"a\u0323\u0302", u"\u1EAD"},
        FoldCase{"marks reordered then composed", u"a\u0302\u0323", u"\u1EAD"},
        FoldCase{"angstrom sign", u"\u212B", u"\u00C5"},
        FoldCase{"hangul jamo", u"\u1112\u1161\u11AB", u"\uD55C"},
        FoldCase{"already composed", u"Ström", u"Ström"},
        FoldCase{"pair kept", u"x\U0001D400", u"x\U0001D400"},
        FoldCase{"empty", u"", u""}));

TEST(Precomposition, KeepsAnUnpairedSurrogate) {
  const std::u16string text = {u'e', 0x0301, 0xD800, u'z'};
  EXPECT_EQ(FoldStringW(text), (std::u16string{0x00E9, 0xD800, u'z'}));
}

}  // namespace
}  // namespace qm::platform
