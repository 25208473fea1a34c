// The HTML page of a sheet's rectangle: style classes shared by equal
// formats, the CSS of a format, merged areas as spanning cells, and cell
// texts and links read back as written by Python's html.parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html_txt_python_test.h"
#include "platform/rt/utf.h"
#include "xlswriter/easy_stream.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_html.h"
#include "xlswriter/xls_writer_html_css.h"

namespace qm::xlswriter::testing {
namespace {

// Per page a "charset" line with the declared content type and a "classes"
// line with the number of style classes, then per table cell: "td", its
// row, class, colspan, rowspan, link (or -) and text.
constexpr const char* kHtmlReader = R"(import sys
from html.parser import HTMLParser
def text(s):
    return '=' + s.encode('utf-8').hex()
class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.row, self.cell, self.in_style, self.classes, self.lines = -1, None, False, 0, []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'meta':
            self.lines.append('charset ' + text(a.get('content', '')))
        elif tag == 'style':
            self.in_style = True
        elif tag == 'tr':
            self.row += 1
        elif tag == 'td':
            self.cell = [str(self.row), a.get('class'), a.get('colspan', '-'), a.get('rowspan', '-'), '-', '']
        elif tag == 'a' and self.cell is not None:
            self.cell[4] = text(a.get('href', ''))
    def handle_endtag(self, tag):
        if tag == 'style':
            self.in_style = False
        elif tag == 'td':
            self.cell[5] = text(self.cell[5])
            self.lines.append('td ' + ' '.join(self.cell))
            self.cell = None
    def handle_data(self, data):
        if self.in_style:
            self.classes += sum(1 for line in data.splitlines() if line.startswith('.xl'))
        elif self.cell is not None:
            self.cell[5] += data
page = Page()
page.feed(open(sys.argv[1], encoding='utf-8').read())
page.close()
print('classes', page.classes)
print('\n'.join(page.lines))
)";

// The words of one "td" line in the reader's order, all kept as text, so that a span the page
// leaves out ("-") differs from one written as 1. The defaulted comparison lets a test compare
// whole lists of cells at once.
struct TParsedCell {
  std::string Row, Class, ColSpan, RowSpan, Link, Text;
  bool operator==(const TParsedCell&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print cells when a comparison
// of lists fails.
void PrintTo(const TParsedCell& c, std::ostream* os) {
  *os << "row " << c.Row << " " << c.Class << " span " << c.ColSpan << "x" << c.RowSpan << " link '" << c.Link
      << "' text '" << c.Text << "'";
}

struct TParsedPage {
  std::string Charset;
  int Classes = 0;
  std::vector<TParsedCell> Cells;
};

// Non-breaking space, which an empty cell shows.
const std::string kNbsp = "\xC2\xA0";

class HtmlWriterTest : public ::testing::Test {
 protected:
  TSheet& Sheet() { return workbook.Sheets().GetItem(0); }
  TCells::TCellHandle Cell(uint16_t ARow, uint16_t ACol) { return Sheet().Cells().GetItem(ARow, ACol); }
  void SetText(uint16_t ARow, uint16_t ACol, const std::u16string& AText) {
    Cell(ARow, ACol)->SetValue(TCellValue(AText));
  }
  // The rectangle is given as first row, last row, first column, last column and a fifth value
  // that is 0 throughout these tests: {0, 1, 0, 2, 0} is A1:C2.
  std::string Page(const TRangeRect& ARect) {
    TEasyStream stream;
    TXLSWriterHTML(Sheet()).SaveToStream(stream, ARect);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
  }
  // The page goes through a file to the Python reader, and its lines are told apart by first word
  // and word count. An empty text still travels as "=", so a cell's line keeps its seven words. If
  // the script fails, the result stays empty and the failure is already reported.
  TParsedPage Parsed(const TRangeRect& ARect) {
    TParsedPage parsed;
    for (const auto& line : RunPython(kHtmlReader, {WriteTestFile("page.html", Page(ARect))})) {
      if (line.size() == 2 && line[0] == "charset") parsed.Charset = line[1];
      if (line.size() == 2 && line[0] == "classes") parsed.Classes = std::stoi(line[1]);
      if (line.size() == 7 && line[0] == "td")
        parsed.Cells.push_back({line[1], line[2], line[3], line[4], line[5], line[6]});
    }
    return parsed;
  }
  // A skip in SetUp keeps the test body from running, so without Python these tests are skipped
  // and do not fail.
  void SetUp() override {
    if (const std::string reason = PythonMissingReason(); !reason.empty()) GTEST_SKIP() << reason;
  }

  TWorkbook workbook{1};
};

TEST_F(HtmlWriterTest, EqualFormatsShareOneClass) {
  SetText(0, 0, u"a");
  SetText(1, 1, u"d");
  const TParsedPage page = Parsed({0, 1, 0, 1, 0});
  EXPECT_EQ(page.Classes, 1);
  // Only A1 and B2 were given a text, yet all four positions get a cell, row by row, and the
  // untouched ones share the class too.
  const std::vector<TParsedCell> expected = {{"0", "xl0", "-", "-", "-", "a"},
                                             {"0", "xl0", "-", "-", "-", kNbsp},
                                             {"1", "xl0", "-", "-", "-", kNbsp},
                                             {"1", "xl0", "-", "-", "-", "d"}};
  EXPECT_EQ(page.Cells, expected);
}

// Class numbers are handed out as cells are met: plain A1 brings xl0, bold B1 brings xl1.
TEST_F(HtmlWriterTest, ClassesFollowFirstUse) {
  SetText(0, 0, u"plain");
  SetText(0, 1, u"bold");
  Cell(0, 1)->SetFontBold(true);
  const TParsedPage page = Parsed({0, 0, 0, 1, 0});
  EXPECT_EQ(page.Classes, 2);
  ASSERT_EQ(page.Cells.size(), 2u);
  EXPECT_EQ(page.Cells[1].Class, "xl1");
  EXPECT_NE(Page({0, 0, 0, 1, 0}).find(".xl1\r\n {font-family: Arial;\r\nfont-size: 10pt;\r\ncolor: #000000;\r\n"
                                         "font-weight: bold;\r\n"),
            std::string::npos);
}

TEST_F(HtmlWriterTest, CellTextsComeBackAsWritten) {
  // Each text would read back differently if written raw: "&amp; stays" would become "& stays",
  // and the one with "</td>" would close its own cell.
  const std::u16string texts[] = {u"a<b>",        u"Tom & Jerry",   u"say \"hi\"", u"</td></tr><script>x</script>",
                                  u"&amp; stays", u"café – Ωμέγα", u"it's"};
  const uint16_t count = std::size(texts);
  for (uint16_t i = 0; i < count; ++i) SetText(0, i, texts[i]);
  // Seven texts lie side by side in row 0, so the last column is 6.
  const TParsedPage page = Parsed({0, 0, 0, uint8_t(count - 1), 0});
  ASSERT_EQ(page.Cells.size(), count);
  for (uint16_t i = 0; i < count; ++i) EXPECT_EQ(page.Cells[i].Text, platform::Utf16ToUtf8(texts[i])) << i;
}

TEST_F(HtmlWriterTest, TextIsTrimmedAndAnEmptyOneShowsASpace) {
  SetText(0, 0, u"  padded \t");
  SetText(0, 1, u"   ");
  const TParsedPage page = Parsed({0, 0, 0, 1, 0});
  ASSERT_EQ(page.Cells.size(), 2u);
  EXPECT_EQ(page.Cells[0].Text, "padded");
  EXPECT_EQ(page.Cells[1].Text, kNbsp);
}

TEST_F(HtmlWriterTest, LinkIsAnAnchorAroundTheText) {
  // The quote and the angle bracket would end the attribute and the tag if they were not escaped
  // in the link.
  const std::u16string link = u"http://example.com/?a=1&b=\"2\"><i>";
  Cell(0, 0)->SetHyperlink(link);
  const TParsedPage page = Parsed({0, 0, 0, 0, 0});
  ASSERT_EQ(page.Cells.size(), 1u);
  EXPECT_EQ(page.Cells[0].Link, platform::Utf16ToUtf8(link));
  // The cell has no text of its own, so the link's address is shown in its place.
  EXPECT_EQ(page.Cells[0].Text, platform::Utf16ToUtf8(link));
}

TEST_F(HtmlWriterTest, PageDeclaresUtf8) {
  SetText(0, 0, u"é");
  EXPECT_EQ(Parsed({0, 0, 0, 0, 0}).Charset, "text/html; charset=utf-8");
  // The raw bytes are checked because the parser would turn a character reference into the same
  // letter, and the test wants the two UTF-8 bytes themselves.
  EXPECT_NE(Page({0, 0, 0, 0, 0}).find(">\xC3\xA9</td>"), std::string::npos);
}

TEST_F(HtmlWriterTest, MergedAreaIsOneSpanningCell) {
  SetText(0, 0, u"merged");
  SetText(0, 2, u"c1");
  Sheet().Ranges().AddFromA1Ref("A1:B2").MergeCells();
  // The area A1:B2 takes one cell in row 0. Row 1 then holds only C2, because A2 and B2 are
  // covered by the span from above.
  const std::vector<TParsedCell> expected = {{"0", "xl0", "2", "2", "-", "merged"},
                                             {"0", "xl0", "-", "-", "-", "c1"},
                                             {"1", "xl0", "-", "-", "-", kNbsp}};
  const TParsedPage page = Parsed({0, 1, 0, 2, 0});
  EXPECT_EQ(page.Cells, expected);
}

TEST_F(HtmlWriterTest, MergedAreaReachingOutsideSpansOnlyItsPartInside) {
  SetText(0, 2, u"c1");
  Sheet().Ranges().AddFromA1Ref("A1:B2").MergeCells();
  // The rectangle starts at column B, so the area's first cell A1 is outside and B1 stands for the
  // area. One column and two rows of it remain, and the column span is written even though it is
  // 1.
  const std::vector<TParsedCell> expected = {{"0", "xl0", "1", "2", "-", kNbsp},
                                             {"0", "xl0", "-", "-", "-", "c1"},
                                             {"1", "xl0", "-", "-", "-", kNbsp}};
  EXPECT_EQ(Parsed({0, 1, 1, 2, 0}).Cells, expected);
}

// Each column counts its visible width plus one: 100 + 1 for the first and 0 + 1 for the hidden
// second give 102, for the table as well as for the merged cell. The height adds up the same way,
// 30 + 1 for the first row and the default height + 1 for the second. The hidden column still
// counts in the column span.
TEST_F(HtmlWriterTest, WidthsAndHeightsAreVisibleSizesPlusOne) {
  Sheet().Columns().GetItem(0)->SetWidthPx(100);
  Sheet().Columns().GetItem(1)->SetHidden(true);
  Sheet().Rows().GetItem(0)->SetHeightPx(30);
  Sheet().Ranges().AddFromA1Ref("A1:B2").MergeCells();
  const std::string page = Page({0, 1, 0, 1, 0});
  const int defaultRow = Sheet().Rows().GetItem(1)->HeightPx();
  EXPECT_NE(page.find("<table cellpadding=0 cellspacing=0 border=0 width=102 "
                      "style=\"border-collapse:collapse;\">\r\n"),
            std::string::npos);
  EXPECT_NE(page.find(" colspan=2 rowspan=2  width=102 height=" + std::to_string(31 + defaultRow + 1) + ">"),
            std::string::npos)
      << page;
}

// The first row, 2, comes after the last row, 1, so there is no row to write although the sheet
// has a text.
TEST_F(HtmlWriterTest, RectangleEndingBeforeItStartsGivesAnEmptyTable) {
  SetText(0, 0, u"x");
  EXPECT_TRUE(Parsed({2, 1, 0, 0, 0}).Cells.empty());
}

TEST_F(HtmlWriterTest, SaveWritesThePageToAFile) {
  SetText(0, 0, u"x");
  // The file exists with other content beforehand, so Save has to replace it and not add to it.
  const std::string path = WriteTestFile("saved.html", "old");
  TXLSWriterHTML(Sheet()).Save(path, {0, 0, 0, 0, 0});
  EXPECT_EQ(FileBytes(path), Page({0, 0, 0, 0, 0}));
  // The folder does not exist, so the file cannot be opened, and Save must report that by
  // throwing.
  EXPECT_THROW(TXLSWriterHTML(Sheet()).Save(::testing::TempDir() + "no such folder/p.html", {0, 0, 0, 0, 0}),
               Exception);
}

// The CSS text of one cell's format.
class HtmlCssTest : public ::testing::Test {
 protected:
  // CellCSSText takes the cell itself, so the handle's operator-> is called by name to get the
  // pointer behind it.
  TCell& Cell() { return *workbook.Sheets().GetItem(0).Cells().GetItem(0, 0).operator->(); }
  TWorkbook workbook{1};
};

TEST_F(HtmlCssTest, DefaultFormat) {
  EXPECT_EQ(CellCSSText(Cell()),
            "font-family: Arial;\r\nfont-size: 10pt;\r\ncolor: #000000;\r\n\r\nvertical-align:bottom;\r\n");
}

// The lambdas of the table capture nothing and therefore convert to plain function pointers.
struct TCssCase {
  const char* Name;
  void (*Format)(TCell&);
  const char* Expected;  // a stretch of the CSS text
};

// Each expected stretch has to occur unbroken, so it fixes the order of the declarations and their
// line ends as well as their values. A leading line end shows that the declaration starts a line.
// In the last case the font name comes back quoted, with each special character as a hexadecimal
// escape closed by a blank: ";" is 3B and becomes "\3B ".
const TCssCase kCssCases[] = {
    {"UnderlineAndStrikeOutInOneDeclaration",
     [](TCell& c) {
       // Both lines must land in one text-decoration, because in CSS a second declaration of the
       // same property would replace the first.
       c.SetFontUnderline(true);
       c.SetFontStrikeOut(true);
     },
     "\r\ntext-decoration: underline line-through;\r\n"},
    {"StrikeOutAlone", [](TCell& c) { c.SetFontStrikeOut(true); }, "\r\ntext-decoration: line-through;\r\n"},
    {"ItalicRedTwelvePoints",
     [](TCell& c) {
       c.SetFontItalic(true);
       c.SetFontColorIndex(3);
       c.SetFontHeight(12);
     },
     "font-size: 12pt;\r\ncolor: #FF0000;\r\nfont-style: italic;\r\n"},
    {"CentredBothWays",
     [](TCell& c) {
       c.SetHAlign(TCellHAlignment::xlHAlignCenter);
       c.SetVAlign(TCellVAlignment::xlVAlignCenter);
     },
     "\r\ntext-align: center;\r\nvertical-align:middle;\r\n"},
    {"Background", [](TCell& c) { c.SetFillPatternBGColorIndex(5); }, "\r\nbackground-color: #0000FF;\r\n"},
    {"ThickTopAndDottedRightBorders",
     [](TCell& c) {
       // Excel's line styles are mapped to fewer CSS ones: thick becomes a solid line of width 2,
       // dash-dot-dot a dotted line of width 1.
       c.SetBorderStyle(TCellBorderIndex::xlBorderTop, TXLBorderStyle::bsThick);
       c.SetBorderColorIndex(TCellBorderIndex::xlBorderTop, 3);
       c.SetBorderStyle(TCellBorderIndex::xlBorderRight, TXLBorderStyle::bsDashDotDot);
       c.SetBorderColorIndex(TCellBorderIndex::xlBorderRight, 1);
     },
     "border-top-style: solid;\r\nborder-top-color: #FF0000;\r\nborder-top-width: 2;\r\n"
     "border-right-style: dotted;\r\nborder-right-color: #000000;\r\nborder-right-width: 1;\r\n"},
    {"PlainFontNameWithBlanks", [](TCell& c) { c.SetFontName(u"Times New Roman"); },
     "font-family: Times New Roman;\r\n"},
    {"FontNameThatCouldEndTheStyleElement", [](TCell& c) { c.SetFontName(u"x;}</style><b>"); },
     "font-family: \"x\\3B \\7D \\3C \\2F style\\3E \\3C b\\3E \";\r\n"},
};

TEST_F(HtmlCssTest, FormatsGiveTheirDeclarations) {
  for (const TCssCase& c : kCssCases) {
    // A new workbook for each case keeps the formats of earlier cases out of its CSS.
    TWorkbook book(1);
    TCell& cell = *book.Sheets().GetItem(0).Cells().GetItem(0, 0).operator->();
    c.Format(cell);
    const std::string css = CellCSSText(cell);
    EXPECT_NE(css.find(c.Expected), std::string::npos) << c.Name << ":\n" << css;
  }
}

}  // namespace
}  // namespace qm::xlswriter::testing
