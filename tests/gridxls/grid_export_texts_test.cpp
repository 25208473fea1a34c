// Exported cell texts cleaned of line-break pairs, HTML and rich text, and
// page headers and footers built from a grid's print settings.
#include "gridxls/grid_export_texts.h"

#include <gtest/gtest.h>

#include "gridxls/gv_memory_grid.h"

namespace qm::gridxls {
namespace {

TEST(GridExportTextsTest, CellTextsAreCleaned) {
  const TGvMemoryGrid grid(1, 1);
  const struct {
    std::u16string text;
    bool rawRtf;
    std::u16string cleaned;
  } cases[] = {
      {u"a\r\nb", false, u"a\nb"},
      {u"a\rb\r", false, u"a\nb\n"},
      {u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 caf\\'e9 \\b bold\\b0\\par next\\u8364?}", false,
       u"caf\u00e9 bold\nnext\u20ac"},
      {u"{\\rtf1 x}", true, u"{\\rtf1 x}"},
      {u"{\\rtf1{\\*\\generator hidden;}braces \\{ and \\}}", false, u"braces { and }"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanCellText(c.text, c.rawRtf, grid), c.cleaned);
  EXPECT_EQ(BreakTagsToLineBreaks(u"x<br>y<BR>z"), u"x\ny\nz");
  // Tags are dropped and entities decoded, with their names matched in any case, as &NBSP; shows.
  EXPECT_EQ(HTMLToPlainText(u"<b>bold</b> &amp; more&NBSP;&quot;q&quot;"), u"bold & more \"q\"");
}

TEST(GridExportTextsTest, HeaderPlacesTimeDateAndPageWithTheFontCode) {
  TGvPrintSettings print;
  print.TimePos = 1;
  print.DatePos = 1;
  print.PageNumberPos = 3;
  print.PageNumberSeparator = u"/";
  // The pixel height becomes whole points: 13 * 72 / 96 is 9.75, written as &10.
  print.HeaderFont = {u"Arial", -13, 96, 0, {true, false, false, false}};
  const std::u16string code = u"&10&\"Arial,Bold\"";
  EXPECT_EQ(HeaderFontCode(print.HeaderFont), code);
  const TPageHeaderFooter texts = PageHeaderAndFooter(print);
  // Position 1 is the left header section and 3 the centre one. Each section in use repeats the
  // font code, and time comes before date where they share a section.
  EXPECT_EQ(texts.Header, u"&L" + code + u"&T &D&C" + code + u" &P/&N ");
  EXPECT_EQ(texts.Footer, u"");

  // The reset clears the header positions, so only the title at position 6, the footer's centre,
  // remains.
  print = {};
  print.TitlePos = 6;
  print.Title = u"R&D";
  print.TitleLines = {u"first", u"", u"third"};
  print.FooterFont = {u"Times", -16, 96, 0x0000FF, {false, true, true, true}};
  // The colour 0x0000FF is red and is written as RRGGBB. The ampersand in the title is doubled,
  // since a single one would start a code.
  EXPECT_EQ(PageHeaderAndFooter(print).Footer, u"&C&12&\"Times,Italic\"&U&S&KFF0000R&&D\nthird");
}

}  // namespace
}  // namespace qm::gridxls
