// UTF-8 <-> UTF-16: astral characters survive; ill-formed input is marked,
// not dropped; a file name of any bytes comes back as it was.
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

TEST(Utf, FileNamesOfAnyBytesComeBackWhole) {
  const std::string names[] = {
      "/texts/caf\xE9 \xE0\xE8.txt",            // Latin-1
      "/texts/caf\xC3\xA9.txt",                 // UTF-8
      "\xC3", "\xC0\xAF", "\xED\xA0\x80",        // truncated, overlong, an encoded surrogate
      "\xF0\x9F\x98\x80\xFF",                   // an astral character before a stray byte
      "\xEF\xBF\xBD",                           // a real replacement character
  };
  for (const std::string& name : names) EXPECT_EQ(FileNameToUtf8(FileNameToUtf16(name)), name) << name;
  EXPECT_EQ(FileNameToUtf16("caf\xE9"), u"caf\xDCE9");
  // Well-formed names convert as any text does.
  EXPECT_EQ(FileNameToUtf16("caf\xC3\xA9"), Utf8ToUtf16("caf\xC3\xA9"));
  EXPECT_EQ(FileNameToUtf8(u"\U0001F600"), Utf16ToUtf8(u"\U0001F600"));
}

}  // namespace
}  // namespace qm::platform
