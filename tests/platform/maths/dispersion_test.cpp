// Juilland's D against the worked cases.
#include "platform/maths/dispersion.h"

#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/maths/worked_cases.h"

namespace qm::platform {
namespace {

// Reads each worked row's division counts from one text cell, split at white space, and compares
// DispersionValue with the expected D. Reading stops at the first piece that is not a number. A
// second test covers the index argument: one past the end is cut to the last count, and a negative
// one or an empty list gives 0.0.
std::vector<double> CountsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> counts;
  for (double c; in >> c;) counts.push_back(c);
  return counts;
}

class DispersionCases : public ::testing::TestWithParam<testing::TWorkedCase> {};

TEST_P(DispersionCases, MatchesJuillandsD) {
  const std::vector<double> counts = CountsOf(GetParam().at("division_counts"));
  const double expected = testing::Number(GetParam(), "juilland_d");
  // The second argument is the last index, not the number of counts: five divisions pass 4.
  EXPECT_TRUE(testing::NearRelative(DispersionValue(counts, static_cast<int32_t>(counts.size()) - 1), expected, 1e-9));
}

INSTANTIATE_TEST_SUITE_P(Worked, DispersionCases,
                         ::testing::ValuesIn(testing::ReadWorkedCases("dispersion_cases.csv")),
                         [](const auto& info) { return testing::CaseName(info.param, {"division_counts"}); });

TEST(DispersionValue, LastIndexBoundsTheCountsRead) {
  const std::vector<double> counts{3, 3, 3, 0, 0};
  EXPECT_EQ(DispersionValue(counts, 2), 1.0);   // only the even first three
  EXPECT_EQ(DispersionValue(counts, 99), DispersionValue(counts, 4));  // never past the end
  EXPECT_EQ(DispersionValue(counts, -1), 0.0);
  EXPECT_EQ(DispersionValue({}, 0), 0.0);
}

}  // namespace
}  // namespace qm::platform
