// The de-duplicating font and cell-format tables, the palette's colour
// mapping and the screen measures.
#include <gtest/gtest.h>

#include <cmath>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_font.h"
#include "xlswriter/xls_format_xf.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_palette.h"

namespace qm::xlswriter {
namespace {

// Checks the font and cell-format tables, the colour palette and the unit conversions used for
// layout. Both tables are edited through a buffer: loading copies an entry into it, the caller
// changes the copy, and saving returns the index of an equal entry or of a newly added one. Cell
// formats refer to fonts by index, so fonts have to be saved first. The measures depend on one
// screen density shared by the whole process.
TEST(FormatsFontTable, StartsWithTheDefaultFont) {
  TVirtualFontTable table;
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetFont(0), TFontData());
}

TEST(FormatsFontTable, EqualFontsShareOneEntry) {
  TVirtualFontTable table;
  table.LoadFontToBuffer(0).Bold = true;
  EXPECT_EQ(table.SaveChangedBuffer(), 1);
  // Entry 0 is still the default here, because the earlier edit changed only the buffer's copy.
  // The same edit therefore yields an equal font, and the save finds entry 1.
  table.LoadFontToBuffer(0).Bold = true;
  EXPECT_EQ(table.SaveChangedBuffer(), 1);
  EXPECT_EQ(table.Count(), 2);

  table.LoadFontToBuffer(1);
  EXPECT_EQ(table.SaveChangedBuffer(), 1);  // saved unchanged
  // Resets the buffer to the default font, so the next save matches entry 0.
  table.ClearBuffer();
  EXPECT_EQ(table.SaveChangedBuffer(), 0);  // the default font again
  table.LoadFontToBuffer(1);
  // This save skips the search and appends even an equal font, hence index 2.
  EXPECT_EQ(table.SaveChangedBufferWithDuplicates(), 2);
  EXPECT_EQ(table.Count(), 3);
}

TEST(FormatsFontTable, ClearLeavesNoEntriesUntilTheNextSave) {
  TVirtualFontTable table;
  table.LoadFontToBuffer(0).Italic = true;
  table.SaveChangedBuffer();
  // Clear removes the default font too, so index 0 is invalid until something is saved. Saving
  // with duplicates then numbers the fonts in the order they arrive, and indexes stored in a file
  // keep pointing at the right ones.
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_THROW(table.LoadFontToBuffer(0), EListError);
  EXPECT_EQ(table.SaveChangedBufferWithDuplicates(), 0);
  EXPECT_EQ(table.SaveChangedBufferWithDuplicates(), 1);  // the file's numbering is kept
}

// FontAt reads an entry without loading it, so a caller holding a reference to the buffer can look
// up another font in the middle of an edit.
TEST(FormatsFontTable, FontAtLeavesTheEditBufferAlone) {
  TVirtualFontTable table;
  table.LoadFontToBuffer(0).Bold = true;
  const int bold = table.SaveChangedBuffer();
  TFontData& buffer = table.LoadFontToBuffer(0);
  buffer.Italic = true;
  EXPECT_TRUE(table.FontAt(bold).Bold);
  EXPECT_TRUE(buffer.Italic);
  EXPECT_THROW(table.FontAt(-1), EListError);
}

TEST(FormatsXFTable, BoldCellsShareFontAndFormat) {
  TVirtualFontTable fonts;
  TVirtualXFTable formats;
  EXPECT_EQ(formats.Count(), 1);
  EXPECT_EQ(formats.DefaultIndex(), 0);

  // The font is saved before the cell format because the format stores its index. On the second
  // call the equal bold font returns index 1 again, which makes the two formats equal as well, so
  // they share an entry. Without shared fonts, the formats would differ in FontIndex.
  auto makeBold = [&](int xfIndex) {
    const int fontIndex = formats.LoadXFToBuffer(xfIndex).FontIndex;
    fonts.LoadFontToBuffer(fontIndex).Bold = true;
    const int boldFont = fonts.SaveChangedBuffer();
    formats.LoadXFToBuffer(xfIndex).FontIndex = static_cast<uint16_t>(boldFont);
    return formats.SaveChangedBuffer();
  };
  const int first = makeBold(formats.DefaultIndex());
  const int second = makeBold(formats.DefaultIndex());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, first);
  EXPECT_EQ(fonts.Count(), 2);
  EXPECT_EQ(formats.Count(), 2);
  EXPECT_EQ(formats.GetXF(first).FontIndex, 1);
}

