// Cell values and the records they become, byte for byte; dates as serial
// days of the 1900 date system.
#include <gtest/gtest.h>

#include "writer_test_support.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_sheet_writer_cells.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// One cell value with the record it should become. The first six bytes of the body are the same
// for every case, so a case states only what follows them: eight bytes for a number, a four-byte
// string index, or two bytes for a boolean.
struct TValueCase {
  const char* Name;
  TCellValue Value;
  uint16_t Record;
  std::string Tail;  // the body after row, column and XF index
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in
// messages; without it the parameter would be shown as raw bytes.
void PrintTo(const TValueCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class WriterCellRecord : public ::testing::TestWithParam<TValueCase> {};

TEST_P(WriterCellRecord, ValueKindGivesRecordAndBytes) {
  const TValueCase& c = GetParam();
  TXLSFile file;
  TCells& cells = file.Workbook().Sheets().GetItem(0).Cells();
  // Row 0x0102 has two different bytes, so the expected 02 01 at the start of the body proves the
  // low byte comes first.
  cells.GetItem(0x0102, 3)->SetValue(c.Value);
  const TCell* cell = cells.Find(0x0102, 3);
  ASSERT_NE(cell, nullptr);
  // 0x0015 is the XF index, written as 15 00. The 7 is the shared string index: it appears as 07
  // 00 00 00 in the text cases and leaves no trace in the others.
  const auto record = MakeCellRecord(*cell, 0x0015, 7);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->Id, c.Record);
  EXPECT_EQ(record->Body, Bytes({0x02, 0x01, 0x03, 0x00, 0x15, 0x00}) + c.Tail);
}

INSTANTIATE_TEST_SUITE_P(
    Values, WriterCellRecord,
    ::testing::Values(TValueCase{"double", TCellValue(2.5), kRecordNUMBER, F64(2.5)},
                      TValueCase{"negative_int32", TCellValue(int32_t{-7}), kRecordNUMBER, F64(-7)},
                      TValueCase{"int64", TCellValue(int64_t{1} << 40), kRecordNUMBER, F64(1099511627776.0)},
                      TValueCase{"byte", TCellValue(uint8_t{200}), kRecordNUMBER, F64(200)},
                      TValueCase{"single", TCellValue(0.25f), kRecordNUMBER, F64(0.25)},
                      TValueCase{"currency", TCellValue(TCurrency{12345}), kRecordNUMBER, F64(1.2345)},
                      TValueCase{"date", TCellValue::Date(45000.5), kRecordNUMBER, F64(45000.5)},
                      TValueCase{"utf16_string", TCellValue(u"text"), kRecordLABELSST, Bytes({7, 0, 0, 0})},
                      TValueCase{"ansi_string", TCellValue("text"), kRecordLABELSST, Bytes({7, 0, 0, 0})},
                      TValueCase{"true", TCellValue(true), kRecordBOOLERR, Bytes({1, 0})},
                      TValueCase{"false", TCellValue(false), kRecordBOOLERR, Bytes({0, 0})}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Setting a format is enough to create the cell. Its record carries row 1, column 1 and XF index
// 22 and then stops, as there is no value to follow.
TEST(WriterCells, FormattedCellWithoutValueIsBlank) {
  TXLSFile file;
  TCells& cells = file.Workbook().Sheets().GetItem(0).Cells();
  cells.GetItem(1, 1)->SetFontBold(true);
  const TCell* cell = cells.Find(1, 1);
  ASSERT_NE(cell, nullptr);
  const auto record = MakeCellRecord(*cell, 22, 0);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->Id, kRecordBLANK);
  EXPECT_EQ(record->Body, Bytes({1, 0, 1, 0, 22, 0}));
}

// The 1900 date system counts a 29 February 1900 that never existed and gives it serial 60. So 28
// February is 59 and 1 March is 61, with a step of two between neighbouring days. Noon adds one
// half, as in 45358.5.
TEST(WriterCells, DatesCountTheFormatsTwentyNinthOfFebruary1900) {
  struct {
    platform::TDateParts Date;
    double Serial;
  } const cases[] = {{{1900, 1, 1}, 1}, {{1900, 2, 28}, 59}, {{1900, 3, 1}, 61}, {{2024, 3, 7, 12}, 45358.5}};
  for (const auto& c : cases) {
    platform::TDateTime date = 0;
    ASSERT_TRUE(platform::TryEncodeDateTime(c.Date, date));
    EXPECT_EQ(DateTimeToSerial1900(date), c.Serial) << c.Date.year << "-" << c.Date.month << "-" << c.Date.day;
  }
}

// The cell in row 5 is stored first, so its label comes first and its text takes index 0. The two
// equal texts in row 0 then share index 1. Sorting the cells by row, or adding a string once per
// cell, would break the expected list.
TEST(WriterCells, CellsAreWrittenInStoreOrderWithTheirSharedStrings) {
  TXLSFile file;
  TCells& cells = file.Workbook().Sheets().GetItem(0).Cells();
  cells.GetItem(5, 0)->SetValue(u"later row, stored first");
  cells.GetItem(0, 0)->SetValue(u"same");
  cells.GetItem(0, 1)->SetValue(u"same");
  // A number between the text cells' records and the end of the sheet; it must add neither a label
  // nor a shared string.
  cells.GetItem(2, 2)->SetValue(3.0);
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  std::vector<std::pair<uint16_t, uint32_t>> labels;  // row, SST index
  for (const TRecord& record : records)
    if (record.Id == kRecordLABELSST) labels.emplace_back(U16At(record.Body, 0), U32At(record.Body, 6));
  EXPECT_EQ(labels, (std::vector<std::pair<uint16_t, uint32_t>>{{5, 0}, {0, 1}, {0, 1}}));
  const TRecord* sst = FindRecord(records, kRecordSST);
  // The second count in the SST body is that of distinct strings: 2 here, although three cells
  // refer to them.
  EXPECT_EQ(U32At(sst->Body, 4), 2u);
}

}  // namespace
}  // namespace qm::xlswriter::testing
