// Where the text view cuts a long paragraph into the pieces its text
// library lays out one at a time: no piece too long, none ending inside a
// letter with its marks or inside a surrogate pair, and pieces of words
// ending after a blank.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gtk/gtk_text_pieces.h"

namespace qm::platform::gtk {
namespace {

std::u16string Repeated(const std::u16string& part, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

struct TPiecesCase {
  const char* name;
  std::u16string text;
  // Whether each piece but the last ends after a blank.
  bool ends_after_blanks;
};

TEST(LaidOutPieces, CutLongParagraphsBetweenWholeCharacters) {
  const std::vector<TPiecesCase> cases = {
      {"one word", std::u16string(600, u'q'), false},
      {"words", Repeated(u"river stone ", 100), true},
      {"a word and blanks", std::u16string(400, u'q') + u"   " + std::u16string(400, u'q'), false},
      {"letters with marks", Repeated(u"e\u0301\u0327", 300), false},
      {"surrogate pairs", Repeated(u"\U0001D400", 300), false},
      {"an emoji sequence", Repeated(u"\U0001F469\u200D\U0001F4BB", 200), false},
  };
  for (const TPiecesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::size_t> ends = LaidOutPieceEnds(c.text);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back(), c.text.size());
    std::size_t from = 0;
    for (std::size_t end : ends) {
      EXPECT_GT(end, from);
      EXPECT_LE(end - from, kLongestLaidOutPiece);
      if (end < c.text.size()) {
        const char16_t next = c.text[end];
        EXPECT_FALSE(next >= 0xDC00 && next <= 0xDFFF) << "a surrogate pair split at " << end;
        EXPECT_FALSE(next == 0x0301 || next == 0x0327 || next == 0x200D || c.text[end - 1] == 0x200D)
            << "a mark or joined character cut off at " << end;
        if (c.ends_after_blanks) {
          EXPECT_EQ(c.text[end - 1], u' ') << "a word cut at " << end;
        }
      }
      from = end;
    }
    EXPECT_GT(ends.size(), 2U) << "a long paragraph in one piece";
  }
}

TEST(LaidOutPieces, LeaveAParagraphOfOrdinaryLengthWhole) {
  for (const std::u16string& text : {std::u16string(), std::u16string(kLongestLaidOutPiece, u'q')})
    EXPECT_EQ(LaidOutPieceEnds(text), std::vector<std::size_t>{text.size()});
}

}  // namespace
}  // namespace qm::platform::gtk
