// Format and number formatting.
#include "platform/rt/format.h"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

// Runs patterns with typed arguments through Format and compares the whole result, then checks the
// plain number formatters. A directive that cannot be served, through a missing argument, a wrong
// type or an unknown letter, yields a question mark while the rest of the text goes on.
struct TFormatCase {
  const char16_t* pattern;
  std::initializer_list<TFormatArg> args;
  const char16_t* expected;
};

TEST(Format, DirectivesTable) {
  const TFormatCase cases[] = {
      {u"%s : %d", {std::u16string(u"Sort"), int64_t{2}}, u"Sort : 2"},
      {u"%d%%", {int64_t{-7}}, u"-7%"},
      {u"%d files", {3.0}, u"3 files"},
      {u"%5d|%-5d|", {int64_t{42}, int64_t{42}}, u"   42|42   |"},
      {u"%.2d:%.2d", {int64_t{5}, int64_t{9}}, u"5:9"},
      {u"%3.2f%%", {12.3456}, u"12.35%"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%.0n", {int64_t{-1234}}, u"-1,234"},
      {u"%x", {int64_t{255}}, u"FF"},
      {u"%s and %s", {std::u16string(u"one")}, u"one and ?"},
      {u"%d", {std::u16string(u"text")}, u"?"},
      {u"%s", {int64_t{1}}, u"?"},
      {u"%q", {int64_t{1}}, u"?"},
      {u"trailing %", {}, u"trailing ?"},
      {u"\U0001F600 %s", {std::u16string(u"\U0001D11E")}, u"\U0001F600 \U0001D11E"},
  };
  for (const TFormatCase& c : cases) EXPECT_EQ(Format(c.pattern, c.args), c.expected);
}

TEST(Format, HugeWidthIsBounded) {
  // The width is cut to 1000, so a pattern cannot ask for a huge string.
  EXPECT_EQ(Format(u"%99999999999d", {int64_t{1}}).size(), 1000u);
}

TEST(NumberFormatting, FixedAndSignificant) {
  EXPECT_EQ(FormattedWithDecimals(0.0, 2), u"0.00");
  // Rounding comes before grouping: 999.999 grows to four digits before the point and so gains a
  // separator.
  EXPECT_EQ(FormattedWithDecimals(999.999, 2), u"1,000.00");
  EXPECT_EQ(FormattedWithDecimals(1234.5, 1, false), u"1234.5");
  EXPECT_EQ(FixedSignificant(0.0, 2), u"0.00");
  EXPECT_EQ(FixedSignificant(12345.678, 2), u"12345.68");
  // Seven digits are kept in all, so with six before the point only one decimal is left, where
  // 12345.678 above still gets its two.
  EXPECT_EQ(FixedSignificant(123456.78, 2), u"123456.8");
  EXPECT_EQ(FixedSignificant(0.123456, 2), u"0.12");
  // The value is beyond the 32-bit range.
  EXPECT_EQ(IntToDecStr(-9000000000LL), u"-9000000000");
  EXPECT_EQ(BooleanToStr(true), u"True");
}

}  // namespace
}  // namespace qm::platform
