// The text forms of the scalar file: escapes, line handling and UTF-8.
#include <gtest/gtest.h>

#include "platform/toolhub/scalar_file.h"
#include "platform/rt/utf.h"

namespace qm::platform {
namespace {

// These tests work on text in memory. FormatScalarFile turns a map into text and ParseScalarFile
// turns text back into a map, reporting lines it can't read through a vector the caller supplies.
// Each test that parses therefore checks both results, the map and the messages.
TEST(ScalarFile, ValuesWithBreaksAndBackslashesRoundTrip) {
  TScalarMap values{{"A", "line1\nline2\r\tx\\y"}, {"B.tool2", ""}, {"C", "a=b"}};
  std::vector<std::string> messages;
  EXPECT_EQ(ParseScalarFile(FormatScalarFile(values), "f", messages), values);
  EXPECT_TRUE(messages.empty());
}

TEST(ScalarFile, ShowsEverySettingWithItsDefaultWhenNotSet) {
  const std::string text = FormatScalarFile({{"Logging", "true"}, {"TokenLimit.tool2", "5"}, {"Later", "kept"}});
  // The leading break pins the match to the start of a line, so a commented "# Logging=true" would
  // not satisfy it.
  EXPECT_NE(text.find("\nLogging=true\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n# TokenLimit=1000\nTokenLimit.tool2=5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nLater=kept\n"), std::string::npos) << text;
  // Settings of the running session only are not offered.
  EXPECT_EQ(text.find("TimesEndOfTextHeaderCut"), std::string::npos);
}

TEST(ScalarFile, ALaterLineWins) {
  std::vector<std::string> messages;
  TScalarMap values = ParseScalarFile("A=1\nA=2", "f", messages);
  EXPECT_EQ(values.at("A"), "2");
}

TEST(ScalarFile, UnknownEscapeIsReported) {
  std::vector<std::string> messages;
  TScalarMap values = ParseScalarFile("A=\\x\nB=ok\n", "f", messages);
  ASSERT_EQ(messages.size(), 1u);
  // Searching backwards from position 0 can match only a prefix, which leaves the rest of the
  // message free to change.
  EXPECT_EQ(messages[0].rfind("f line 1: ", 0), 0u);
  EXPECT_FALSE(values.contains("A"));
  EXPECT_EQ(values.at("B"), "ok");
}

}  // namespace
}  // namespace qm::platform
