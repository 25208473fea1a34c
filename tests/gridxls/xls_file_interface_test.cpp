// The spreadsheet file driven only through its abstract interface, as the
// grid bridge drives it: column widths, row heights, hidden rows and
// columns, merges, defined names and sheet and workbook options written,
// saved, and read back by our own reader and by an outside one; rows
// inserted and deleted with the cells, merges and names following.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "excel_file_fixture.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;

// Tests start from a new file whose sheets 1 and 2 are worksheets. Sheets, rows and columns count
// from 1 in this interface, while several lists inside it, such as merges, pictures and the
// comments of a row, count from 0.
class XlsFileInterfaceTest : public test::TExcelFileTest {
 protected:
  XlsFileInterfaceTest() : TExcelFileTest(2) {}
  // A missing reader comes back as a marker text rather than a failure, so each caller has to
  // compare with "<no xlrd>" and skip before it checks the output.
  std::string ReadByXlrd(const std::string& name, const std::string& script) {
    const std::string output = ReadOutside("xlrd", name, script);
    return output == NoReader ? "<no xlrd>" : output;
  }
};

// Everything a sheet's layout holds, set on the first sheet.
void WriteLayout(TExcelFile& File) {
  File.SetActiveSheet(1);
  File.SetCellValue(1, 1, std::u16string(u"word"));
  File.SetCellValue(5, 3, 12.0);
  File.SetColumnWidth(2, 5000);
  File.SetColumnHidden(3, true);
  File.SetRowHeight(2, 600);
  File.SetRowHidden(4, true);
  // The arguments run top, left, bottom, right, whereas TXlsCellRange lists left, top, right,
  // bottom. This merge covers rows 1 to 2 and columns 1 to 3 and reads back as 1, 1, 3, 2.
  File.MergeCells(1, 1, 2, 3);
  File.MergeCells(6, 2, 8, 2);
  // The last field is the scope: 0 makes the name visible in the whole workbook, 1 ties it to the
  // first sheet. The local name below leaves the sheet out of its formula and still resolves to
  // Sheet1.
  TXlsNamedRange data{u"Data", u"=Sheet1!$A$1:$C$5", 0, 0};
  File.AddRange(data);
  TXlsNamedRange local{u"Local", u"=$B$2:$D$3", 0, 1};
  File.AddRange(local);
}

TEST_F(XlsFileInterfaceTest, LayoutReadsBackThroughOurReader) {
  WriteLayout(fFile);
  std::unique_ptr<TExcelFile> back = SavedAndReopened("layout.xls");
  EXPECT_EQ(back->GetColumnWidth(2), 5000);
  EXPECT_TRUE(back->GetColumnHidden(3));
  // Hiding does not erase a size. The plain getters still give the width or height, and the
  // HiddenIsZero forms give 0 for a hidden column or row.
  EXPECT_EQ(back->GetColumnWidthHiddenIsZero(3), 0);
  EXPECT_FALSE(back->GetColumnHidden(2));
  // Column 9 was given no width of its own, so the getter falls back to the sheet default; row 30
  // does the same for heights.
  EXPECT_EQ(back->GetColumnWidth(9), back->GetDefaultColWidth());
  EXPECT_EQ(back->GetRowHeight(2), 600);
  // Setting a height by hand switches the automatic height of that row off, and this state has to
  // survive the save.
  EXPECT_FALSE(back->GetAutoRowHeight(2));
  EXPECT_TRUE(back->GetRowHidden(4));
  EXPECT_EQ(back->GetRowHeightHiddenIsZero(4), 0);
  EXPECT_EQ(back->GetRowHeight(30), back->GetDefaultRowHeight());

  ASSERT_EQ(back->CellMergedListCount(), 2);
  const TXlsCellRange first = back->GetCellMergedList(0);
  // The extra parentheses are needed because the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ((std::array{first.Left, first.Top, first.Right, first.Bottom}), (std::array{1, 1, 3, 2}));
  // Any cell inside a merge gives the whole range: row 7 lies in rows 6 to 8 of column 2. A cell
  // outside every merge, like row 9, column 9 below, gives itself as a range of one cell.
  const TXlsCellRange inside = back->GetCellMergedBounds(7, 2);
  EXPECT_EQ((std::array{inside.Left, inside.Top, inside.Right, inside.Bottom}), (std::array{2, 6, 2, 8}));
  const TXlsCellRange alone = back->GetCellMergedBounds(9, 9);
  EXPECT_EQ((std::array{alone.Left, alone.Top, alone.Right, alone.Bottom}), (std::array{9, 9, 9, 9}));
  // Merges are indexed from 0, so 2 is the first index past a list of two. The defined names below
  // are indexed from 1.
  EXPECT_EQ(MessageOf([&] { back->GetCellMergedList(2); }), u"List index out of bounds (2)");

  ASSERT_EQ(back->GetExcelNameCount(), 2);
  EXPECT_EQ(back->GetRangeName(1), u"Data");
  EXPECT_EQ((std::array{back->GetRangeR1(1), back->GetRangeC1(1), back->GetRangeR2(1), back->GetRangeC2(1)}),
            (std::array{1, 1, 5, 3}));
  EXPECT_EQ(back->GetRangeSheet(1), 1);
  EXPECT_EQ(back->GetRangeName(2), u"Local");
  EXPECT_EQ((std::array{back->GetRangeR1(2), back->GetRangeC1(2), back->GetRangeR2(2), back->GetRangeC2(2)}),
            (std::array{2, 2, 3, 4}));
}

