// Bracket checks of computed-column formulas and the widths the columns
// dialog converts.
#include "views/formula_brackets.h"

#include <gtest/gtest.h>

#include "views/column_widths.h"

namespace qm::views {
namespace {

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

TEST(BracketsBalance, EveryCloseFollowsItsOpen) {
  struct TCase {
    std::u16string formula;
    bool balanced;
  };
  const TCase cases[] = {
      {u"1 + 2", true},  {u"(1 + 2) * [3]", true}, {u"(1 + 2", false},
      {u"1 + 2)", false},
      // Balanced in total but closed before it opens.
      {u")1 + 2(", false}, {u"(1 + 2])", false}, {u"", true},
  };
  for (const TCase& c : cases) EXPECT_EQ(BracketsBalance(c.formula), c.balanced) << Narrow(c.formula);
}

TEST(WithPrecedenceBrackets, WrapsProductsThatFollowASum) {
  struct TCase {
    std::u16string typed;
    std::u16string offered;
  };
  const TCase cases[] = {
      {u"1 + 2 * 3", u"1 +( 2 * 3)"},
      {u"2 * 3 + 1", u"2 * 3 + 1"},
      {u"1-4/2+1", u"1-(4/2)+1"},
      {u"1 + 2 \u00D7 3 \u00F7 4", u"1 +( 2 \u00D7 3 \u00F7 4)"},
      {u"(1 + 2) * 3", u"(1 + 2) * 3"},
      {u"10 - 0\u00B75 * 4 + 1", u"10 -( 0\u00B75 * 4 )+ 1"},
      {u"1 + sqrt(4) * 3", u"1 + sqrt(4) * 3"},
      // A product after a named term: the opening bracket lands after the
      // name, which the list then cannot read.
      {u"1 + pi * 3", u"1 + pi( * 3)"},
  };
  for (const TCase& c : cases) EXPECT_EQ(WithPrecedenceBrackets(c.typed), c.offered) << Narrow(c.typed);
}

TEST(ColumnWidths, PixelsFromInchesAndCentimetresHalvesToEven) {
  using enum TColumnWidthUnits;
  EXPECT_EQ(WidthInPixels(1.5, Inches, 96), 144);
  EXPECT_EQ(WidthInPixels(2.54, Centimetres, 96), 96);
  EXPECT_EQ(WidthInPixels(25.5 / 96, Inches, 96), 26);
  EXPECT_EQ(WidthInPixels(26.5 / 96, Inches, 96), 26);
  EXPECT_EQ(WidthInPixels(-1, Inches, 96), 0);
  EXPECT_DOUBLE_EQ(ShownWidth(144, Inches, 96), 1.5);
  EXPECT_DOUBLE_EQ(ShownWidth(-144, Centimetres, 96), 1.5 * inch_to_cm);
  EXPECT_DOUBLE_EQ(ConvertedWidth(1.5, Inches, Centimetres), 1.5 * inch_to_cm);
  EXPECT_DOUBLE_EQ(ConvertedWidth(2.54, Centimetres, Inches), 1.0);
}

}  // namespace
}  // namespace qm::views
