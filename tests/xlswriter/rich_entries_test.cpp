// Rich-format entries: properties applied to a base font, entries written
// for runs read from a file, shifted entries, and the width of a rich text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "xlswriter/xls_font.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_palette.h"
#include "xlswriter/xls_rich_string.h"

namespace qm::xlswriter {
namespace {

// Checks rich formatting in its textual form, entries such as "1-3(style:b;);", in both
// directions. ApplyRunStyle turns a property list and a base font index into a font table index,
// and RunToRichText writes a table font back as an entry; ParseRichText and ShiftRichText work on
// the text alone. The font table is the state these calls share: a fresh one holds just the base
// font at index 0, so the first font that differs from it gets index 1. The measuring tests use
// the same table to turn runs into widths.
struct TStyleCase {
  const char* Properties;
  std::function<void(TFontData&)> Expect;  // what the properties change in the default font
};

// The list may stand in parentheses, carry blanks around a value and lack its last semicolon.
// Where "sub" and "super" are both given, the result is superscript. Colours are hexadecimal in
// blue-green-red order, with or without "$" and in either letter case, so 0000FF is red and gives
// index 3.
const TStyleCase kStyleCases[] = {
    {"style:BIU;", [](TFontData& f) { f.Bold = f.Italic = f.Underline = true; }},
    {"style: i ;", [](TFontData& f) { f.Italic = true; }},
    {"script:sub;", [](TFontData& f) { f.SSStyle = TXLFontSSStyle::xlFontSSSub; }},
    {"script:sub super;", [](TFontData& f) { f.SSStyle = TXLFontSSStyle::xlFontSSSuper; }},
    {"color:0000FF;", [](TFontData& f) { f.ColorIndex = 3; }},
    {"color:$0000ff;", [](TFontData& f) { f.ColorIndex = 3; }},
    {"size:14;font: Times New Roman ;", [](TFontData& f) {
       f.Height = 14;
       SetFontName(f, u"Times New Roman");
     }},
    {"(style:b;font:Tahoma;size:8)", [](TFontData& f) {
       f.Bold = true;
       f.Height = 8;
       SetFontName(f, u"Tahoma");
     }},
    {"font:Tahoma;style:b;", [](TFontData& f) {
       f.Bold = true;
       SetFontName(f, u"Tahoma");
     }},
};

TEST(RichEntries, PropertiesChangeTheBaseFont) {
  for (const TStyleCase& c : kStyleCases) {
    TVirtualFontTable fonts;
    // A default TFontData equals entry 0 of a fresh table, so the case's change made to it by hand
    // must match the font that was added.
    TFontData expected;
    c.Expect(expected);
    const int index = ApplyRunStyle(c.Properties, 0, fonts);
    EXPECT_EQ(index, 1) << c.Properties;
    EXPECT_EQ(fonts.FontAt(index), expected) << c.Properties;
  }
}

TEST(RichEntries, LettersNeverClearAnAttribute) {
  TVirtualFontTable fonts;
  // ClearBuffer hands out the table's buffer font by reference. The change becomes an entry only
  // through SaveChangedBuffer, whose result is the index to use afterwards.
  fonts.ClearBuffer().Bold = true;
  const int bold = fonts.SaveChangedBuffer();
  const TFontData font = fonts.FontAt(ApplyRunStyle("style:i;", bold, fonts));
  EXPECT_TRUE(font.Bold);
  EXPECT_TRUE(font.Italic);
}

TEST(RichEntries, NoKnownKeyReturnsTheBaseFont) {
  TVirtualFontTable fonts;
  EXPECT_EQ(ApplyRunStyle("weight:heavy;", 0, fonts), 0);
  EXPECT_EQ(ApplyRunStyle("", 0, fonts), 0);
  // The count still being 1 shows that neither call added a copy of the base font.
  EXPECT_EQ(fonts.Count(), 1);
}

class RichReadRunTest : public ::testing::Test {
 protected:
  int AddFont(const std::function<void(TFontData&)>& Change) {
    Change(fonts.ClearBuffer());
    return fonts.SaveChangedBuffer();
  }
  TVirtualFontTable fonts;
};

// Size and name are written although only bold and the colour were set, so the entry carries them
// whatever base font it is applied to later.
TEST_F(RichReadRunTest, EntryCarriesStyleColourSizeAndName) {
  const int bold = AddFont([](TFontData& f) {
    f.Bold = true;
    f.ColorIndex = 8;
  });
  std::string entry;
  RunToRichText(1, 3, bold, entry, fonts);
  // Default colour 8 is cyan, 0xFFFF00 in blue-green-red order.
  EXPECT_EQ(entry, "1-3(style:b;color:FFFF00;size:10;font:Arial;);");
}

TEST_F(RichReadRunTest, AutomaticColourWritesNoColour) {
  const int superscript = AddFont([](TFontData& f) { f.SSStyle = TXLFontSSStyle::xlFontSSSuper; });
  std::string entry;
  RunToRichText(2, 2, superscript, entry, fonts);
  EXPECT_EQ(entry, "2-2(size:10;font:Arial;script:super;);");
}

TEST_F(RichReadRunTest, IndexOutsideTheTableGivesAnEmptyEntry) {
  std::string entry = "old";
  // The table holds one font, so 7 lies past its end and -1 before its start. The old text in the
  // entry shows that it is emptied, not left as it was.
  RunToRichText(1, 3, 7, entry, fonts);
  EXPECT_EQ(entry, "");
  RunToRichText(1, 3, -1, entry, fonts);
  EXPECT_EQ(entry, "");
}

TEST_F(RichReadRunTest, EntryAppliedAgainGivesTheSameFont) {
  const int font = AddFont([](TFontData& f) {
    f.Italic = f.Underline = true;
    f.ColorIndex = 3;
    f.Height = 12;
    f.SSStyle = TXLFontSSStyle::xlFontSSSub;
    SetFontName(f, u"Courier New");
  });
  std::string entry;
  RunToRichText(1, 4, font, entry, fonts);
  const auto entries = ParseRichText(entry);
  ASSERT_EQ(entries.size(), 1u);
  // The colour goes out as hexadecimal digits and must come back as index 3. Getting the same
  // index, not just an equal font, shows that the font already in the table is found again.
  EXPECT_EQ(ApplyRunStyle(entries[0].Properties, 0, fonts), font);
}

TEST(RichEntries, ShiftMovesEveryEntryAndKeepsItsProperties) {
  EXPECT_EQ(ShiftRichText("1-3(style:b;);", 8), "9-11(style:b;);");
  // Both ends move by the shift, so 4 - 5 becomes 7-8. Blanks around entries and positions are
  // dropped, while the properties are copied as they stand: "size:8" gains no semicolon.
  EXPECT_EQ(ShiftRichText(" 1-2(style:b;); 4 - 5(font:Tahoma;size:8);", 3),
            "4-5(style:b;);7-8(font:Tahoma;size:8);");
  EXPECT_EQ(ShiftRichText("", 5), "");
}

TEST(RichEntries, ParseKeepsEntriesInOrder) {
  // Entries keep the order of the text, not of their positions, which matters because a later
  // entry wins where two overlap. The tail without parentheses is dropped without an error.
  const auto entries = ParseRichText("3-4(style:i;);1-2(style:b;);trailing");
  const std::vector<TRichTextEntry> expected = {{3, 4, "style:i;"}, {1, 2, "style:b;"}};
  EXPECT_EQ(entries, expected);
}

class RichMeasureTest : public ::testing::Test {
 protected:
  TVirtualFontTable fonts;
};

TEST_F(RichMeasureTest, EmptyTextIsZeroAndShortTextAtLeastTwelve) {
  EXPECT_EQ(MeasureRichText(u"", 0, "", fonts, 0), 0);
  EXPECT_EQ(MeasureRichText(u"i", 0, "", fonts, 0), 12);
}

TEST_F(RichMeasureTest, PlainTextIsTheWidenedExtentOfTheBaseFont) {
  const std::u16string text = u"Keyness of words";
  const TTextExtent extent = GetTextExtent(text, 0, fonts);
  // The extent grows by about 3.5 percent plus 0.6 of an average character. With 16 characters and
  // an extent of 100 that is 3.75 + 103.5466, rounded to 107.
  const int expected = static_cast<int>(
      std::nearbyint(extent.Width * 0.6 / static_cast<double>(text.size()) + extent.Width * 1.035466));
  EXPECT_EQ(MeasureRichText(text, 0, "", fonts, 0), expected);
}

TEST_F(RichMeasureTest, LargerRunFontWidensTheText) {
  const std::u16string text = u"Keyness of words";
  const int plain = MeasureRichText(text, 0, "", fonts, 0);
  EXPECT_GT(MeasureRichText(text, 0, "1-7(size:20;);", fonts, 0), plain);
  // The text has 16 characters, so a run from 40 to 50 touches none of them.
  EXPECT_EQ(MeasureRichText(text, 0, "40-50(size:20;);", fonts, 0), plain);
}

TEST_F(RichMeasureTest, RotationNinetyGivesTheLineHeight) {
  const std::u16string text = u"Keyness of words";
  const int big = ApplyRunStyle("size:20;", 0, fonts);
  // Upright text needs 1.5 times the height of its tallest font, here that of the size 20 run over
  // "Keyness"; the length of the text plays no part.
  const int height = static_cast<int>(std::nearbyint(GetTextExtent(u"Keyness", big, fonts).Height * 1.5));
  EXPECT_EQ(MeasureRichText(text, 90, "1-7(size:20;);", fonts, 0), height);
}

}  // namespace
}  // namespace qm::xlswriter
