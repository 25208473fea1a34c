// Where a decoded chunk may end: after its last line break, else its last
// space, outside markup that may still be open there, counting no blank an
// entity stood for; and the same place found again in the raw bytes.
#include "textinput/chunk_end.h"

#include <gtest/gtest.h>

#include <string>

#include "textinput/raw_text.h"

namespace qm::textinput {
namespace {

struct TEndCase {
  const char* what;
  std::u16string text;
  std::size_t end;
  std::vector<std::size_t> made_blanks = {};
  bool spaces_join_words = false;
};

TEST(ChunkEnd, EndsAfterABlankOutsideMarkupThatMayBeOpen) {
  const std::u16string long_tag = u"<" + std::u16string(40, u'x');
  const TEndCase cases[] = {
      {"after the last line break", u"a b\nc d", 4},
      {"after the last space without one", u"a b c", 4},
      {"nowhere in a run without blanks", u"a,b;c", 0},
      {"after a closed tag", u"<b>x y", 5},
      {"not inside a tag over two lines", u"x <tag\nhidden> y", 15},
      {"not inside a tag still open", u"x <tag\nhid", 2},
      {"not after a stray opening the chunk shows no end of", u"a < b\nc", 2},
      {"after a stray opening another one follows", u"a < b < c\nd", 6},
      {"after an opening farther back than markup reaches", long_tag + u"\ny", 42},
      {"nowhere when only spaces are and they join words", u"a b", 0, {}, true},
      {"after a line break when spaces join words", u"a\nb c", 2, {}, true},
      {"not after a blank an entity stood for", u"a\nb\nc", 2, {3}},
      {"nowhere when every blank is an entity's", u"a\nb", 0, {1}},
  };
  for (const TEndCase& c : cases) {
    TChunkEndRules rules;
    rules.markup = {{u'<', u">"}};
    rules.markup_span = 20;
    rules.spaces_join_words = c.spaces_join_words;
    EXPECT_EQ(ChunkEndIn(c.text, rules, c.made_blanks), c.end) << c.what;
    // An 8-bit chunk ends at the same place.
    const std::string bytes(c.text.begin(), c.text.end());
    EXPECT_EQ(ChunkEndIn(bytes, rules, c.made_blanks), c.end) << c.what << " (8-bit)";
  }
}

// The blank a chunk ends after is found again in its bytes by the blanks
// after it, in every encoding, an entity's blank not counted.
TEST(ChunkEnd, TheBlankIsFoundAgainInTheBytes) {
  struct TBytesCase {
    const char* what;
    std::string bytes;
    std::size_t text_start;
    bool utf16;
    bool big_endian;
    std::size_t blanks_after;
    std::size_t after;  // 0: none
  };
  const TBytesCase cases[] = {
      {"the last blank", "ab c\nd", 0, false, false, 0, 5},
      {"a blank before two more", "a b c\nd", 0, false, false, 2, 2},
      {"fewer blanks than asked", "a b", 0, false, false, 1, 0},
      {"after a signature", "\xEF\xBB\xBF" "a b", 3, false, false, 0, 5},
      {"UTF-16 little-endian", std::string("\xFF\xFE" "a\0 \0b\0", 8), 2, true, false, 0, 6},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0a\0 \0b", 8), 2, true, true, 0, 6},
      {"not a UTF-16 unit's high byte", std::string("\xFF\xFE" "a\x20" "b\0", 6), 2, true, false, 0, 0},
  };
  for (const TBytesCase& c : cases)
    EXPECT_EQ(AfterBlankFromEnd(c.bytes, c.text_start, c.utf16, c.big_endian, c.blanks_after + 1), c.after)
        << c.what;

  const std::u16string decoded = u"a\nb c&#32;d\ne";  // as an entity's blank stays written
  const std::u16string replaced = u"a\nb c d\ne";
  EXPECT_EQ(BlanksFrom(replaced, 2, {5}), 2u);
  EXPECT_EQ(AfterBlankFromEnd(std::string(decoded.begin(), decoded.end()), 0, false, false, 3), 2u);
}

}  // namespace
}  // namespace qm::textinput