TEST_F(XlsFileInterfaceTest, LayoutReadsBackThroughAnOutsideReader) {
  WriteLayout(fFile);
  fFile.Save(false, Path("layout.xls"));
  const std::string output = ReadByXlrd(
      "layout.xls",
      "import sys, xlrd\n"
      "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
      "s = b.sheet_by_index(0)\n"
      "print('width', s.colinfo_map[1].width, 'hidden', s.colinfo_map[2].hidden)\n"
      "print('height', s.rowinfo_map[1].height, 'hidden', s.rowinfo_map[3].hidden)\n"
      "print('merged', sorted(s.merged_cells))\n"
      "for n in b.name_obj_list:\n"
      "    sh, r1, r2, c1, c2 = n.area2d(clipped=False)\n"
      "    print('name', n.name, n.scope, sh.name, r1, r2, c1, c2)\n");
  if (output == "<no xlrd>") GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  // The outside reader counts from 0 and its range ends are exclusive, so (5, 8, 1, 2) is rows 6
  // to 8 of column 2. Scope -1 is the whole workbook and 0 the first sheet.
  EXPECT_EQ(output,
            "width 5000 hidden 1\n"
            "height 600 hidden 1\n"
            "merged [(0, 2, 0, 3), (5, 8, 1, 2)]\n"
            "name Data -1 Sheet1 0 5 0 3\n"
            "name Local 0 Sheet1 1 3 1 4\n");
}

// Comments, hyperlinks, the autofilter and formula text set on the first
// sheet, one of each changed and one removed.
void WriteObjects(TExcelFile& File) {
  File.SetActiveSheet(1);
  TImageProperties box;
  box.Col1 = 3, box.Row1 = 1, box.Col2 = 5, box.Row2 = 4;
  File.SetCellComment(2, 2, u"first", box);
  File.SetCellComment(2, 5, u"second", box);
  File.SetCellComment(3, 1, u"gone", box);
  // Writing to a cell that already has a comment replaces its text instead of adding a second one,
  // and an empty text, as on the next line, removes the comment.
  File.SetCellComment(2, 2, u"first, changed", box);
  File.SetCellComment(3, 1, u"", box);
  // The second argument is the position within the row, from 0, not a column: 1 means the second
  // comment of row 2, the one in column 5.
  File.AssignComment(2, 1, u"second, changed");
  THyperLink site{THyperLinkType::hl_URL, u"site", u"", u"", u"https://example.org/", u"tip"};
  THyperLink other{THyperLinkType::hl_URL, u"other", u"", u"", u"https://example.com/", u""};
  File.AddHyperLink({1, 10, 2, 11}, other);
  File.AddHyperLink({1, 1, 1, 1}, site);
  // Hyperlinks count from 1 in the order they were added, so this drops the first one, at columns
  // 1 to 2 of rows 10 to 11. The link added next becomes number 2 and is then moved to column 3,
  // row 7.
  File.DeleteHyperLink(1);
  File.AddHyperLink({4, 4, 4, 4}, other);
  File.SetHyperLinkCellRange(2, {3, 7, 3, 7});
  File.SetAutoFilter(1, 1, 3);
  File.SetCellValue(1, 1, 4.0);
  File.SetCellFormula(1, 2, u"=A1*2");
  // The result is handed in with the formula and stored as given. 12 is also what the formula
  // would yield: A1 is 4, B1 is 4 * 2 = 8, and the sum is 12.
  File.SetCellFormulaX(1, 3, u"=SUM(A1:B1)", 12.0);
  TImageProperties place;
  place.Col1 = 2, place.Row1 = 5, place.Col2 = 3, place.Row2 = 7, place.FileName = u"logo";
  File.AddImage({}, TXlsImgTypes::xli_Bmp, place, TGxAnchorType::at_MoveAndResize);
  place.FileName = u"gone";
  File.AddImage({}, TXlsImgTypes::xli_Bmp, place, TGxAnchorType::at_MoveAndResize);
  place.Row1 = 9, place.Row2 = 10, place.FileName = u"moved";
  File.AddImage({}, TXlsImgTypes::xli_Bmp, place, TGxAnchorType::at_MoveAndResize);
  // Pictures count from 0, so this removes the second of the three. The one placed at row 9 moves
  // down to index 1, which the call below relies on.
  File.DeleteImage(1);
  place.Row1 = 12, place.Row2 = 13;
  // Row 0 stands for the whole sheet, so the pair 0, 1 picks the second picture of the sheet,
  // whatever row it starts in.
  File.AssignPictureProperties(0, 1, place, TGxAnchorType::at_DontMoveAndDontResize);
}

