// Damaged workbooks: each fault of the table is refused with a clear
// message, and random damage to whole files never crashes the reader.
#include <gtest/gtest.h>

#include <random>

#include "reader_test_support.h"
#include "writer_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// Builds BIFF record streams with one fault each, reads them, and compares the thrown text exactly
// with the expected one. The small helpers assemble record bodies for a table of cases, and each
// case runs through the same parameterized test, which also inspects the workbook after the failed
// read. Two tests stand apart from the table: one feeds bytes that are no compound file, the other
// saves a varied workbook, takes its record stream out of the container and damages it with a
// seeded random generator.
std::string CellHead(uint16_t ARow, uint16_t AColumn) { return U16s({ARow, AColumn, 0}); }

// Copies the library's text for the code into a std::string, so that a case can hold it beside the
// literal messages.
std::string ErrorText(TXLSErrorCode ACode) { return std::string(XLSErrorText(ACode)); }

// Expected wherever data ends before the contents it announces: a record body, a string running
// into the next record, or the stream itself.
const std::string kNotProcessed = "Error: BIFF record can not be processed";

// One row of the table: the bytes to read and the exact text the read must throw.
struct TMalformedCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // letters, digits and underscores, as googletest demands.
  const char* Name;
  // A std::string rather than a C string, because the records contain zero bytes.
  std::string Stream;
  std::string Message;
};

