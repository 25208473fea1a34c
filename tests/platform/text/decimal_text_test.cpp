// Whole numbers typed into grid cells.
#include "platform/text/decimal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::platform {
namespace {

struct DecimalCase {
  const char* name;
  std::u16string text;
  bool parsed;
  int32_t value;  // what value holds afterwards; it starts as 77
};

class DecimalTextTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTextTest, TakesOnlyAWholeDecimalNumber) {
  const DecimalCase& c = GetParam();
  int32_t value = 77;
  EXPECT_EQ(ParsedDecimalInteger(c.text, value), c.parsed);
  EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalTextTest,
    ::testing::Values(DecimalCase{"Plain", u"1234", true, 1234}, DecimalCase{"Negative", u"-12", true, -12},
                      DecimalCase{"Largest", u"2147483647", true, 2147483647},
                      DecimalCase{"Empty", u"", false, 77},
                      DecimalCase{"PlusSign", u"+5", false, 77},
                      DecimalCase{"Blank", u" 5", false, 77},
                      // A number followed by anything else must not leave its
                      // leading digits behind.
                      DecimalCase{"TrailingLetters", u"12a", false, 77},
                      DecimalCase{"TooLarge", u"2147483648", false, 77},
                      DecimalCase{"WideDigits", u"\uFF11\uFF12", false, 77}),
    [](const ::testing::TestParamInfo<DecimalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qm::platform
