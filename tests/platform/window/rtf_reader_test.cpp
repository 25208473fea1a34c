// Rich text read back: what the writer writes comes back as the same
// paragraphs of runs; tab stops hold from \tx to the next \pard; escapes,
// unknown groups and a cut-off text are read without harm.
#include "platform/window/rtf_reader.h"

#include <gtest/gtest.h>

#include "platform/window/rtf_writer.h"

namespace qm::platform {
namespace {

TTextAttributes Looks(const char16_t* face, int32_t size, TFontStyles style, TColor colour, TColor back = clNone) {
  return {.Name = face, .Size = size, .Style = style, .Color = colour, .BackColor = back};
}

TEST(RtfReader, WhatTheWriterWritesComesBackRunForRun) {
  const std::vector<TRichParagraph> paragraphs = {
      {{{u"Key words of ", Looks(u"DejaVu Serif", 12, 0, 0x000000)},
        {u"ECONOMY", Looks(u"DejaVu Sans", 10, fsBold | fsUnderline, 0x0000FF, 0x00FFFF)}}},
      {{{u"caf\u00e9 \u0394\tx {y} \\z", Looks(u"DejaVu Serif", 9, fsItalic | fsStrikeOut, 0x808080)}}},
  };
  EXPECT_EQ(ParagraphsOfRtf(RtfOfParagraphs(paragraphs, true)), paragraphs);
}

TEST(RtfReader, HexEscapesSkippedGroupsAndACutOffTextAreReadSafely) {
  const std::vector<TRichParagraph> read =
      ParagraphsOfRtf("{\\rtf1{\\*\\generator x;}{\\fonttbl{\\f0 Sans;}}\\f0\\fs20 caf\\'e9\\par plain\\b bold");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].Text(), u"caf\u00e9");
  ASSERT_EQ(read[1].Runs.size(), 2u);
  EXPECT_EQ(read[1].Runs[1].Text, u"bold");
  EXPECT_EQ(read[1].Runs[1].Attributes.Style, fsBold);
  for (const char* cut : {"{\\rtf1\\", "{\\rtf1\\'4", "{\\rtf1\\u-", "}}}{", ""})
    EXPECT_NO_THROW(ParagraphsOfRtf(cut)) << cut;
}

TEST(RtfReader, TabStopsHoldForTheParagraphsAfterThemUntilPard) {
  // Twips become pixels of the screen (15 twips a pixel), in order.
  const std::vector<TRichParagraph> read = ParagraphsOfRtf(
      "{\\rtf1 plain\\par\\pard\\tx1890\\tx300 a\\tab b\\par c\\tab d\\par\\pard e\\par}");
  ASSERT_EQ(read.size(), 4u);
  EXPECT_TRUE(read[0].TabStops.empty());
  EXPECT_EQ(read[1].TabStops, (std::vector<int32_t>{20, 126}));
  EXPECT_EQ(read[1].Text(), u"a\tb");
  EXPECT_EQ(read[2].TabStops, (std::vector<int32_t>{20, 126}));
  EXPECT_TRUE(read[3].TabStops.empty());
}

}  // namespace
}  // namespace qm::platform