// googletest finds this by argument-dependent lookup when it describes a parameter; without it a
// failure would dump the raw bytes of the struct.
void PrintTo(const TMalformedCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class ReaderMalformed : public ::testing::TestWithParam<TMalformedCase> {};

TEST_P(ReaderMalformed, RefusedWithAClearMessage) {
  const TMalformedCase& c = GetParam();
  TXLSFile file;
  // The lambda keeps the exception inside ThrownText, so the same file object can be examined
  // after the failed read.
  EXPECT_EQ(ThrownText([&] { ReadRecordStream(file, c.Stream); }), c.Message);
  // What was read before the fault stays; the workbook is usable: it still
  // has a font and a cell format for its cells to take.
  EXPECT_EQ(file.Workbook().ProcessingState(), TXLSProcessingState::psDataFromFile);
  EXPECT_GT(file.Workbook().FontTable().Count(), 0);
  EXPECT_GT(file.Workbook().XFTable().Count(), 0);
}

// Both leading counts, total and unique, are 1, so the reader looks for exactly one string in
// AStrings; a fault placed there is met while that string is read.
std::string SST(std::string_view AStrings) { return Rec(kRecordSST, U32(1) + U32(1) + std::string(AStrings)); }

// FILEPASS stands directly after the BOF, before anything it would encrypt. No sheet substream
// follows the globals, since each case built on this expects the read to stop at FILEPASS.
std::string FilePass(std::string_view ABody) {
  return BOFRecord(0x0005) + Rec(kRecordFILEPASS, ABody) + BoundSheetRecord("Sheet1") + EOFRecord();
}

// Literals with zero bytes carry an explicit length, or they would end at the first zero. Some
// numbers: the label announces 10 characters and holds 3; the rich string announces 0xFFFF runs
// and ends after its one character; the wide string breaks between the two bytes of 'b'. The MULRK
// starts at column 255 with two values, so its second cell would be column 256, one past the last.
// The extra substream is the second for a single declared sheet, hence index 1 in its message.
// "Same" and "same" collide because sheet names ignore case.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReaderMalformed,
    ::testing::Values(
        TMalformedCase{"number_cut_short", OneSheetStream(Rec(kRecordNUMBER, CellHead(0, 0) + "\x01\x02")),
                       kNotProcessed},
        TMalformedCase{"label_longer_than_its_record",
                       OneSheetStream(Rec(kRecordLABEL, CellHead(0, 0) + U16s({10}) + std::string("\0abc", 4))),
                       kNotProcessed},
        TMalformedCase{"sst_string_past_its_records",
                       OneSheetStream({}, SST(U16s({10}) + std::string("\0abc", 4))), kNotProcessed},
        TMalformedCase{"sst_continued_by_another_record",
                       OneSheetStream({}, SST(U16s({6}) + std::string("\0abc", 4)) +
                                              Rec(kRecordFONT, std::string(20, '\0'))),
                       kNotProcessed},
        TMalformedCase{"sst_rich_runs_past_the_end",
                       OneSheetStream({}, SST(U16s({1}) + std::string("\x08\xFF\xFF" "a", 4))), kNotProcessed},
        TMalformedCase{"sst_wide_character_cut_in_half",
                       OneSheetStream({}, SST(U16s({2}) + std::string("\x01" "a\0b", 4)) +
                                              Rec(kRecordCONTINUE, std::string("\x01\0", 2))),
                       kNotProcessed},
        TMalformedCase{"shared_string_index_past_the_list",
                       OneSheetStream(Rec(kRecordLABELSST, CellHead(0, 0) + U32(5)),
                                      SST(U16s({1}) + std::string("\0a", 2))),
                       "List index (5) out of bounds"},
        TMalformedCase{"stream_ends_inside_a_sheet",
                       BOFRecord(0x0005) + BoundSheetRecord("Sheet1") + EOFRecord() + BOFRecord(0x0010) +
                           Rec(kRecordRK, CellHead(0, 0) + U32(6)),
                       kNotProcessed},
        TMalformedCase{"last_record_cut_short",
                       OneSheetStream({}).substr(0, OneSheetStream({}).size() - 2), kNotProcessed},
        TMalformedCase{"mulrk_past_the_last_column",
                       OneSheetStream(Rec(kRecordMULRK, U16s({0, 255, 0}) + U32(6) + U16s({0}) + U32(6) +
                                                            U16s({256}))),
                       ErrorText(TXLSErrorCode::EXLS_BADROWCOL)},
        TMalformedCase{"cell_column_past_the_sheet",
                       OneSheetStream(Rec(kRecordRK, CellHead(0, 300) + U32(6))),
                       ErrorText(TXLSErrorCode::EXLS_BADROWCOL)},
        TMalformedCase{"sheet_substream_without_a_sheet",
                       OneSheetStream({}) + BOFRecord(0x0010) + Rec(kRecordRK, CellHead(0, 0) + U32(6)) + EOFRecord(),
                       "List index (1) out of bounds !"},
        TMalformedCase{"two_sheets_of_one_name",
                       BOFRecord(0x0005) + BoundSheetRecord("Same") + BoundSheetRecord("same") + EOFRecord(),
                       ErrorText(TXLSErrorCode::EXLS_BADSHEETNAME)},
        TMalformedCase{"boundsheet_name_past_its_record",
                       BOFRecord(0x0005) + Rec(kRecordBOUNDSHEET, U32(0) + U16s({0}) + std::string("\x09\0ab", 4)) +
                           EOFRecord(),
                       kNotProcessed},
        TMalformedCase{"font_cut_short", OneSheetStream({}, Rec(kRecordFONT, std::string(10, '\0'))),
                       kNotProcessed},
        TMalformedCase{"xf_cut_short", OneSheetStream({}, Rec(kRecordXF, std::string(12, '\0'))), kNotProcessed},
        TMalformedCase{"name_cut_short", OneSheetStream({}, Rec(kRecordNAME, std::string(3, '\0'))),
                       ErrorText(TXLSErrorCode::EXLS_INVALIDLINKTABLE)},
        TMalformedCase{"formula_longer_than_its_record",
                       OneSheetStream(Rec(kRecordFORMULA, CellHead(0, 0) + std::string(8, '\0') + U16s({0}) + U32(0) +
                                                              U16s({40}) + "\x1E")),
                       kNotProcessed},
        TMalformedCase{"hyperlink_cut_short", OneSheetStream(Rec(kRecordHLINK, U16s({0, 0, 0, 0, 1}))),
                       ErrorText(TXLSErrorCode::EXLS_INVALIDHLINK)},
        TMalformedCase{"validation_cut_short", OneSheetStream(Rec(kRecordDV, U32(1) + U16s({5}))),
                       ErrorText(TXLSErrorCode::EXLS_BADCELLPROPERTY)},
        TMalformedCase{"strong_encryption", FilePass(U16s({1, 2, 2}) + std::string(200, '\0')),
                       "Error: strong encryption not supported."},
        TMalformedCase{"unknown_encryption", FilePass(U16s({0})),
                       "Error: data is protected, and this encryption type not supported."},
        TMalformedCase{"rc4_encryption_cut_short", FilePass(U16s({1, 1, 1}) + std::string(20, '\0')), kNotProcessed},
        TMalformedCase{"rc4_with_a_password_that_fails", FilePass(U16s({1, 1, 1}) + std::string(48, '\0')),
                       "Error: file is protected, and password is invalid!"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// 1024 bytes of 'x' carry no compound file signature, so the refusal comes from the container and
// not from a record check.
TEST(ReaderMalformedFiles, NotACompoundFile) {
  TXLSFile file;
  EXPECT_EQ(ThrownText([&] { ReadCompoundFile(file, std::string(1024, 'x')); }), "Can not create a file");
}

// A workbook with something of every kind the reader takes apart.
std::string RichWorkbookStream() {
  TXLSFile source;
  // A new facade already holds one sheet, so item 0 exists without an Add.
  TSheet& sheet = source.Workbook().Sheets().GetItem(0);
  for (uint16_t row = 0; row < 20; ++row) {
    sheet.Cells().GetItem(row, 0)->SetValue(row * 1.5);
    // The Cyrillic letter does not fit an 8-bit character, so the text needs 16-bit ones; the tail
    // of row times 'x' gives lengths from 7 to 26.
    sheet.Cells().GetItem(row, 1)->SetValue(u"text \u0416 " + std::u16string(row, u'x'));
    sheet.Cells().GetItem(row, 2)->SetValue("plain");
  }
  sheet.Cells().GetItem(0, 3)->SetFormula("SUM(A1:A20)");
  sheet.Cells().GetItem(1, 3)->SetValue(true);
  // This cell gets formatting but no value.
  sheet.Cells().GetItem(2, 3)->SetFontBold(true);
  sheet.Cells().GetItem(2, 3)->SetBorderStyle(TCellBorderIndex::xlBorderTop, TXLBorderStyle::bsThick);
  sheet.Columns().GetItem(1)->SetWidth(30);
  sheet.Rows().GetItem(3)->SetHeight(25);
  sheet.PageSetup().HeaderText = u"Header";
  // Arguments are first row, last row, first column, last column: rows 0 to 5, columns 0 to 2.
  sheet.PageSetup().PrintArea().AddRect(0, 5, 0, 2);
  TRange& named = sheet.Ranges().Add();
  named.AddRect(0, 3, 0, 0);
  named.SetName(u"Named");
  source.Workbook().Sheets().Add(u"Second").Cells().GetItem(0, 0)->SetValue(2.0);
  // Only the record stream is returned, so later damage hits records and not the container's own
  // structures.
  return WorkbookStreamOf(SaveToBytes(source));
}

TEST(ReaderMalformedFiles, RandomDamageNeverCrashes) {
  const std::string original = RichWorkbookStream();
  // The fixed seed makes a failing round repeatable with the same standard library; the
  // distributions may draw other numbers under another one.
  std::mt19937 random(20261212);
  // Both bounds are inclusive, so size() - 1 keeps each drawn position a valid index.
  std::uniform_int_distribution<size_t> position(0, original.size() - 1);
  // Drawn as int because the standard does not allow character types for this distribution.
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> changes(1, 4);
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = original;
    // Rounds 9, 19, 29 and so on cut the stream, 30 of the 300; the other 270 overwrite bytes.
    if (round % 10 == 9) {
      // The new length is 0 to size - 1, so the stream always gets shorter and may become empty.
      damaged.resize(position(random));
    } else {
      // The number of changes, 1 to 4, is drawn once before the loop. A drawn byte can equal the
      // old one, or two changes can hit the same place, so a round may leave the stream readable.
      for (int n = changes(random); n > 0; --n) damaged[position(random)] = static_cast<char>(byte(random));
    }
    TXLSFile file;
    // An empty text means the read succeeded, which is allowed. A crash would end the test
    // program, so getting through the loop is itself the check.
    refused += ThrownText([&] { ReadRecordStream(file, damaged); }).empty() ? 0 : 1;
  }
  // The damage reaches the reader's checks rather than missing them all.
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace qm::xlswriter::testing
