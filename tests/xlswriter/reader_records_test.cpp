// Record streams assembled by hand and read: strings across CONTINUE
// records, formula results, blank cells, sheet visibility and the record
// variants our own writer never writes.
#include <gtest/gtest.h>

#include "reader_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_font.h"
#include "xlswriter/xls_format_xf.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// Assembles small BIFF8 streams byte by byte, reads them into a fresh facade and checks the
// resulting cells and sheets. The helpers build the common records, OneSheetStream wraps sheet
// records and optional global records into a whole stream, and CellsOf reaches the cells
// afterwards. Order matters throughout: fonts, cell formats and shared strings are referred to by
// their position, and a text result or a CONTINUE belongs to the record before it. Several tests
// read the same bytes twice, with default and with changed options, to show what an option alone
// alters.
std::string CellHead(uint16_t ARow, uint16_t AColumn, uint16_t AXF) { return U16s({ARow, AColumn, AXF}); }

// AIndex is the zero-based position of the string in the SST record; the cell itself holds no
// text.
std::string LabelSST(uint16_t ARow, uint16_t AColumn, uint32_t AIndex) {
  return Rec(kRecordLABELSST, CellHead(ARow, AColumn, 0) + U32(AIndex));
}

// A FORMULA whose expression is the integer 5, with the given result.
std::string FormulaRecord(uint16_t ARow, uint16_t AColumn, std::string_view AResult,
                          std::string_view AExpression = std::string_view("\x1E\x05\x00", 3)) {
  // AResult must be 8 bytes long: the option bits, the reserved field and the expression's size
  // follow it at fixed places, and a shorter result would shift them. The size is taken from
  // AExpression, 3 for the default token 0x1E with its 16-bit operand 5.
  std::string body = CellHead(ARow, AColumn, 0);
  body.append(AResult);
  body += U16s({0}) + U32(0) + U16s({static_cast<uint16_t>(AExpression.size())});
  body.append(AExpression);
  return Rec(kRecordFORMULA, body);
}

