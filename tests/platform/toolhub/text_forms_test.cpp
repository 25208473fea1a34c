// The text forms of the scalar file: escapes, line handling and UTF-8.
#include <gtest/gtest.h>

#include "platform/toolhub/scalar_file.h"
#include "platform/toolhub/utf8_text.h"

namespace qm::platform {
namespace {

TEST(ScalarFile, ValuesWithBreaksAndBackslashesRoundTrip) {
  TScalarMap values{{"A", "line1\nline2\r\tx\\y"}, {"B.tool2", ""}, {"C", "a=b"}};
  std::vector<std::string> messages;
  EXPECT_EQ(ParseScalarFile(FormatScalarFile(values), "f", messages), values);
  EXPECT_TRUE(messages.empty());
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
  EXPECT_EQ(messages[0].rfind("f line 1: ", 0), 0u);
  EXPECT_FALSE(values.contains("A"));
  EXPECT_EQ(values.at("B"), "ok");
}

TEST(Utf8Text, SurrogatePairsRoundTrip) {
  const std::u16string text = u"a\u00e9\u2019\U0001F600";
  EXPECT_EQ(Utf16ToUtf8(text), "a\xC3\xA9\xE2\x80\x99\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

TEST(Utf8Text, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");        // overlong "/"
  EXPECT_EQ(Utf8ToUtf16("\xE2\x80"), u"\uFFFD");        // cut short
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");    // a surrogate
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // lone high surrogate
}

}  // namespace
}  // namespace qm::platform
