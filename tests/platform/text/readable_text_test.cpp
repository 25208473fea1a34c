// Readable forms of fixed settings texts, and the UTF-16 byte swap.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/text/encoding_detection.h"
#include "platform/text/readable_text.h"

namespace qm::platform {
namespace {

// Fixed-width fields and marker texts are turned into readable strings, and UTF-16 units have
// their bytes swapped in place.
TEST(ReadableText, TenCharacterFieldEndsAtTheFirstNul) {
  std::array<char16_t, 10> field{u'#', u'$', u'\0', u'x'};
  EXPECT_EQ(TenWideCharTostring(field), u"#$");
  // A full field has no NUL, so reading must stop after ten characters.
  std::array<char16_t, 10> full;
  full.fill(u'-');
  EXPECT_EQ(TenWideCharTostring(full), u"----------");
}

TEST(ReadableText, ControlCharactersOfMarkersBecomeEscapes) {
  EXPECT_EQ(EncodedCRLFTABToReadableStr(u"<p>\r\n\t."), u"<p>\\r\\n\\t.");
  // A typed backslash is doubled, which keeps it distinct from an escaped line feed.
  EXPECT_EQ(EncodedCRLFTABToReadableStr(u"a\\n"), u"a\\\\n");
  EXPECT_EQ(EncodedCRLFTABToReadableStr(u""), u"");
}

TEST(ByteOrder, SwapsEveryUnitIncludingPairs) {
  std::u16string text = u"A\U0001F600";
  // Each surrogate is swapped by itself: D83D DE00 becomes 3DD8 00DE.
  StrSwapByteOrder(text);
  EXPECT_EQ(text, (std::u16string{0x4100, 0x3DD8, 0x00DE}));
  StrSwapByteOrder(text);
  EXPECT_EQ(text, u"A\U0001F600");
}

}  // namespace
}  // namespace qm::platform