TEST(FormatsXFTable, UpdateDefaultIndexFindsOrAddsTheDefault) {
  TVirtualXFTable formats;
  // A new table already holds the default at 0. Clearing it lets the default arrive second, as it
  // may in a file, and UpdateDefaultIndex then finds it at 1 without adding anything.
  formats.Clear();
  formats.ClearBuffer().HAlign = TCellHAlignment::xlHAlignCenter;
  formats.SaveChangedBufferWithDuplicates();
  formats.ClearBuffer();
  formats.SaveChangedBufferWithDuplicates();
  formats.UpdateDefaultIndex();
  EXPECT_EQ(formats.DefaultIndex(), 1);
  EXPECT_EQ(formats.Count(), 2);

  formats.Clear();
  formats.ClearBuffer().Wrap = true;
  formats.SaveChangedBufferWithDuplicates();
  // Only the wrapped format is present, so the default is appended at 1.
  formats.UpdateDefaultIndex();
  EXPECT_EQ(formats.DefaultIndex(), 1);
  EXPECT_EQ(formats.GetXF(1), TXFData());
}

// Colours.

struct TColorCase {
  // Red is in the low byte: 0x0000FF is red and 0x800000 is navy. Values with the top bit set,
  // such as 0x80000008, name a system colour and are resolved before matching.
  TColor color;
  TXLColorIndex index;
};

class FormatsPaletteNearest : public ::testing::TestWithParam<TColorCase> {};

// An unchanged palette and the free function must agree on each colour.
TEST_P(FormatsPaletteNearest, MapsToTheNearestEntry) {
  TXLPalette palette;
  EXPECT_EQ(palette.ColorToXLSColorIndex(GetParam().color), GetParam().index);
  EXPECT_EQ(NearestDefaultColorIndex(GetParam().color), GetParam().index);
}

// On a tie the lower index wins. 0xE0E0E0 differs from both of its candidates by 31, 20 and 20 in
// some order, so the squared distance is 1761 either way.
INSTANTIATE_TEST_SUITE_P(Colors, FormatsPaletteNearest,
                         ::testing::Values(TColorCase{0x0000FF, 3},       // pure red
                                         TColorCase{0x000000, 1},       // black
                                         TColorCase{0xFFFFFF, 2},       // white
                                         TColorCase{0xE0E0E0, 24},      // as near 0xFFCCCC as 0xCCFFCC: the lower wins
                                         TColorCase{0x800000, 11},      // navy, first of its two entries
                                         TColorCase{0x333333, 56},      // the last entry
                                         TColorCase{0x0000F0, 3},       // near red
                                         TColorCase{0x80000008, 1},     // window text: black
                                         TColorCase{0x80000005, 2}));  // window: white

TEST(FormatsPalette, IndexesAndDefaultColours) {
  TXLPalette palette;
  EXPECT_EQ(palette.ColorCount(), 56);
  // GetColor counts from 0, while the colour-index functions count from 1, so position 55 is the
  // colour with index 56.
  EXPECT_EQ(palette.GetColor(0), 0x000000u);
  EXPECT_EQ(palette.GetColor(55), 0x333333u);
  EXPECT_EQ(palette.XLSColorIndexToColorRGB(3), 0x0000FFu);
  EXPECT_EQ(DefaultPaletteColor(5), 0xFF0000u);
  EXPECT_THROW(palette.GetColor(56), EListError);
  EXPECT_THROW(palette.XLSColorIndexToColorRGB(57), EListError);
  EXPECT_THROW(DefaultPaletteColor(0), EListError);
  // The channels differ by 3, 4 and 4, and 9 + 16 + 16 = 41.
  EXPECT_EQ(ColorDistance(0x000000, 0x030404), 6);  // sqrt(41) rounded
}

// File values 8 to 65 map to indexes 1 to 58 by subtracting 7: 63 gives 56 and 64 gives 57. Values
// outside that range fall back to index 1.
TEST(FormatsPalette, BiffColourValues) {
  struct {
    uint16_t icv;
    TXLColorIndex index;
  } const cases[] = {{8, 1}, {63, 56}, {64, 57}, {65, 58}, {7, 1}, {0, 1}, {66, 1}, {0x7F, 1}};
  for (const auto& c : cases) EXPECT_EQ(IcvToColorIndex(c.icv), c.index) << c.icv;
  EXPECT_EQ(ColorIndexToIcv(1), 8);
  EXPECT_EQ(ColorIndexToIcv(57), 64);
  EXPECT_EQ(ColorIndexToIcv(58), 65);
}