TEST_F(XlsFileInterfaceTest, CommentsHyperlinksFilterAndFormulasReadBackThroughOurReader) {
  WriteObjects(fFile);
  std::unique_ptr<TExcelFile> back = SavedAndReopened("objects.xls");
  back->SetActiveSheet(1);
  EXPECT_EQ(back->GetRowCommentCount(2), 2);
  EXPECT_EQ(back->GetRowCommentCount(3), 0);
  EXPECT_EQ(back->GetRowComment(2, 0), u"first, changed");
  EXPECT_EQ(back->GetRowCommentColumn(2, 1), 5);
  EXPECT_EQ(back->GetCellComment(2, 5), u"second, changed");
  // A cell without a comment answers with an empty text, so a removed comment and one never set
  // look alike.
  EXPECT_EQ(back->GetCellComment(3, 1), u"");

  ASSERT_EQ(back->HyperLinkCount(), 2);
  std::vector<std::u16string> links;
  for (int32_t i = 1; i <= 2; ++i) {
    const TXlsCellRange r = back->GetHyperLinkCellRange(i);
    const THyperLink link = back->GetHyperLink(i);
    // Each link becomes "row,column address hint". The second link has no hint, hence the trailing
    // space in its expected text.
    links.push_back(platform::Utf8ToUtf16(std::to_string(r.Top) + "," + std::to_string(r.Left) + " ") + link.Text +
                    u" " + link.Hint);
  }
  // Saved in cell order.
  EXPECT_EQ(links, (std::vector<std::u16string>{u"1,1 https://example.org/ tip", u"7,3 https://example.com/ "}));

  EXPECT_TRUE(back->HasAutoFilter());
  EXPECT_TRUE(back->HasAutoFilter(1, 3));
  // The filter covers row 1 only, in columns 1 to 3, so a cell in row 2 does not count as having
  // one.
  EXPECT_FALSE(back->HasAutoFilter(2, 1));
  const TXlsCellRange filter = back->GetAutoFilterRange();
  EXPECT_EQ((std::array{filter.Left, filter.Top, filter.Right, filter.Bottom}), (std::array{1, 1, 3, 1}));
  back->RemoveAutoFilter();
  EXPECT_FALSE(back->HasAutoFilter());

  EXPECT_EQ(back->GetCellFormula(1, 2), u"=A1*2");
  EXPECT_EQ(back->GetCellFormula(1, 3), u"=SUM(A1:B1)");
  // A cell holding a plain value gives an empty formula text rather than an error.
  EXPECT_EQ(back->GetCellFormula(1, 1), u"");
  EXPECT_EQ(std::get<double>(back->GetCellValue(1, 3)), 12.0);

  back->BeginSheet();
  // Row 0 asks for the pictures of the whole sheet; any other row gives only those that start in
  // it.
  EXPECT_EQ(back->GetRowPictureCount(0), 2);
  EXPECT_EQ(back->GetRowPictureCount(5), 1);
  EXPECT_EQ(back->GetRowPictureCount(12), 1);
  platform::TMemoryStream data;
  TXlsImgTypes type = TXlsImgTypes::xli_Unknown;
  TClientAnchor anchor;
  back->GetPicture(12, 0, &data, type, anchor);
  EXPECT_EQ(type, TXlsImgTypes::xli_Bmp);
  // AddImage was given no bytes, yet the stored picture must come back with data and with its type
  // intact.
  EXPECT_GT(data.Size(), 0);
  // Flag 3 is how the anchor that neither moves nor resizes reads back; the rest are the rows and
  // columns set by the last property change, not those the picture was added with.
  EXPECT_EQ((std::array<int, 5>{anchor.Flag, anchor.Row1, anchor.Col1, anchor.Row2, anchor.Col2}),
            (std::array<int, 5>{3, 12, 2, 13, 3}));
  // The first picture spans rows 5 to 7 but is listed under row 5 alone, so row 6 has no entry 0.
  EXPECT_EQ(MessageOf([&] { back->GetRowPictureName(6, 0); }), u"List index out of bounds (0)");
}

TEST_F(XlsFileInterfaceTest, CommentsHyperlinksFilterAndFormulasReadBackThroughAnOutsideReader) {
  WriteObjects(fFile);
  fFile.Save(false, Path("objects.xls"));
  const std::string output = ReadByXlrd(
      "objects.xls",
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
      "for k, n in sorted(s.cell_note_map.items()): print('note', k, n.text)\n"
      "for h in s.hyperlink_list: print('link', h.frowx, h.fcolx, h.url_or_path, h.quicktip)\n"
      "print('formula result', s.cell_value(0, 2))\n");
  if (output == "<no xlrd>") GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  // Positions count from 0 here, and an absent hint is printed as None. The reader does not
  // calculate formulas, so 12.0 can only be the result stored in the file.
  EXPECT_EQ(output,
            "note (1, 1) first, changed\n"
            "note (1, 4) second, changed\n"
            "link 0 0 https://example.org/ tip\n"
            "link 6 2 https://example.com/ None\n"
            "formula result 12.0\n");
}

TEST_F(XlsFileInterfaceTest, OnlyFormulasOfCopiedRowsArePassedOn) {
  fFile.SetActiveSheet(1);
  fFile.SetCellValue(1, 1, 3.0);
  fFile.SetCellFormula(1, 2, u"=A1+1");
  // Row 1 is copied once in front of row 2, formulas only. The relative reference follows its new
  // row, so =A1+1 becomes =A2+1, while the plain 3.0 is left behind and its cell stays empty.
  fFile.InsertAndCopyRows(1, 1, 2, 1, true);
  EXPECT_EQ(fFile.GetCellFormula(2, 2), u"=A2+1");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(fFile.GetCellValue(2, 1)));
}

