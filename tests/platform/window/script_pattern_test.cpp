// The patterns of "expect" lines: found or not as a regular expression
// says, and a pattern that would backtrack without end, or one nested past
// what can be compiled, refused with a reason instead of overflowing the
// stack.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/script_pattern.h"

namespace qm::platform {
namespace {

using TSearch = TScriptPattern::TSearch;

struct TPatternCase {
  const char* name;
  std::string pattern;
  std::string subject;
  TSearch expected;
};

void PrintTo(const TPatternCase& c, std::ostream* os) { *os << c.name; }

class ScriptPatternSearch : public ::testing::TestWithParam<TPatternCase> {};

TEST_P(ScriptPatternSearch, FindsWhatTheExpressionSays) {
  std::string why;
  const auto pattern = TScriptPattern::Compile(GetParam().pattern, why);
  ASSERT_NE(pattern, nullptr) << why;
  EXPECT_EQ(pattern->Search(GetParam().subject), GetParam().expected);
}

// A transcript with a line of a million characters, which a recursive
// matcher would descend once a character.
const std::string kLongTranscript = std::string(1'000'000, 'a') + "\nscript done\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptPatternSearch,
    ::testing::Values(TPatternCase{"Literal", "entries", "42 entries\n", TSearch::Found},
                      TPatternCase{"ClassAndRepeat", "[0-9]+ entries", "42 entries\n", TSearch::Found},
                      TPatternCase{"EscapedBrackets", "\\[yes no\\] -> yes", "[yes no] -> yes", TSearch::Found},
                      TPatternCase{"Absent", "[0-9]+ entries", "no entries\n", TSearch::NotFound},
                      TPatternCase{"AcrossLines", "first(.|\n)*second", "first\nthen\nsecond", TSearch::Found},
                      TPatternCase{"LongRun", "a+\nscript done", kLongTranscript, TSearch::Found},
                      // Backtracking a million levels deep, or without end:
                      // given up, with no stack spent on it.
                      TPatternCase{"DeepRepetition", "^(a|b)*c", kLongTranscript, TSearch::TooCostly},
                      TPatternCase{"ExponentialBacktracking", "(x+x+)+y", std::string(40, 'x') + "zy",
                                   TSearch::TooCostly},
                      TPatternCase{"InvalidUtf8Subject", "caf", "caf\xC3 \xFF", TSearch::Found}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptPatternCompile, RefusesWhatIsNoExpressionOrIsNestedTooDeeply) {
  for (const std::string& text : {std::string("(unclosed"), std::string(30'000, '('), std::string(30'000, '(') + "a" +
                                                                                         std::string(30'000, ')')}) {
    std::string why;
    EXPECT_EQ(TScriptPattern::Compile(text, why), nullptr) << text.substr(0, 20);
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace qm::platform
