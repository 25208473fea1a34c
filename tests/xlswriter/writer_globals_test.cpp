// The records of a saved workbook: the exact record list of a new empty
// workbook, the built-in cell formats, font and format references, and the
// sheet offsets in the sheet list.
#include <gtest/gtest.h>

#include "writer_test_support.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_globals.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter::testing {
namespace {

// A bare braced list has no type of its own; this gives it one, so that the same notation serves
// both the vector and the range-based loop below.
std::vector<uint16_t> Ids(std::initializer_list<uint16_t> ARecords) { return ARecords; }

// The order counts as much as the content. The first EOF closes the workbook's global records and
// the second BOF opens the only sheet, so a record that moves across that border fails the
// comparison even when the totals still match.
TEST(WriterGlobals, EmptyWorkbookHasTheExactRecordList) {
  TXLSFile file;
  const std::string stream = WorkbookStreamOf(SaveToBytes(file));
  const std::vector<TRecord> records = ParseRecords(stream);

  std::vector<uint16_t> expected = Ids({kRecordBOF, kRecordINTERFACEHDR, kRecordMMS, kRecordINTERFACEEND, kRecordEXCEL9FILE, kRecordDSF,
                                        kRecordTABID, kRecordWINDOWPROTECT, kRecordPROTECT, kRecordWINDOW1, kRecordHIDEOBJ,
                                        kRecordDATEMODE, kRecordFONT});
  // The 22 XF records are 21 built-in ones and the workbook's own default format.
  expected.insert(expected.end(), 22, kRecordXF);
  expected.insert(expected.end(), 6, kRecordSTYLE);
  for (uint16_t id : Ids({kRecordPALETTE, kRecordBOUNDSHEET, kRecordCOUNTRY, kRecordSUPBOOK, kRecordEXTERNSHEET, kRecordRECALCID, kRecordSST,
                          kRecordEXTSST, kRecordEOF, kRecordBOF, kRecordINDEX, kRecordHORIZONTALPAGEBREAKS,
                          kRecordVERTICALPAGEBREAKS, kRecordSETUP, kRecordWSBOOL, kRecordPRINTHEADERS, kRecordPRINTGRIDLINES, kRecordGUTS,
                          kRecordTOPMARGIN, kRecordBOTTOMMARGIN, kRecordLEFTMARGIN, kRecordRIGHTMARGIN, kRecordHCENTER, kRecordVCENTER,
                          kRecordDEFAULTROWHEIGHT, kRecordWINDOW2, kRecordEOF}))
    expected.push_back(id);
  EXPECT_EQ(RecordIds(records), expected);

  // The first BOF is the one of the globals. Its second 16-bit field is 5, whereas the BOF of a
  // sheet has 0x0010 there.
  EXPECT_EQ(FindRecord(records, kRecordBOF)->Body,
            Bytes({0x00, 0x06, 0x05, 0x00, 0x46, 0x18, 0xCD, 0x07, 0xC1, 0x40, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00}));
  EXPECT_EQ(FindRecord(records, kRecordSUPBOOK)->Body, Bytes({0x01, 0x00, 0x01, 0x04}));
  EXPECT_EQ(FindRecord(records, kRecordEXTERNSHEET)->Body, Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(FindRecord(records, kRecordSST)->Body, std::string(8, '\0'));
  EXPECT_EQ(FindRecord(records, kRecordRECALCID)->Body, Bytes({0xC1, 0x01, 0x00, 0x00, 0x60, 0x69, 0x01, 0x00}));
  EXPECT_EQ(U16At(FindRecord(records, kRecordWINDOW2)->Body, 0), 0x06B6);
  // The first four bytes are the sheet's stream offset and are left out here; the last test of
  // these globals follows them. The rest is two zero option bytes, the name length 6, a flag for
  // 16-bit characters and the name.
  EXPECT_EQ(FindRecord(records, kRecordBOUNDSHEET)->Body.substr(4),
            Bytes({0x00, 0x00, 0x06, 0x01, 'S', 0, 'h', 0, 'e', 0, 'e', 0, 't', 0, '1', 0}));
  const std::string window1 = FindRecord(records, kRecordWINDOW1)->Body;
  EXPECT_EQ(U16At(window1, 10), 0);  // active sheet
  EXPECT_EQ(U16At(window1, 14), 1);  // selected sheets
  // The stream is filled up to a whole number of 512-byte sectors.
  EXPECT_EQ(stream.size() % 512, 0u);
}

TEST(WriterGlobals, BuiltInCellFormatsComeFirstAndTheDefaultFormatIsXF21) {
  TXLSFile file;
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  const std::vector<std::string> xfs = BodiesOf(records, kRecordXF);
  ASSERT_EQ(xfs.size(), 22u);
  // The bytes F5 FF mark a style format. The cell format at XF 15 has 01 00 in the same place and
  // is otherwise identical.
  const std::string style = Bytes({0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20});
  for (int i = 0; i < 15; ++i) EXPECT_EQ(xfs[i], style) << "XF " << i;
  EXPECT_EQ(xfs[15], Bytes({0, 0, 0, 0, 0x01, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20}));
  // XF 16 to 20 differ from the first fifteen in three ways: they use font 1, one of these number
  // format ids, and F8 in the tenth byte. Their order is fixed, because other records refer to an
  // XF by its position.
  const uint8_t formats[] = {0x2C, 0x2A, 0x09, 0x2B, 0x29};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(xfs[16 + i], Bytes({0x01, 0, formats[i], 0, 0xF5, 0xFF, 0x20, 0, 0, 0xF8, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0,
                                  0x20}))
        << "XF " << 16 + i;

  // A cell of the default format carries XF 21.
  TXLSFile withCell;
  withCell.Workbook().Sheets().GetItem(0).Cells().GetItem(0, 0)->SetValue(1.0);
  const std::vector<TRecord> cellRecords = ParseRecords(WorkbookStreamOf(SaveToBytes(withCell)));
  // Bytes 4 and 5 of a cell record hold the XF index. The default format is entry 0 of the
  // workbook's table, so with the 21 built-in formats in front it becomes 21.
  EXPECT_EQ(U16At(FindRecord(cellRecords, kRecordNUMBER)->Body, 4), 21);
}

// The file format leaves out font index 4, so table entries 0 to 3 keep their number while entry 4
// is written as 5. The FONT records themselves have no gap: the default and five more make 6.
TEST(WriterGlobals, FontEntriesFromFourOnAreOneHigherInTheFile) {
  TXLSFile file;
  TCells& cells = file.Workbook().Sheets().GetItem(0).Cells();
  // Five more fonts: table entries 1 to 5.
  for (uint16_t height = 11; height <= 15; ++height) cells.GetItem(0, height)->SetFontHeight(height);
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  EXPECT_EQ(CountRecords(records, kRecordFONT), 6u);

  // Table entry 4 (height 14) is font 5 in the XF that uses it.
  const int xfOfColumn3 = cells.GetItemByIndex(3)->XFTableIndex();
  ASSERT_EQ(cells.GetItemByIndex(3)->FontTableIndex(), 4);
  // The position in the file is 21 built-in formats plus the cell's own table index, and the font
  // index is the first field of the XF body.
  EXPECT_EQ(U16At(BodiesOf(records, kRecordXF).at(static_cast<size_t>(21 + xfOfColumn3)), 0), 5);
  for (int k : {0, 1, 2, 3}) EXPECT_EQ(FileFontIndex(k), k);
  EXPECT_EQ(FileFontIndex(4), 5);
}

// WriteXFs returns what has to be added to a table index to get the index in the file. It is 0
// when the workbook came from a file, where the built-in formats are not written again, and 21
// when they are put in front.
TEST(WriterGlobals, WorkbookReadFromAFileGetsNoBuiltInCellFormats) {
  TWorkbook workbook(1);
  TBiffRecordWriter records;
  EXPECT_EQ(WriteXFs(workbook, true, records), 0);
  const std::vector<TRecord> written = ParseRecords(records.Bytes());
  ASSERT_EQ(written.size(), 1u);  // the workbook's one cell format
  EXPECT_EQ(U16At(written[0].Body, 0), 0);

  TBiffRecordWriter withDefaults;
  EXPECT_EQ(WriteXFs(workbook, false, withDefaults), 21);
  EXPECT_EQ(ParseRecords(withDefaults.Bytes()).size(), 22u);
}

TEST(WriterGlobals, UserNumberFormatsGetFormatRecordsAndTheirIds) {
  TXLSFile file;
  auto cell = file.Workbook().Sheets().GetItem(0).Cells().GetItem(2, 1);
  const int position = file.Workbook().FormatStrings().AddFormat(u"0.000");
  cell->SetValue(3.25);
  // The cell is given the position in the format table. That is not the id the file uses, which is
  // 164 here, so the writer has to translate one into the other.
  cell->SetFormatStringIndex(position);
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  const TRecord* format = FindRecord(records, kRecordFORMAT);
  ASSERT_NE(format, nullptr);
  // The body holds the id 164, the length 5, a flag for 16-bit characters and then the text.
  EXPECT_EQ(format->Body, Bytes({164, 0, 5, 0, 1, '0', 0, '.', 0, '0', 0, '0', 0, '0', 0}));
  const uint16_t xf = U16At(FindRecord(records, kRecordNUMBER)->Body, 4);
  // The XF index in the cell is a plain position among the XF records, so it can index the
  // collected bodies directly. The number format id is the second field there.
  EXPECT_EQ(U16At(BodiesOf(records, kRecordXF).at(xf), 2), 164);
}

TEST(WriterGlobals, EveryBoundSheetPointsAtItsSheetsBOF) {
  TXLSFile file;
  file.Workbook().Sheets().Add(u"Second");
  file.Workbook().Sheets().Add(u"Third");
  // Hiding the last sheet gives one entry a set flag, to be told from the two visible ones.
  file.Workbook().Sheets().GetItem(2).SetVisible(false);
  file.Workbook().Sheets().GetItem(1).Cells().GetItem(4, 4)->SetValue(u"x");
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  std::vector<const TRecord*> boundSheets;
  for (const TRecord& record : records)
    if (record.Id == kRecordBOUNDSHEET) boundSheets.push_back(&record);
  ASSERT_EQ(boundSheets.size(), 3u);
  for (size_t s = 0; s < boundSheets.size(); ++s) {
    // The offsets can be known only once the earlier parts of the stream have their final size.
    // The cell and string in the second sheet make the parts unequal, so an offset computed from a
    // fixed sheet size would miss the BOF.
    const uint32_t offset = U32At(boundSheets[s]->Body, 0);
    const TRecord* sheetBOF = nullptr;
    for (const TRecord& record : records)
      if (record.Offset == offset) sheetBOF = &record;
    ASSERT_NE(sheetBOF, nullptr) << "sheet " << s;
    EXPECT_EQ(sheetBOF->Id, kRecordBOF);
    EXPECT_EQ(U16At(sheetBOF->Body, 2), 0x0010);
    EXPECT_EQ(U16At(boundSheets[s]->Body, 4), s == 2 ? 1 : 0) << "hidden flag of sheet " << s;
  }
  // TABID has one 16-bit number per sheet, counted from 0, and SUPBOOK starts with the number of
  // sheets.
  EXPECT_EQ(FindRecord(records, kRecordTABID)->Body, Bytes({0, 0, 1, 0, 2, 0}));
  EXPECT_EQ(FindRecord(records, kRecordSUPBOOK)->Body, Bytes({0x03, 0x00, 0x01, 0x04}));
}

}  // namespace
}  // namespace qm::xlswriter::testing