TEST_F(XlsFileInterfaceTest, SheetAndWorkbookOptionsReadBackByBothReaders) {
  fFile.SetActiveSheet(2);
  fFile.SetActiveSheetName(u"Key words");
  fFile.SetActiveSheetCodeName(u"KeyWords");
  // Hiding this sheet still lets the file be saved, because the first sheet remains visible.
  fFile.SetActiveSheetVisible(TXlsSheetVisible::sv_Hidden);
  fFile.SetShowGridLines(false);
  fFile.SetShowGridHeaders(false);
  fFile.SetSheetZoom(150);
  fFile.FreezePanes(2, 1);
  fFile.InsertHPageBreak(10);
  fFile.SetPageHeader(u"&CKey words");
  fFile.SetMargins({0.5, 0.75, 0.5, 0.75, 0.25, 0.25});
  fFile.SetPrintGridLines(true);
  fFile.SetPrintScale(80);
  fFile.SetPrintPaperSize(9);
  fFile.SetPrintCopies(2);
  fFile.SetPrintHCentered(true);
  fFile.SetRowOutlineLevel(3, 5, 1);
  // A range given backwards changes nothing: rows 3 to 5 keep level 1 from the line above, as both
  // readers confirm.
  fFile.SetRowOutlineLevel(5, 3, 2);
  fFile.SetOptionsPrecisionAsDisplayed(true);
  fFile.SetOptions1904Dates(true);
  fFile.SetOptionsR1C1(true);

  std::unique_ptr<TExcelFile> back = SavedAndReopened("options.xls");
  back->SetActiveSheet(2);
  EXPECT_EQ(back->GetActiveSheetName(), u"Key words");
  EXPECT_EQ(back->GetActiveSheetCodeName(), u"KeyWords");
  EXPECT_EQ(back->GetActiveSheetVisible(), TXlsSheetVisible::sv_Hidden);
  EXPECT_FALSE(back->GetShowGridLines());
  EXPECT_FALSE(back->GetShowGridHeaders());
  EXPECT_EQ(back->GetSheetZoom(), 150);
  int32_t row = 0, col = 0;
  back->GetFrozenPanes(row, col);
  EXPECT_EQ((std::array{row, col}), (std::array{2, 1}));
  EXPECT_TRUE(back->HasHPageBreak(10));
  EXPECT_FALSE(back->HasHPageBreak(9));
  EXPECT_EQ(back->GetPageHeader(), u"&CKey words");
  // 0.75 has an exact binary form, so comparing for equality holds even though the margin is
  // compared as a long double.
  EXPECT_EQ(back->GetMargins().Top, 0.75L);
  EXPECT_TRUE(back->GetPrintGridLines());
  EXPECT_EQ((std::array{back->GetPrintScale(), back->GetPrintPaperSize(), back->GetPrintCopies()}),
            (std::array{80, 9, 2}));
  EXPECT_TRUE(back->GetPrintHCentered());
  EXPECT_FALSE(back->GetPrintVCentered());
  EXPECT_EQ(back->GetRowOutlineLevel(4), 1);
  EXPECT_EQ(back->GetRowOutlineLevel(6), 0);
  EXPECT_TRUE(back->GetOptionsPrecisionAsDisplayed());
  EXPECT_TRUE(back->GetOptions1904Dates());
  EXPECT_TRUE(back->GetOptionsR1C1());

  const std::string output = ReadByXlrd(
      "options.xls",
      "import sys, xlrd\n"
      "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
      "s = b.sheet_by_index(1)\n"
      "print(s.name, s.visibility, s.show_grid_lines, s.show_sheet_headers, s.scl_mag_factor)\n"
      "print('frozen', s.panes_are_frozen, s.horz_split_pos, s.vert_split_pos)\n"
      "print('breaks', [b[0] for b in s.horizontal_page_breaks])\n"
      "print('outline', [s.rowinfo_map[r].outline_level for r in (2, 3, 4)])\n"
      "print('datemode', b.datemode)\n");
  if (output == "<no xlrd>") GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  // The pane was frozen at row 2, column 1, the first cell that scrolls. That leaves one frozen
  // row and no frozen column, hence the split positions 1 and 0.
  EXPECT_EQ(output,
            "Key words 1 0 0 150\n"
            "frozen 1 1 0\n"
            "breaks [10]\n"
            "outline [1, 1, 1]\n"
            "datemode 1\n");
}

TEST_F(XlsFileInterfaceTest, RowsAndColumnsInsertedAndDeletedCarryCellsMergesAndNames) {
  WriteLayout(fFile);
  fFile.InsertAndCopyRows(1, 1, 1, 2, false);  // two copies of row 1 above it
  EXPECT_EQ(fFile.GetCellValue(1, 1), TXlsVariant(std::u16string(u"word")));
  EXPECT_EQ(fFile.GetCellValue(3, 1), TXlsVariant(std::u16string(u"word")));
  // Two rows went in above, so the number moves from row 5 to row 7 and the name that covered rows
  // 1 to 5 now covers 3 to 7.
  EXPECT_EQ(fFile.GetCellValue(7, 3), TXlsVariant(12.0));
  EXPECT_EQ(fFile.GetRangeR1(1), 3);
  EXPECT_EQ(fFile.GetRangeR2(1), 7);
  // Removing column 1 shifts the rest to the left: the number goes from column 3 to 2, and the
  // name that ended in column 3 ends in column 2.
  fFile.DeleteCols(1, 1);
  EXPECT_EQ(fFile.GetCellValue(7, 2), TXlsVariant(12.0));
  EXPECT_EQ(fFile.GetRangeC2(1), 2);
  // Taking out the two copied rows brings the rows back to where they began, so the outside reader
  // sees only the column deletion. The first merge has shrunk to two columns, and the second has
  // moved from column 2 to column 1.
  fFile.DeleteRows(1, 2);
  EXPECT_TRUE(fFile.GetInvalidateFormulas());
  fFile.Save(false, Path("moved.xls"));

  const std::string output = ReadByXlrd("moved.xls",
                                        "import sys, xlrd\n"
                                        "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                                        "s = b.sheet_by_index(0)\n"
                                        "print(s.cell_value(4, 1), sorted(s.merged_cells))\n"
                                        "for n in b.name_obj_list:\n"
                                        "    sh, r1, r2, c1, c2 = n.area2d(clipped=False)\n"
                                        "    print(n.name, r1, r2, c1, c2)\n");
  if (output == "<no xlrd>") GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  EXPECT_EQ(output,
            "12.0 [(0, 2, 0, 2), (5, 8, 0, 1)]\n"
            "Data 0 5 0 2\n"
            "Local 1 3 0 3\n");
}

