// UTF-8 <-> UTF-16: astral characters survive; ill-formed input is marked,
// not dropped.
#include "platform/rt/utf.h"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const std::u16string text = u"A\u00E9\u4E2D\U0001F600\U0010FFFF";
  EXPECT_EQ(Utf16ToUtf8(text), "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

TEST(Utf, IllFormedInputBecomesReplacementCharacters) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},              // impossible byte
      {"\xC3", u"\uFFFD"},                     // truncated sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong slash
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
  };
  for (const auto& [utf8, utf16] : cases) EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace qm::platform
