// Formula cells: the FORMULA record with its cached result, the STRING
// record of a text result, and formulas refused before anything is
// written.
#include <gtest/gtest.h>

#include "platform/rt/utf.h"
#include "writer_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_sheet_writer_cells.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// "=1+2": two numbers and the addition.
const std::string kOnePlusTwo = "\x1F" + F64(1) + "\x1F" + F64(2) + "\x03";

// The cached result is the eight-byte field of the FORMULA record. A number fills it as a double.
// Other results end in FF FF and give their kind in the first byte: 0 for text, 1 for a boolean
// with its value in the third byte, 3 for empty. Text does not fit there, so it needs the STRING
// record that HasString announces.
struct TResultCase {
  const char* Name;
  TCellValue Value;
  std::string CachedResult;
  bool HasString;
};

void PrintTo(const TResultCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class WriterFormulaResult : public ::testing::TestWithParam<TResultCase> {};

TEST_P(WriterFormulaResult, ValueBecomesTheCachedResult) {
  const TResultCase& c = GetParam();
  TXLSFile file;
  auto cell = file.Workbook().Sheets().GetItem(0).Cells().GetItem(2, 1);
  cell->SetFormula("=1+2");
  cell->SetValue(c.Value);
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  const TRecord* formula = FindRecord(records, kRecordFORMULA);
  ASSERT_NE(formula, nullptr);
  EXPECT_EQ(formula->Body.substr(0, 4), Bytes({2, 0, 1, 0}));
  // The comparison starts after row, column and XF index. Behind the cached result come two flag
  // bytes, four zero bytes and the token length of 19: nine bytes for each number and one for the
  // addition.
  EXPECT_EQ(formula->Body.substr(6), c.CachedResult + Bytes({2, 0, 0, 0, 0, 0, 19, 0}) + kOnePlusTwo);
  // The value of a formula cell lives in the FORMULA record alone; a second cell record for the
  // same cell would be wrong.
  EXPECT_EQ(FindRecord(records, kRecordNUMBER), nullptr);
  EXPECT_EQ(FindRecord(records, kRecordLABELSST), nullptr);
  const TRecord* text = FindRecord(records, kRecordSTRING);
  if (c.HasString) {
    ASSERT_NE(text, nullptr);
    // STRING has to follow its FORMULA directly, so its offset is the formula's offset plus the
    // 4-byte record header and the body.
    EXPECT_EQ(text->Offset, formula->Offset + 4 + static_cast<int64_t>(formula->Body.size()));
    EXPECT_EQ(text->Body, Bytes({2, 0, 1, 'o', 0, 'k', 0}));
    // The text still has its shared string.
    EXPECT_EQ(U32At(FindRecord(records, kRecordSST)->Body, 4), 1u);
  } else {
    EXPECT_EQ(text, nullptr);
  }
}

// Date(60) is 28 February 1900 counted from 30 December 1899, which is serial 59 in the file; from
// 1 March 1900 on, the two counts agree. Empty text is cached just like an unassigned value and
// brings no STRING record.
INSTANTIATE_TEST_SUITE_P(
    Values, WriterFormulaResult,
    ::testing::Values(TResultCase{"number", TCellValue(3.0), F64(3), false},
                      TResultCase{"date", TCellValue::Date(60), F64(59), false},
                      TResultCase{"unassigned", TCellValue(), Bytes({3, 0, 0, 0, 0, 0, 0xFF, 0xFF}), false},
                      TResultCase{"empty_text", TCellValue(u""), Bytes({3, 0, 0, 0, 0, 0, 0xFF, 0xFF}), false},
                      TResultCase{"true", TCellValue(true), Bytes({1, 0, 1, 0, 0, 0, 0xFF, 0xFF}), false},
                      TResultCase{"text", TCellValue("ok"), Bytes({0, 0, 0, 0, 0, 0, 0xFF, 0xFF}), true}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(WriterFormula, LongTextResultContinuesBetweenWholeCharacters) {
  TXLSFile file;
  auto cell = file.Workbook().Sheets().GetItem(0).Cells().GetItem(0, 0);
  cell->SetFormula("=1+2");
  std::u16string text;
  // These Cyrillic letters need two bytes each, so the text takes 18000 bytes. The changing
  // letters make a lost, repeated or shifted character show up in the joined text.
  for (int i = 0; i < 9000; ++i) text += static_cast<char16_t>(u'\u0430' + i % 32);
  cell->SetValue(text);
  const std::vector<TCellRecord> records =
      MakeFormulaRecords(*file.Workbook().Sheets().GetItem(0).Cells().Find(0, 0), 21, kOnePlusTwo);
  ASSERT_EQ(records.size(), 4u);  // FORMULA, STRING, two CONTINUE
  EXPECT_EQ(records[1].Id, kRecordSTRING);
  // The length field counts the characters of the whole text, not those that fit in this first
  // record.
  EXPECT_EQ(U16At(records[1].Body, 0), 9000);
  std::u16string joined;
  for (size_t i = 1; i < records.size(); ++i) {
    EXPECT_LE(records[i].Body.size(), kMaxRecordBodySize);
    const std::string& body = records[i].Body;
    // In STRING the characters start after a two-byte length and a flag byte. Each CONTINUE
    // repeats only the flag byte, which has to be skipped when the parts are joined.
    const size_t start = i == 1 ? 3 : 1;
    if (i > 1) {
      EXPECT_EQ(records[i].Id, kRecordCONTINUE);
      EXPECT_EQ(body[0], '\1');
    }
    // An even number of remaining bytes means no 16-bit character is cut in two at a record
    // boundary.
    EXPECT_EQ((body.size() - start) % 2, 0u);
    for (size_t b = start; b < body.size(); b += 2) joined += static_cast<char16_t>(U16At(body, b));
  }
  EXPECT_EQ(joined, text);
}

TEST(WriterFormula, ReferencesToOtherSheetsEnterTheLinkTable) {
  TXLSFile file;
  file.Workbook().Sheets().Add(u"Data").Cells().GetItem(0, 0)->SetValue(5.0);
  file.Workbook().Sheets().GetItem(0).Cells().GetItem(0, 0)->SetFormula("=Data!A1*2");
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  // The body is a count of 2 and then two entries of three 16-bit numbers. The first, all zero, is
  // the one an empty workbook has too. The second, 0 1 1, is added by the formula and names sheet
  // 1 as both first and last sheet.
  EXPECT_EQ(FindRecord(records, kRecordEXTERNSHEET)->Body,
            Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}));
  EXPECT_NE(FindRecord(records, kRecordFORMULA), nullptr);
}

class WriterFormulaRefused : public TWriterFolderTest {};

// The formula is parsed during SaveAs, not in SetFormula, so the error appears only there. It has
// to come before the target file is opened for writing, or the previous bytes would be lost.
TEST_F(WriterFormulaRefused, ABadFormulaFailsBeforeTheTargetIsTouched) {
  const std::string path = PathOf("previous.xls");
  WriteFile(path, "previous bytes");
  TXLSFile file;
  file.Workbook().Sheets().GetItem(0).Cells().GetItem(0, 0)->SetFormula("=1+*");
  try {
    file.SaveAs(platform::Utf8ToUtf16(path));
    ADD_FAILURE() << "no EXLSError";
  } catch (const EXLSError& e) {
    EXPECT_EQ(e.ErrorCode(), TXLSErrorCode::EXLS_BADFORMULA);
  }
  EXPECT_EQ(ReadFile(path), "previous bytes");
  // Saving enters references in the workbook's link table. A failed save has to take them out
  // again, or they would still be there for the next one.
  EXPECT_EQ(file.Workbook().LinkTable().ItemsCount(), 0) << "the writer's registrations were not cleared";
}

}  // namespace
}  // namespace qm::xlswriter::testing