TEST_F(XlsFileInterfaceTest, NamesAreCheckedAndReplacedWithinTheirScope) {
  TXlsNamedRange name{u"Words", u"=Sheet1!$A$1", 0, 0};
  fFile.AddRange(name);
  name.RangeFormula = u"=Sheet1!$A$1:$A$9";
  // Adding a name again in the same scope replaces the earlier entry, so the count stays 1 and the
  // range now ends at row 9.
  fFile.AddRange(name);
  ASSERT_EQ(fFile.GetExcelNameCount(), 1);
  EXPECT_EQ(fFile.GetRangeR2(1), 9);
  // The same name with a sheet scope is a separate entry beside the workbook one, which raises the
  // count to 2.
  name.NameSheetIndex = 2;
  fFile.AddRange(name);
  EXPECT_EQ(fFile.GetExcelNameCount(), 2);

  // A name that reads as a cell reference is refused, since a formula could not tell the two
  // apart. The failed call leaves the scope in the caller's struct as it was.
  TXlsNamedRange badName{u"A1", u"=Sheet1!$A$1", 0, 2};
  EXPECT_EQ(MessageOf([&] { fFile.AddRange(badName); }), u"Invalid named range: \"A1\"");
  EXPECT_EQ(badName.NameSheetIndex, 2);
  TXlsNamedRange badSheet{u"Elsewhere", u"=Nowhere!$A$1", 0, 0};
  EXPECT_EQ(MessageOf([&] { fFile.AddRange(badSheet); }), u"Invalid sheet: NOWHERE");
  EXPECT_EQ(fFile.GetExcelNameCount(), 2);
  // Names are asked for from 1 but the message gives the index from 0, so a request for 3 reports
  // 2.
  EXPECT_EQ(MessageOf([&] { fFile.GetRangeName(3); }), u"List index out of bounds (2)");

  fFile.SetBounds(1);
  EXPECT_EQ(fFile.GetFirstColumn(), 1);
  fFile.SetCellValue(3, 1, 1.0);
  EXPECT_EQ(fFile.CellCount(3), 1);
  EXPECT_EQ(fFile.CellCount(40), 0);
}

TEST_F(XlsFileInterfaceTest, WritersRefuseWhatTheRecordsCannotHold) {
  // Most messages for rows and columns show the 0-based value: column 257 is reported as 256 and
  // row 0 as -1. Deleting two rows from 65536 reports 65535 + 2 = 65537. An empty list gives an
  // upper bound below the lower one, as in "1-0" and "0--1".
  const struct {
    const char* what;
    // The calls are only stored here and run in the loop at the end, after the active sheet and
    // the code name have been set up.
    std::function<void()> call;
    std::u16string message;
  } cases[] = {
      {"column past the sheet", [&] { fFile.SetColumnWidth(257, 100); }, u"Invalid Column (256)"},
      {"negative width", [&] { fFile.SetColumnWidth(1, -1); },
       u"The index \"-1\" of the property \"ColumnWidth\" is not in the range 0-65535"},
      {"width past 16 bits", [&] { fFile.SetColumnWidth(1, 65536); },
       u"The index \"65536\" of the property \"ColumnWidth\" is not in the range 0-65535"},
      {"row past the sheet", [&] { fFile.SetRowHeight(65537, 300); }, u"Invalid Row (65536)"},
      {"height past 15 bits", [&] { fFile.SetRowHeight(1, 40000); },
       u"The index \"40000\" of the property \"RowHeight\" is not in the range 0-32767"},
      {"hidden row past the sheet", [&] { fFile.SetRowHidden(0, true); }, u"Invalid Row (-1)"},
      {"row 0 deleted", [&] { fFile.DeleteRows(0, 1); }, u"Invalid Row (-1)"},
      {"rows deleted past the sheet", [&] { fFile.DeleteRows(65536, 2); }, u"Invalid Row (65537)"},
      {"column 257 deleted", [&] { fFile.DeleteCols(257, 1); }, u"Invalid Column (256)"},
      {"palette entry 0", [&] { fFile.GetColorPalette(0); },
       u"The index \"0\" of the property \"Palette index\" is not in the range 1-56"},
      {"palette entry 57", [&] { fFile.SetColorPalette(57, 0); },
       u"The index \"57\" of the property \"Palette index\" is not in the range 1-56"},
      {"code name taken", [&] { fFile.SetActiveSheetCodeName(u"Used"); }, u"Sheet name already exists: Used"},
      {"sheet name taken", [&] { fFile.SetActiveSheetName(u"SHEET1"); }, u"Sheet name already exists: SHEET1"},
      {"the clipboard", [&] { fFile.CopyToClipboard(); },
       u"The workbook engine cannot use the clipboard; copy the cells from the grid"},
      {"hyperlink of a sheet without", [&] { fFile.GetHyperLink(1); },
       u"The index \"1\" of the property \"HyperLinkIndex\" is not in the range 1-0"},
      {"comment of a row without", [&] { fFile.AssignComment(1, 0, u"note"); },
       u"The index \"0\" of the property \"CommentIndex\" is not in the range 0--1"},
      {"picture data of a sheet without", [&] { fFile.ClearImage(0); },
       u"The index \"0\" of the property \"ImageIndex\" is not in the range 0--1"},
      {"picture of a sheet without", [&] { fFile.DeleteImage(0); },
       u"The index \"0\" of the property \"ImageIndex\" is not in the range 0--1"},
  };
  fFile.SetActiveSheet(1);
  // The first sheet takes the code name so that the second sheet, made active next, collides with
  // it when its case runs.
  fFile.SetActiveSheetCodeName(u"Used");
  fFile.SetActiveSheet(2);
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.what;
  // Refused calls must leave no trace: the sheet keeps its name and the column its default width.
  EXPECT_EQ(fFile.GetActiveSheetName(), u"Sheet");
  EXPECT_EQ(fFile.GetColumnWidth(1), fFile.GetDefaultColWidth());
}

