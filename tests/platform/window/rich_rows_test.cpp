// A rich edit's paragraph broken into rows, with a word far wider than a
// row: every character placed once, in order, within the row; the words
// after it on its last row, after its end; the work measured growing with
// the word's length; and widths counted as the text library counts them,
// in 32-bit units of 1/1024 pixel that a whole long word overflows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/rich_edit.h"
#include "platform/window/rich_rows.h"

namespace qm::platform {
namespace {

// Rows of 76 letters: none of the words below ends a row.
constexpr int32_t kRowWidth = 610;

// Letters 8 pixels wide, blanks 4, the second half of a surrogate pair
// nothing; summed in the text library's units, which wrap past 2^31.
class TLibraryMeasure {
public:
  TTextSize operator()(const std::u16string& text, const TTextAttributes&) {
    measured += text.size();
    uint32_t units = 0;
    for (char16_t c : text) units += (c == u' ' ? 4U : c >= 0xDC00 && c <= 0xDFFF ? 0U : 8U) * 1024U;
    return {static_cast<int32_t>(units) / 1024, 12};
  }
  // Characters measured, over all calls.
  std::size_t measured = 0;
};

constexpr TColor kReached = 0x0099FF;

struct TLongWordCase {
  const char* what;
  std::u16string word;
};

// "start", the word, then "end start end" as the Details viewer draws a
// hit reached and a hit highlighted: runs of their own looks.
TRichParagraph ParagraphAround(const std::u16string& word) {
  TTextAttributes reached, highlighted;
  reached.BackColor = kReached;
  highlighted.BackColor = 0x00FFFF;
  return {{{u"start " + word + u" ", {}}, {u"end", reached}, {u" start ", {}}, {u"end", highlighted}}};
}

TEST(RichRowsTest, AWordWiderThanARowFillsRowsInOrderWithTheWordsAfterItsEnd) {
  std::u16string pairs;
  for (int i = 0; i < 5000; ++i) pairs += u"\U0001F600";
  const std::vector<TLongWordCase> cases = {
      {"20,000 letters", std::u16string(20'000, u'q')},
      {"160,000 letters", std::u16string(160'000, u'q')},
      {"300,000 letters, past the text library's units", std::u16string(300'000, u'q')},
      {"surrogate pairs", pairs},
  };
  for (const TLongWordCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TRichParagraph paragraph = ParagraphAround(c.word);
    TLibraryMeasure measure;
    const std::vector<TRichRow> rows =
        WrappedRows(paragraph, kRowWidth, [&](const std::u16string& text, const TTextAttributes& look) {
          return measure(text, look);
        });
    const std::u16string text = paragraph.Text();
    EXPECT_LE(measure.measured, 10 * text.size()) << "the work grows faster than the text";
    ASSERT_GT(rows.size(), c.word.size() * 8 / kRowWidth / 2) << "the word is not broken across rows";

    std::u16string placed;
    for (const TRichRow& row : rows) {
      ASSERT_EQ(row.Start, static_cast<int32_t>(placed.size()));
      int32_t x = 0;
      for (const TRichPiece& piece : row.Pieces) {
        ASSERT_EQ(piece.X, x) << "row " << &row - rows.data();
        ASSERT_LE(piece.Text.size(), kLongestRichPiece);
        ASSERT_FALSE(piece.Text.front() >= 0xDC00 && piece.Text.front() <= 0xDFFF) << "a surrogate pair split";
        x += piece.Width;
        placed += piece.Text;
      }
      // The blank after the word may run past the edge, as a screen's
      // text view lets it.
      const bool ends_in_blank = !row.Pieces.empty() && row.Pieces.back().Text == u" ";
      EXPECT_LE(x - (ends_in_blank ? 4 : 0), kRowWidth) << "row " << &row - rows.data();
    }
    EXPECT_TRUE(placed == text) << "the characters placed are not the paragraph's";

    // The hit reached stands on the last row, just after the word's end
    // and its blank; the other words follow it.
    const std::vector<TRichPiece>& last = rows.back().Pieces;
    const auto reached = std::find_if(last.begin(), last.end(),
                                      [](const TRichPiece& piece) { return piece.Look.BackColor == kReached; });
    ASSERT_NE(reached, last.end()) << "the hit is not on the last row";
    ASSERT_GE(reached - last.begin(), 2);
    EXPECT_EQ(reached->Text, u"end");
    EXPECT_EQ((reached - 1)->Text, u" ");
    EXPECT_EQ((reached - 2)->Text.back(), c.word.back());
    EXPECT_GT(reached->X, 0) << "the hit is drawn over the long word's start";
    EXPECT_EQ(last.back().Text, u"end");
  }
}

}  // namespace
}  // namespace qm::platform
