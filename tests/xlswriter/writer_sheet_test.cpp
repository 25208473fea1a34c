// The worksheet substream: columns, rows and dimensions, window and panes,
// merged cells in groups, page breaks, page setup, header and footer, and
// sheet protection.
#include <gtest/gtest.h>

#include "writer_test_support.h"
#include "xlswriter/xls_cell_validation_record.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_formula.h"
#include "xlswriter/xls_hyperlink.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter::testing {
namespace {

// Saves a workbook through TXLSFile and checks the bytes of the records that describe its first
// worksheet. Each test changes that sheet, fetches its records with SheetRecords, and compares the
// bodies with literal bytes, with fields read at fixed offsets or with what the encoders return.
// SheetRecords saves afresh on every call, so a change shows only in records fetched after it.
class WriterSheet : public ::testing::Test {
 protected:
  TSheet& Sheet() { return FFile.Workbook().Sheets().GetItem(0); }
  // The records of the first sheet's substream.
  std::vector<TRecord> SheetRecords() {
    const std::vector<TRecord> all = ParseRecords(WorkbookStreamOf(SaveToBytes(FFile)));
    // BOUNDSHEET begins with the stream position of its sheet's first record, measured like
    // TRecord::Offset, so the two compare directly. Everything from there to the end of the stream
    // is kept.
    const uint32_t offset = U32At(FindRecord(all, kRecordBOUNDSHEET)->Body, 0);
    std::vector<TRecord> sheet;
    for (const TRecord& record : all)
      if (record.Offset >= offset) sheet.push_back(record);
    return sheet;
  }