TEST_F(XlsFileInterfaceTest, ASheetThatIsNoWorksheetGivesTheDefaults) {
  // No worksheet has this number. Selecting it does not fail; from here on the setters do nothing
  // and the getters give fixed fallback values.
  fFile.SetActiveSheet(7);
  fFile.SetColumnWidth(1, 3000);
  fFile.SetRowHidden(1, true);
  fFile.MergeCells(1, 1, 2, 2);
  fFile.SetShowGridLines(false);
  EXPECT_EQ(fFile.GetColumnWidth(1), 0);
  EXPECT_EQ(fFile.GetRowHeight(1), 0);
  EXPECT_FALSE(fFile.GetRowHidden(1));
  EXPECT_TRUE(fFile.GetAutoRowHeight(1));
  // The fallbacks differ: -1 for the format of a column but 0 for that of a row. On a real
  // worksheet, a row without a format gives -1.
  EXPECT_EQ(fFile.GetColumnFormat(1), -1);
  EXPECT_EQ(fFile.GetRowFormat(1), 0);
  EXPECT_EQ(fFile.GetDefaultColWidth(), 10);
  EXPECT_EQ(fFile.GetDefaultRowHeight(), 255);
  EXPECT_EQ(fFile.CellMergedListCount(), 0);
  EXPECT_TRUE(fFile.GetShowGridLines());
  EXPECT_EQ(fFile.GetPrintScale(), 100);
  EXPECT_EQ(fFile.GetPrintXResolution(), 600);
  EXPECT_EQ(fFile.GetPrintCopies(), 1);
  EXPECT_EQ(fFile.HyperLinkCount(), 0);
  EXPECT_EQ(fFile.GetRowPictureCount(0), 0);
  const TXlsCellRange filter = fFile.GetAutoFilterRange();
  EXPECT_EQ((std::array{filter.Left, filter.Top, filter.Right, filter.Bottom}), (std::array{-1, -1, -1, -1}));
  // Starts with data in it to show that the call empties the bytes but leaves the first field at
  // 7.
  TPrinterDriverSettings driver{7, {1, 2}};
  fFile.GetPrinterDriverSettings(driver);
  EXPECT_EQ(driver.OperatingEnviroment, 7);
  EXPECT_TRUE(driver.Data.empty());
  // Going back to a real sheet shows that the ignored merge and grid line setting did not land
  // there instead.
  fFile.SetActiveSheet(1);
  EXPECT_EQ(fFile.CellMergedListCount(), 0);
  EXPECT_TRUE(fFile.GetShowGridLines());
}

TEST_F(XlsFileInterfaceTest, RowsAndColumnFormatsReachTheirStoredCells) {
  fFile.SetCellValue(2, 1, 1.0);
  fFile.SetCellValue(2, 4, 2.0);
  fFile.SetCellValue(5, 4, 3.0);
  // 15 is the format of a cell nobody has formatted, as the check on row 5 shows. The bold copy
  // differs from it, so it can be told apart below.
  TGxFormat bold = fFile.GetFormatList(15);
  bold.Font.Style = bold.Font.Style | TGxFontStyle::flsBold;
  const int32_t xf = fFile.AddFormat(bold);
  // A row format is also written into the cells already stored in that row, here columns 1 and 4,
  // and leaves the other rows alone.
  fFile.SetRowFormat(2, xf);
  EXPECT_EQ(fFile.GetRowFormat(2), xf);
  EXPECT_EQ(fFile.GetCellFormat(2, 1), xf);
  EXPECT_EQ(fFile.GetCellFormat(2, 4), xf);
  EXPECT_EQ(fFile.GetCellFormat(5, 4), 15);
  // The later call wins where a row and a column cross: cell 2, 4 goes from the bold format back
  // to 15.
  fFile.SetColumnFormat(4, 15);
  EXPECT_EQ(fFile.GetColumnFormat(4), 15);
  EXPECT_EQ(fFile.GetCellFormat(2, 4), 15);
  EXPECT_EQ(fFile.GetRowFormat(3), -1);
}