// Measures.

class FormatsMeasures : public ::testing::Test {
protected:
  // The density outlives a test, so it is put back here, even after a failed check, to keep it
  // from leaking into later tests.
  void TearDown() override { SetScreenPixelsPerInch(96); }
};

// A width of 1 takes 12 pixels: 7 for the character and 5 of padding. From there (64 - 5) / 7
// gives 8.43; below 1 the scale is proportional, so 11 pixels are 11/12. The width in 256ths
// includes the padding: (8.43 * 7 + 5) / 7 * 256 rounds to 2341.
TEST_F(FormatsMeasures, ConversionsAt96PixelsPerInch) {
  EXPECT_DOUBLE_EQ(ColumnWidthToPixels(1), 12);
  EXPECT_NEAR(PixelsToColumnWidth(11), 0.917, 0.001);
  EXPECT_DOUBLE_EQ(PixelsToColumnWidth(12), 1);
  EXPECT_DOUBLE_EQ(PixelsToColumnWidth(64), 59.0 / 7);
  EXPECT_EQ(std::lround(ColumnWidthToPixels(0.5)), 6);
  EXPECT_EQ(ColumnWidthTo256ths(8.43), 2341);
  EXPECT_NEAR(Column256thsToWidth(2341), 8.43, 0.001);
  EXPECT_DOUBLE_EQ(PixelsToPoints(20), 15);
  EXPECT_DOUBLE_EQ(PointsToPixels(15), 20);
  const TScreenMeasures& m = ScreenMeasures();
  EXPECT_EQ(m.DefaultColumnWidthPx, 64);
  EXPECT_EQ(m.DefaultRowHeightPx, 17);
  EXPECT_EQ(m.DefaultCommentWidthPx, 128);
  EXPECT_EQ(m.DefaultCommentHeightPx, 75);
}

TEST_F(FormatsMeasures, ConversionsAtAnotherDensity) {
  SetScreenPixelsPerInch(120);
  EXPECT_DOUBLE_EQ(ColumnWidthToPixels(1), 16);
  EXPECT_DOUBLE_EQ(PixelsToColumnWidth(10), 0.626);
  // A point is 1/72 inch, so 10 * 72 / 120 = 6.
  EXPECT_DOUBLE_EQ(PixelsToPoints(10), 6);
  EXPECT_EQ(ScreenMeasures().DefaultCommentWidthPx, 160);
  EXPECT_EQ(ScreenMeasures().DefaultCommentHeightPx, 100);
}

// Apart from the empty text, the sizes are compared only with bounds or with each other, so the
// test doesn't depend on exact glyph widths.
TEST_F(FormatsMeasures, TextExtentGrowsWithTextSizeAndWeight) {
  TVirtualFontTable fonts;
  EXPECT_EQ(GetTextExtent(u"", 0, fonts), TTextExtent());
  const TTextExtent plain = GetTextExtent(u"Keyness", 0, fonts);
  EXPECT_GT(plain.Width, 0);
  EXPECT_GT(plain.Height, 13);  // 10 points are 13 pixels
  EXPECT_GT(GetTextExtent(u"Keyness words", 0, fonts).Width, plain.Width);
  EXPECT_LT(GetTextExtent(u"iiiiiii", 0, fonts).Width, GetTextExtent(u"WWWWWWW", 0, fonts).Width);

  fonts.LoadFontToBuffer(0).Bold = true;
  const int bold = fonts.SaveChangedBuffer();
  EXPECT_GT(GetTextExtent(u"Keyness", bold, fonts).Width, plain.Width);
  // Loading font 0 again drops the bold edit, so this font differs from the default in height
  // alone.
  fonts.LoadFontToBuffer(0).Height = 20;
  const int large = fonts.SaveChangedBuffer();
  EXPECT_GT(GetTextExtent(u"Keyness", large, fonts).Height, plain.Height);
  EXPECT_THROW(GetTextExtent(u"x", 9, fonts), EListError);
}

}  // namespace
}  // namespace qm::xlswriter