  TXLSFile FFile;
};

// Only columns and rows with a setting get a record: COLINFO for columns 2 and 5, and ROW for row
// 3 but not for rows 4 and 9, which merely hold cells.
TEST_F(WriterSheet, ColumnsRowsAndDimensionsFollowTheStores) {
  Sheet().Columns().GetItem(2)->SetWidth(20);
  Sheet().Columns().GetItem(5)->SetHidden(true);
  Sheet().Rows().GetItem(3)->SetHeight(30);
  Sheet().Cells().GetItem(4, 1)->SetValue(1.0);
  Sheet().Cells().GetItem(9, 6)->SetValue(2.0);
  const std::vector<TRecord> records = SheetRecords();

  const std::vector<std::string> columns = BodiesOf(records, kRecordCOLINFO);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(U16At(columns[0], 0), 2);
  EXPECT_EQ(U16At(columns[0], 2), 2);
  EXPECT_EQ(U16At(columns[0], 4), ColumnWidthTo256ths(20));
  EXPECT_EQ(U16At(columns[0], 6), 21);
  EXPECT_EQ(columns[0].size(), 11u);
  EXPECT_EQ(U16At(columns[1], 8), 1);  // hidden

  const std::vector<std::string> rows = BodiesOf(records, kRecordROW);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(U16At(rows[0], 0), 3);
  EXPECT_EQ(U16At(rows[0], 6), 600);      // twips
  EXPECT_EQ(U16At(rows[0], 12), 0x01C0);  // height set by code

  // The bounds are first row, last row plus one, first column, last column plus one. Cells (4, 1)
  // and (9, 6) give 4, 10, 1, 7; the height set on row 3 does not widen them.
  EXPECT_EQ(FindRecord(records, kRecordDIMENSIONS)->Body,
            Bytes({4, 0, 0, 0, 10, 0, 0, 0, 1, 0, 7, 0, 0, 0}));
}

TEST_F(WriterSheet, WindowPaneAndZoom) {
  struct {
    uint16_t Row;
    uint8_t Column;
    uint8_t Zoom;
    uint16_t ActivePane;  // 0xFFFF: no PANE
  } const cases[] = {{0, 0, 100, 0xFFFF}, {3, 0, 100, 2}, {0, 2, 150, 1}, {3, 2, 75, 0}};
  // The cases run on one sheet, so each must fully replace the freeze and zoom of the case before.
  for (const auto& c : cases) {
    Sheet().Freeze(c.Row, c.Column);
    Sheet().WindowOptions.ZoomPercent = c.Zoom;
    const std::vector<TRecord> records = SheetRecords();
    const uint16_t window = U16At(FindRecord(records, kRecordWINDOW2)->Body, 0);
    const TRecord* pane = FindRecord(records, kRecordPANE);
    const TRecord* zoom = FindRecord(records, kRecordSCL);
    if (c.ActivePane == 0xFFFF) {
      EXPECT_EQ(window, 0x06B6);
      EXPECT_EQ(pane, nullptr);
    } else {
      // Freezing adds two bits to the plain window's flags, turning 0x06B6 into 0x07BE.
      EXPECT_EQ(window, 0x06B6 | 0x0108);
      ASSERT_NE(pane, nullptr);
      // The fields are frozen columns, frozen rows, first row and first column of the scrolling
      // part, and active pane. Three frozen rows alone give 0, 3, 3, 0, 2.
      EXPECT_EQ(pane->Body, Bytes({c.Column, 0, static_cast<uint8_t>(c.Row), 0, static_cast<uint8_t>(c.Row), 0,
                                   c.Column, 0, static_cast<uint8_t>(c.ActivePane), 0}));
    }
    if (c.Zoom == 100) {
      EXPECT_EQ(zoom, nullptr);
    } else {
      ASSERT_NE(zoom, nullptr);
      // SCL holds a fraction, so 150 percent is 150 over 100.
      EXPECT_EQ(zoom->Body, Bytes({c.Zoom, 0, 100, 0}));
    }
  }
}

TEST_F(WriterSheet, MergedRectanglesGoInGroupsOf1024) {
  TRange& range = Sheet().Ranges().Add();
  for (uint16_t r = 0; r < 1500; ++r) range.AddRect(r, r, 0, 1);
  range.MergeCells();
  const std::vector<std::string> merged = BodiesOf(SheetRecords(), kRecordMERGEDCELLS);
  // 1500 rectangles split into 1024 and 476. A body is a 16-bit count and 8 bytes per rectangle,
  // so the full group takes 2 + 8192 = 8194 bytes, within the 8224 a BIFF8 record can hold.
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(U16At(merged[0], 0), 1024);
  EXPECT_EQ(merged[0].size(), 2u + 8 * 1024);
  EXPECT_EQ(U16At(merged[1], 0), 476);
  EXPECT_EQ(merged[1].substr(2, 8), Bytes({0x00, 0x04, 0x00, 0x04, 0, 0, 1, 0}));  // rows 1024-1024, columns 0-1
}

TEST_F(WriterSheet, PageBreaksAreWrittenEvenWhenThereAreNone) {
  std::vector<TRecord> records = SheetRecords();
  EXPECT_EQ(FindRecord(records, kRecordHORIZONTALPAGEBREAKS)->Body, Bytes({0, 0}));
  EXPECT_EQ(FindRecord(records, kRecordVERTICALPAGEBREAKS)->Body, Bytes({0, 0}));

  Sheet().PageBreaks().Add(40, 3);
  records = SheetRecords();
  // One Add breaks in both directions: above row 40 across columns 0 to 255, and left of column 3
  // down rows 0 to 65535, the full extent of a BIFF8 sheet.
  EXPECT_EQ(FindRecord(records, kRecordHORIZONTALPAGEBREAKS)->Body, Bytes({1, 0, 40, 0, 0, 0, 255, 0}));
  EXPECT_EQ(FindRecord(records, kRecordVERTICALPAGEBREAKS)->Body, Bytes({1, 0, 3, 0, 0, 0, 0xFF, 0xFF}));
}

TEST_F(WriterSheet, PageSetupRecords) {
  TPageSetup& page = Sheet().PageSetup();
  page.PaperSize = TXLPaperSize::xlPaperA4;
  page.Zoom = false;
  page.FitPagesWidth = 2;
  page.FitPagesHeight = 3;
  page.Orientation = TXLSPageOrientation::xlLandscape;
  page.StartPageNum = 4;
  page.TopMargin = 1.5;
  page.PrintGrid = true;
  const std::vector<TRecord> records = SheetRecords();
  const std::string setup = FindRecord(records, kRecordSETUP)->Body;
  ASSERT_EQ(setup.size(), 34u);
  EXPECT_EQ(U16At(setup, 0), 9);
  EXPECT_EQ(U16At(setup, 4), 4);
  EXPECT_EQ(U16At(setup, 6), 2);
  EXPECT_EQ(U16At(setup, 8), 3);
  EXPECT_EQ(U16At(setup, 10), 0x80);  // landscape, numbered from page 4
  EXPECT_EQ(F64At(setup, 16), 0.5);
  // Turning Zoom off shows in two records: SETUP carries the page counts 2 and 3, and WSBOOL
  // carries the fit-to-page bit 0x0100.
  EXPECT_EQ(U16At(FindRecord(records, kRecordWSBOOL)->Body, 0), 0x0400 | 0x0100 | 0x0040 | 0x0080);
  EXPECT_EQ(F64At(FindRecord(records, kRecordTOPMARGIN)->Body, 0), 1.5);
  EXPECT_EQ(U16At(FindRecord(records, kRecordPRINTGRIDLINES)->Body, 0), 1);
}

TEST_F(WriterSheet, HeaderAndFooterAreComposedAndCutToTheFormatsLength) {
  Sheet().PageSetup().HeaderTextLeft = u"L";
  Sheet().PageSetup().HeaderTextRight = u"R";
  Sheet().PageSetup().FooterText = std::u16string(400, u'f');
  const std::vector<TRecord> records = SheetRecords();
  // The sections are joined behind their codes into &LL&RR, six characters, and the empty centre
  // section adds no &C. The leading count is in characters, not bytes, and the 1 after it marks
  // UTF-16.
  EXPECT_EQ(FindRecord(records, kRecordHEADER)->Body, Bytes({6, 0, 1, '&', 0, 'L', 0, 'L', 0, '&', 0, 'R', 0, 'R', 0}));
  const std::string footer = FindRecord(records, kRecordFOOTER)->Body;
  EXPECT_EQ(U16At(footer, 0), 255);
  EXPECT_EQ(footer.size(), 3u + 2 * 255);
}

TEST_F(WriterSheet, ProtectedSheetCarriesItsProtectionRecords) {
  EXPECT_EQ(FindRecord(SheetRecords(), kRecordPROTECT), nullptr);
  Sheet().Protect("secret");
  const std::vector<TRecord> records = SheetRecords();
  EXPECT_EQ(FindRecord(records, kRecordPROTECT)->Body, Bytes({1, 0}));
  EXPECT_EQ(FindRecord(records, kRecordSCENPROTECT)->Body, Bytes({1, 0}));
  EXPECT_EQ(FindRecord(records, kRecordOBJPROTECT)->Body, Bytes({1, 0}));
  // The expected hash is read from the sheet, so this checks that record and model agree, not how
  // the hash is computed.
  EXPECT_EQ(U16At(FindRecord(records, kRecordPASSWORD)->Body, 0), Sheet().ProtectPasswordHash());
  const std::string feature = FindRecord(records, kRecordFEATHEADR)->Body;
  ASSERT_EQ(feature.size(), 23u);
  EXPECT_EQ(U16At(feature, 12), 2);
  EXPECT_EQ(U16At(feature, 19), 0x4400);
}

TEST_F(WriterSheet, CellsWithLinksGetHyperlinkRecordsInStoreOrder) {
  Sheet().Cells().GetItem(5, 2)->SetHyperlink(u"http://example.com/a");
  Sheet().Cells().GetItem(1, 1)->SetHyperlinkType(TCellHyperlinkType::hltCurrentWorkbook);
  Sheet().Cells().GetItem(1, 1)->SetHyperlink(u"Sheet1!A1");
  Sheet().Cells().GetItem(0, 0)->SetValue(u"no link");
  const std::vector<std::string> links = BodiesOf(SheetRecords(), kRecordHLINK);
  ASSERT_EQ(links.size(), 2u);
  // The link on (5, 2) was set first and comes out first, ahead of (1, 1), so row order plays no
  // part. The eight bytes are first row, last row, first column, last column.
  EXPECT_EQ(links[0].substr(0, 8), Bytes({5, 0, 5, 0, 2, 0, 2, 0}));
  EXPECT_EQ(links[0].substr(8), EncodeHyperlink(u"http://example.com/a", TCellHyperlinkType::hltAuto));
  EXPECT_EQ(links[1].substr(0, 8), Bytes({1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(links[1].substr(8), EncodeHyperlink(u"Sheet1!A1", TCellHyperlinkType::hltCurrentWorkbook));
}

TEST_F(WriterSheet, ValidationsFollowTheirHeaderInOrder) {
  EXPECT_EQ(FindRecord(SheetRecords(), kRecordDVAL), nullptr);
  TCellValidations& validations = Sheet().CellValidations();
  validations.AddExplicitListValidation("yes,no", ",", true, true, false, true, TCellValidationErrorStyle::cveStop,
                                        u"", u"", u"Wrong", u"Choose yes or no", 1, 10, 2, 2);
  validations.AddValidation(TCellValidationType::cvtIsNumber, TCellValidationOperation::cvoBetween, "=1", "=9",
                            true, false, true, TCellValidationErrorStyle::cveWarning, u"", u"", u"", u"", 0, 0, 0,
                            0);
  const std::vector<TRecord> records = SheetRecords();
  const TRecord* header = FindRecord(records, kRecordDVAL);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->Body, Bytes({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}));
  TXLSLinkTable links;
  TXLSFormulaParser parser(links);
  const std::vector<std::string> rules = BodiesOf(records, kRecordDV);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0], EncodeValidation(validations.GetItem(0), parser));
  EXPECT_EQ(rules[1], EncodeValidation(validations.GetItem(1), parser));
  // DVAL takes 4 + 18 bytes, the two DV headers 8 more, then come the two rule bodies. EOF at
  // exactly that offset shows that no other record lies between them.
  EXPECT_EQ(FindRecord(records, kRecordEOF)->Offset, header->Offset + 4 + 18 + 2 * 4 +
                                                                static_cast<int64_t>(rules[0].size() + rules[1].size()));
}

}  // namespace
}  // namespace qm::xlswriter::testing