TEST_F(XlsFileInterfaceTest, AutofitSizesColumnsAndRowsToTheirText) {
  fFile.SetCellValue(1, 2, std::u16string(u"a rather long heading for a narrow column"));
  fFile.SetRowHeight(1, 900);
  // This has to come after the height is set, because setting a height switches the automatic
  // height off.
  fFile.SetAutoRowHeight(1, true);
  fFile.AutofitCol(1, 3, false, 1.0L);
  EXPECT_GT(fFile.GetColumnWidth(2), fFile.GetDefaultColWidth());
  // Column 1 was inside the fitted range but holds no text, so it keeps the default width.
  EXPECT_EQ(fFile.GetColumnWidth(1), fFile.GetDefaultColWidth());
  fFile.AutofitRow(1, 1, false, true, 1.0L);
  EXPECT_LT(fFile.GetRowHeight(1), 900);
  EXPECT_TRUE(fFile.GetAutoRowHeight(1));
}

TEST_F(XlsFileInterfaceTest, MarkedRowsAreDeletedOrBrokenIntoPages) {
  for (int32_t row = 1; row <= 5; ++row) fFile.SetCellValue(row, 2, static_cast<double>(row));
  // Two neighbouring rows are marked, so a deletion that skipped the row moving up into the gap
  // would leave one behind. With rows 2 and 3 gone, the 4.0 from row 4 stands in row 2.
  fFile.SetCellValue(2, 1, std::u16string(u"#"));
  fFile.SetCellValue(3, 1, std::u16string(u"#"));
  fFile.DeleteMarkedRows(u"#");
  EXPECT_EQ(fFile.GetCellValue(2, 2), TXlsVariant(4.0));
  fFile.SetCellValue(1, 1, std::u16string(u"page"));
  fFile.MakePageBreaks(u"page");
  // The mark itself is cleared from its cell once the page break is in place.
  EXPECT_TRUE(VarIsEmpty(fFile.GetCellValue(1, 1)));
  EXPECT_TRUE(fFile.HasHPageBreak(1));
}

TEST_F(XlsFileInterfaceTest, ClearedSheetsAndTheTemplateStore) {
  fFile.SetCellValue(1, 1, 5.0);
  fFile.SetColumnWidth(1, 9000);
  // Switched off first, so that the true read after ClearSheet can only come from the clearing.
  fFile.SetInvalidateFormulas(false);
  fFile.ClearSheet();
  EXPECT_TRUE(VarIsEmpty(fFile.GetCellValue(1, 1)));
  EXPECT_EQ(fFile.GetColumnWidth(1), fFile.GetDefaultColWidth());
  EXPECT_TRUE(fFile.GetInvalidateFormulas());

  // A store that hands out the same bytes for any file name and remembers the last name asked for,
  // which shows that the workbook goes to the store and not to the disk.
  class TOneFileStore final : public TXlsBaseTemplateStore {
   public:
    explicit TOneFileStore(ByteArray bytes) : fBytes(std::move(bytes)) {}
    void GetData(const std::u16string& FileName, std::vector<uint8_t>& Data) override {
      Asked = FileName;
      Data = fBytes;
    }
    bool IsUpToDate() override { return true; }
    void Refresh() override {}
    std::u16string Asked;

   private:
    ByteArray fBytes;
  };
  fFile.SetCellValue(3, 3, std::u16string(u"stored"));
  platform::TMemoryStream saved;
  fFile.Save(false, u"", {}, {}, &saved);
  TOneFileStore store(saved.Bytes());
  // Set before GetWorkbook is called, so that the workbook made by the adapter can use the store.
  // The adapter keeps only a pointer, so the store has to live as long as the workbook reads from
  // it.
  fAdapter.TemplateStore = &store;
  std::unique_ptr<TExcelFile> fromStore = fAdapter.GetWorkbook();
  fromStore->Connect();
  fromStore->OpenFile(u"report.xls");
  EXPECT_EQ(store.Asked, u"report.xls");
  EXPECT_EQ(fromStore->GetCellValue(3, 3), TXlsVariant(std::u16string(u"stored")));
  fromStore->OpenFileAndSearch(u"elsewhere.xls");
  EXPECT_EQ(store.Asked, u"elsewhere.xls");
}

TEST_F(XlsFileInterfaceTest, CellsOfAnotherWorkbookArePastedWithTheirFormats) {
  TGxXLSFile source;
  source.Connect();
  source.NewFile(1);
  source.SetCellValue(1, 1, std::u16string(u"pasted"));
  // The text is parsed as it is stored: "50%" becomes the number 0.5 with the format 0%, which is
  // what the paste has to carry over.
  source.SetCellString(2, 2, u"50%");
  platform::TMemoryStream stream;
  source.Save(false, u"", {}, {}, &stream);
  // Saving leaves the stream position after the written bytes, so it is set back to the start
  // before the paste reads it.
  stream.Seek(0);

  TGxXLSFile& target = static_cast<TGxXLSFile&>(fFile);
  // The top left cell of the source goes to row 3, column 2, and the others keep their distance
  // from it: cell 2, 2 arrives at 4, 3.
  target.PasteFromXlsClipboardFormat(3, 2, stream);
  EXPECT_EQ(target.GetCellValue(3, 2), TXlsVariant(std::u16string(u"pasted")));
  EXPECT_EQ(target.GetCellValue(4, 3), TXlsVariant(0.5));
  // The format is looked up through the target's own list, because an index from the source
  // workbook would mean nothing here.
  EXPECT_EQ(target.GetFormatList(target.GetCellFormat(4, 3)).Format, u"0%");
}