// 0xFFFF in the last two bytes says the result is not a number; the first byte then gives its
// kind. Kind 0 is text, which follows in a STRING record.
const std::string kTextResult("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
// Kind 1 is a boolean, whose value stands in the third byte, here 1 for true.
const std::string kTrueResult("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8);

// The reference points into AFile, which must outlive it; ASheet counts from zero.
TCells& CellsOf(TXLSFile& AFile, int32_t ASheet = 0) { return AFile.Workbook().Sheets().GetItem(ASheet).Cells(); }

TEST(ReaderRecords, SSTStringSwitchesToWideCharactersInItsContinue) {
  // "abc" as 8-bit characters, then "dЖf" as 16-bit ones after the break;
  // the second string has two formatting runs that go on in a third body.
  std::string sst = U32(2) + U32(2) + U16s({6});
  // The literal is split because \x00abc would be taken as one long hex escape. Only 3 of the
  // announced 6 characters are here.
  sst += std::string("\x00" "abc", 4);
  // A CONTINUE that breaks into characters starts with its own flag byte; 1 means the remaining 3
  // are 16-bit. The final 2 is already the length of the second string.
  std::string wide = std::string("\x01", 1) + U16s({'d', 0x0416, 'f'}) + U16s({2});
  // Flag 0x08 announces formatting runs, and the 2 after it is their number. A run is a character
  // position and a font, so 0, 1 is the first run and the last 1 is just the position of the
  // second.
  wide += std::string("\x08", 1) + U16s({2}) + "xy" + U16s({0, 1, 1});
  // The font of the second run. No flag byte precedes it, because this break does not fall among
  // characters.
  const std::string runs = U16s({0});
  const std::string stream = OneSheetStream(LabelSST(0, 0, 0) + LabelSST(1, 0, 1),
                                            Rec(kRecordSST, sst) + Rec(kRecordCONTINUE, wide) +
                                                Rec(kRecordCONTINUE, runs));
  TXLSFile file;
  ReadRecordStream(file, stream);
  EXPECT_EQ(CellsOf(file).Find(0, 0)->Value().WideText(), u"abcd\u0416f");
  EXPECT_EQ(CellsOf(file).Find(1, 0)->Value(), TCellValue("xy"));
}

TEST(ReaderRecords, FormulaResults) {
  // Length 3 in two bytes, flag 0 for 8-bit characters, then the text.
  const std::string text("\x03\x00\x00" "abc", 6);
  const std::string sheet = FormulaRecord(0, 0, kTextResult) + Rec(kRecordSTRING, text) +
                            FormulaRecord(1, 0, kTrueResult) +
                            // A STRING that no formula waits for is ignored.
                            Rec(kRecordSTRING, text);
  {
    TXLSFile file;
    ReadRecordStream(file, OneSheetStream(sheet));
    EXPECT_EQ(CellsOf(file).Find(0, 0)->Value(), TCellValue("abc"));
    EXPECT_EQ(CellsOf(file).Find(0, 0)->Formula(), "5");
    EXPECT_EQ(CellsOf(file).Find(1, 0)->Value(), TCellValue(true));
    // The stray STRING neither made a third cell nor replaced the boolean result checked above.
    EXPECT_EQ(CellsOf(file).Count(), 2);
  }
  TReaderOptions options;
  // Without formulas the stored results still arrive, including the text that comes in the
  // separate STRING record.
  options.ReadFormulas = false;
  TXLSFile file;
  ReadRecordStream(file, OneSheetStream(sheet), options);
  EXPECT_EQ(CellsOf(file).Find(0, 0)->Value(), TCellValue("abc"));
  EXPECT_EQ(CellsOf(file).Find(0, 0)->Formula(), "");
}

// The STRING announces 4 characters and holds 2 in 8-bit form; the CONTINUE switches to 16-bit for
// the other 2, by the same rule as in the SST.
TEST(ReaderRecords, FormulaTextResultContinuedInWideCharacters) {
  const std::string sheet = FormulaRecord(0, 0, kTextResult) + Rec(kRecordSTRING, std::string("\x04\x00\x00" "ab", 5)) +
                            Rec(kRecordCONTINUE, std::string("\x01", 1) + U16s({0x0416, 'z'}));
  TXLSFile file;
  ReadRecordStream(file, OneSheetStream(sheet));
  EXPECT_EQ(CellsOf(file).Find(0, 0)->Value().WideText(), u"ab\u0416z");
}

// The result bytes are the little-endian double 1.0, so the cell has a value to keep even when its
// expression cannot be decoded.
TEST(ReaderRecords, UndecodableFormulaDroppedOrRefused) {
  // 0xFF is no token of the format.
  const std::string sheet = FormulaRecord(0, 0, std::string("\0\0\0\0\0\0\xF0\x3F", 8), "\xFF");
  {
    TXLSFile file;
    ReadRecordStream(file, OneSheetStream(sheet));
    EXPECT_EQ(CellsOf(file).Find(0, 0)->Formula(), "");
    EXPECT_EQ(CellsOf(file).Find(0, 0)->Value(), TCellValue(1.0));
  }
  TReaderOptions options;
  // By default the formula is dropped silently and its value stays; with this option the same
  // bytes make the read throw.
  options.RaiseErrorOnReadUnknownFormula = true;
  TXLSFile file;
  EXPECT_EQ(ThrownText([&] { ReadRecordStream(file, OneSheetStream(sheet), options); }), "Formula not recognized.");
}

// Fonts 0 (plain) and 1 (bold); cell formats 0 (plain), 1 (bold font
// only) and 2 (a bottom border).
std::string FormatRecords() {
  TFontData bold;
  bold.Bold = true;
  TXFData boldXF;
  boldXF.FontIndex = 1;
  TXFData borderXF;
  borderXF.BottomBorderStyle = TXLBorderStyle::bsThin;
  // The order of the records gives the indexes that the tests use, so a new font or format belongs
  // at the end.
  return Rec(kRecordFONT, FontDataToRecord(TFontData())) + Rec(kRecordFONT, FontDataToRecord(bold)) +
         Rec(kRecordXF, XFDataToRecord(TXFData())) + Rec(kRecordXF, XFDataToRecord(boldXF)) +
         Rec(kRecordXF, XFDataToRecord(borderXF));
}

TEST(ReaderRecords, BlankCellsOnlyWhereTheirFormatShows) {
  // Bold shows nothing in an empty cell, so format 1 yields no cell, while the border of format 2
  // does.
  const std::string sheet = Rec(kRecordBLANK, CellHead(0, 0, 1)) + Rec(kRecordBLANK, CellHead(0, 1, 2)) +
                            // Formats 1, 2 and 99 (past the table) from column 3.
                            Rec(kRecordMULBLANK, U16s({1, 3, 1, 2, 99, 5}));
  {
    TXLSFile file;
    ReadRecordStream(file, OneSheetStream(sheet, FormatRecords()));
    const TCells& cells = CellsOf(file);
    EXPECT_EQ(cells.Find(0, 0), nullptr);
    ASSERT_NE(cells.Find(0, 1), nullptr);
    EXPECT_EQ(cells.Find(0, 1)->BorderStyle(TCellBorderIndex::xlBorderBottom), TXLBorderStyle::bsThin);
    EXPECT_EQ(cells.Find(1, 3), nullptr);
    EXPECT_NE(cells.Find(1, 4), nullptr);
    // The cells are (0, 1) and (1, 4); column 5 with format 99 produced none.
    EXPECT_EQ(cells.Count(), 2);
  }
  TReaderOptions options;
  // Now even the bordered blanks are left out.
  options.ReadEmptyCells = false;
  TXLSFile file;
  ReadRecordStream(file, OneSheetStream(sheet, FormatRecords()), options);
  EXPECT_EQ(CellsOf(file).Count(), 0);
}

TEST(ReaderRecords, FormatIndexesPastTheirTables) {
  // Format 3 names font 7, which the file does not hold.
  TXFData missingFont;
  missingFont.FontIndex = 7;
  missingFont.Wrap = true;
  // FormatRecords fills cell formats 0 to 2, so the appended one gets index 3.
  const std::string formats = FormatRecords() + Rec(kRecordXF, XFDataToRecord(missingFont));
  // The little-endian bytes of the double 2.0.
  const std::string number = std::string("\0\0\0\0\0\0\0\x40", 8);
  TXLSFile file;
  ReadRecordStream(file, OneSheetStream(Rec(kRecordNUMBER, CellHead(0, 0, 4) + number) +
                                            Rec(kRecordNUMBER, CellHead(1, 0, 1) + number) +
                                            Rec(kRecordNUMBER, CellHead(2, 0, 3) + number),
                                        formats));
  // Cell format 4 is past the table: the cell keeps the default one.
  EXPECT_EQ(CellsOf(file).Find(0, 0)->Value(), TCellValue(2.0));
  EXPECT_FALSE(CellsOf(file).Find(0, 0)->FontBold());
  EXPECT_TRUE(CellsOf(file).Find(1, 0)->FontBold());
  // The missing font gives way to the default font; the rest stays.
  EXPECT_TRUE(CellsOf(file).Find(2, 0)->Wrap());
  // Font 0 is the default that replaces the missing font 7.
  EXPECT_EQ(CellsOf(file).Find(2, 0)->FontTableIndex(), 0);
}

TEST(ReaderRecords, RKCellsBooleansAndErrors) {
  // The two lowest bits of an RK value are flags: bit 1 marks an integer, bit 0 a division by 100.
  // 0x3FF00000 has neither and is the upper half of the double 1.0; 6 is the integer 1; 7 is the
  // same 1 divided by 100, so 0.01. In the MULRK, 254 and 255 are the first and last column. The
  // low byte of a BOOLERR is the value, and a high byte of 1 makes it an error.
  const std::string sheet = Rec(kRecordRK, CellHead(0, 0, 0) + U32(0x3FF00000)) +
                            Rec(kRecordMULRK, U16s({1, 254, 0}) + U32(0x00000006) + U16s({0}) + U32(0x00000007) +
                                                  U16s({255})) +
                            Rec(kRecordBOOLERR, CellHead(2, 0, 0) + U16s({0x0001})) +
                            // #DIV/0!: error values are not kept.
                            Rec(kRecordBOOLERR, CellHead(2, 1, 0) + U16s({0x0107}));
  TXLSFile file;
  ReadRecordStream(file, OneSheetStream(sheet));
  const TCells& cells = CellsOf(file);
  EXPECT_EQ(cells.Find(0, 0)->Value(), TCellValue(1.0));
  EXPECT_EQ(cells.Find(1, 254)->Value(), TCellValue(1.0));
  EXPECT_EQ(cells.Find(1, 255)->Value(), TCellValue(0.01));
  EXPECT_EQ(cells.Find(2, 0)->Value(), TCellValue(true));
  EXPECT_EQ(cells.Find(2, 1), nullptr);
}

TEST(ReaderRecords, SheetVisibility) {
  // State 2 hides a sheet so that users cannot show it: it stays hidden.
  const std::string stream = BOFRecord(0x0005) + BoundSheetRecord("Shown") + BoundSheetRecord("Hidden", 1) +
                             BoundSheetRecord("Very hidden", 2) + EOFRecord();
  // The stream has no sheet substreams at all; the sheets and their states come from the
  // BOUNDSHEET records alone.
  TXLSFile file;
  ReadRecordStream(file, stream);
  const TSheets& sheets = file.Workbook().Sheets();
  ASSERT_EQ(sheets.Count(), 3);
  EXPECT_TRUE(sheets.GetItem(0).Visible());
  EXPECT_FALSE(sheets.GetItem(1).Visible());
  EXPECT_FALSE(sheets.GetItem(2).Visible());
}

TEST(ReaderRecords, SheetsAreReadInStreamOrderWhateverTheirOffsets) {
  // The sheet's stream offset points far past the end of the stream.
  const std::string boundSheet =
      Rec(kRecordBOUNDSHEET, U32(0xFFFFFFF0) + U16s({0}) + std::string("\x02\x00" "S1", 4));
  // The sheet's substream simply follows the globals, and its cell must land in the first declared
  // sheet.
  const std::string stream = BOFRecord(0x0005) + boundSheet + EOFRecord() + BOFRecord(0x0010) +
                             Rec(kRecordRK, CellHead(0, 0, 0) + U32(6)) + EOFRecord();
  TXLSFile file;
  ReadRecordStream(file, stream);
  EXPECT_EQ(CellsOf(file).Find(0, 0)->Value(), TCellValue(1.0));
}

TEST(ReaderRecords, RecordsOfEmbeddedSubstreamsAndStrayContinuesAreSkipped) {
  // The inner substream has a cell and a WINDOW2 of its own. If its EOF were taken for the end of
  // the sheet, the last WINDOW2 would be missed. In 0x0206 the bit 0x0002 shows the grid and
  // 0x0200 selects the sheet.
  const std::string sheet = Rec(kRecordRK, CellHead(0, 0, 0) + U32(6)) + Rec(kRecordCONTINUE, "xyz") +
                            BOFRecord(0x0020) + Rec(kRecordRK, CellHead(5, 5, 0) + U32(6)) +
                            Rec(kRecordWINDOW2, U16s({0, 0, 0})) + EOFRecord() +
                            Rec(kRecordWINDOW2, U16s({0x0206, 0, 0}));
  TXLSFile file;
  ReadRecordStream(file, OneSheetStream(sheet));
  // Just the RK cell at (0, 0); the one at (5, 5) belongs to the inner substream.
  EXPECT_EQ(CellsOf(file).Count(), 1);
  EXPECT_TRUE(file.Workbook().Sheets().GetItem(0).WindowOptions.DisplayGrids);
  EXPECT_TRUE(file.Workbook().Sheets().GetItem(0).Selected());
}

}  // namespace
}  // namespace qm::xlswriter::testing