// For every sheet of an outside workbook, what the outside reader finds:
// "S sheet visibility", then "C column width hidden" for every column with
// its own width, "R row height hidden" for every row with its own record
// and "M top bottom left right" for every merged range, all 1-based.
constexpr const char* kSheetsLayoutScript =
    "import sys, xlrd\n"
    "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
    "for i, s in enumerate(b.sheets()):\n"
    "    print('S', i + 1, s.visibility)\n"
    "    for c, info in sorted(s.colinfo_map.items()):\n"
    "        print('C', c + 1, info.width, info.hidden)\n"
    "    for r, info in sorted(s.rowinfo_map.items()):\n"
    "        print('R', r + 1, info.height, info.hidden)\n"
    "    for r1, r2, c1, c2 in s.merged_cells:\n"
    "        print('M', r1 + 1, r2, c1 + 1, c2)\n";

// The same lines as our reader answers them through the interface.
std::string OurLayoutLines(TExcelFile& File, const std::string& OutsideLines) {
  // The outside lines serve as the list of questions: the sheet, column or row number is taken
  // from each, and the remaining values are read only to reach the next line. The answers come
  // from our reader in the same layout, so the two texts can be compared whole.
  std::istringstream in(OutsideLines);
  std::ostringstream out;
  std::string kind;
  int32_t mergedIndex = 0;
  while (in >> kind) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (kind == "S") {
      in >> a >> b;
      File.SetActiveSheet(a);
      // Merges are numbered within a sheet, so the count starts again with each S line.
      mergedIndex = 0;
      out << "S " << a << ' ' << static_cast<int>(File.GetActiveSheetVisible()) << '\n';
    } else if (kind == "C") {
      in >> a >> b >> c;
      // The hidden flag is a bool and prints as 0 or 1, the way the outside reader prints it.
      out << "C " << a << ' ' << File.GetColumnWidth(a) << ' ' << File.GetColumnHidden(a) << '\n';
    } else if (kind == "R") {
      in >> a >> b >> c;
      out << "R " << a << ' ' << File.GetRowHeight(a) << ' ' << File.GetRowHidden(a) << '\n';
    } else {
      in >> a >> b >> c >> d;
      // Merges are matched by position, not by content, so both readers have to list them in the
      // same order.
      const TXlsCellRange merged = File.GetCellMergedList(mergedIndex++);
      out << "M " << merged.Top << ' ' << merged.Bottom << ' ' << merged.Left << ' ' << merged.Right << '\n';
    }
  }
  return out.str();
}

TEST(XlsFileOutsideWorkbookTest, SizesHiddenStateAndMergesOfOutsideWorkbooksAgreeWithAnOutsideReader) {
  const std::filesystem::path samples = "/usr/lib/R/site-library/readxl/extdata";
  std::error_code error;
  // The form with an error code reports a missing directory as false instead of throwing, and the
  // test is then skipped.
  if (!std::filesystem::is_directory(samples, error)) GTEST_SKIP() << "no outside sample workbooks installed";
  int32_t compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    if (entry.path().extension() != ".xls") continue;
    const test::TPythonRun run = test::RunPython("xlrd", kSheetsLayoutScript, entry.path().string());
    if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
    ASSERT_EQ(run.status, 0) << run.output;
    TXLSAdapter adapter;
    std::unique_ptr<TExcelFile> file = adapter.GetWorkbook();
    file->Connect();
    file->OpenFile(platform::Utf8ToUtf16(entry.path().string()));
    EXPECT_EQ(OurLayoutLines(*file, run.output), run.output) << entry.path();
    ++compared;
  }
  // A directory without a single .xls file would otherwise pass without having compared anything.
  EXPECT_GT(compared, 0);
}

TEST(RowCommentsTest, PicturesAreFoundByTheRowTheyStartIn) {
  TRowComments index;
  index.Add(5, 0);
  index.Add(2, 1);
  index.Add(5, 2);
  // Both pictures added under row 5 are kept in the order they were added, so item 1 is picture 2,
  // even though row 2 was added in between.
  EXPECT_EQ(index.GetRow(5).Count(), 2);
  EXPECT_EQ(index.GetRow(5).Items(1), 2);
  EXPECT_EQ(index.GetRow(2).Items(0), 1);
  // A row without pictures gives an empty list rather than an error; only asking that list for an
  // item throws.
  EXPECT_EQ(index.GetRow(3).Count(), 0);
  EXPECT_EQ(MessageOf([&] { index.GetRow(3).Items(0); }), u"List index out of bounds (0)");
  int32_t at = -1;
  EXPECT_FALSE(index.FindRow(4, at));
  // When a row is not found, the position tells where it would go in the sorted rows: 4 belongs
  // between 2 and 5, at index 1.
  EXPECT_EQ(at, 1);
}

}  // namespace
}  // namespace qm::gridxls
