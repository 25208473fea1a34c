// Constant cell records: the RK form of numbers (never changing a number),
// the values of BOOLERR cells, runs taken apart on loading and joined again
// on saving.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gridxls/biff_fields.h"
#include "gridxls/cell_records.h"
#include "gridxls/record_lists.h"
#include "gridxls/rk_value.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Numbers go through the RK encoding, through single cell records and through runs of cells that
// share one record. The table of TRKCase rows checks that a number is encoded only when it decodes
// to the same value. MulRKData builds a run for the loading tests, which take it apart with
// ExtractOneRecord until Eof; the last test goes the other way and looks at the records a row list
// writes when saved.
struct TRKCase {
  const char* Name;
  double Value;
  bool HasForm;
  uint32_t Rk;
};

// gtest finds this by its argument type and shows the case's name on failure, not the raw bytes of
// the struct.
void PrintTo(const TRKCase& c, std::ostream* os) { *os << c.Name; }

class RKEncodingTest : public ::testing::TestWithParam<TRKCase> {};

TEST_P(RKEncodingTest, EncodesOnlyWhatDecodesToTheSameNumber) {
  const TRKCase& c = GetParam();
  uint32_t rk = 0;
  ASSERT_EQ(EncodeRK(c.Value, rk), c.HasForm);
  if (!c.HasForm) return;
  EXPECT_EQ(rk, c.Rk);
  EXPECT_EQ(DecodeRK(rk), c.Value == 0 ? 0.0 : c.Value);
  // Negative zero compares equal to zero, so the check above cannot see the sign; this one makes
  // sure it was dropped.
  EXPECT_FALSE(std::signbit(DecodeRK(rk)) && c.Value == 0);
}

// The two low bits of an RK tell its form: bit 0 means the value was multiplied by 100, bit 1 that
// it is a 30-bit signed integer. So 123456789 is shifted left by 2 and gets 2 added, giving
// 0x1D6F3456, and 0.01 is stored as 1.0 with bit 0 set. 536870912 is one too large for the integer
// form but fits the floating one, while 536870913 fits neither.
INSTANTIATE_TEST_SUITE_P(
    Table, RKEncodingTest,
    ::testing::Values(TRKCase{"One", 1.0, true, 0x3FF00000}, TRKCase{"MinusOne", -1.0, true, 0xBFF00000},
                      TRKCase{"OneHundredth", 0.01, true, 0x3FF00001},
                      TRKCase{"Cents", 1234.56, true, 0x40FE2401},
                      TRKCase{"Integer", 123456789.0, true, 0x1D6F3456},
                      TRKCase{"LargestInteger", 536870911.0, true, 0x7FFFFFFE},
                      TRKCase{"PowerOfTwo", 536870912.0, true, 0x41C00000},
                      TRKCase{"NegativeInteger", -123456789.0, true, 0xE290CBAE},
                      TRKCase{"NegativeZero", -0.0, true, 0x00000000},
                      TRKCase{"PastTheIntegers", 536870913.0, false, 0},
                      TRKCase{"OneThird", 1.0 / 3.0, false, 0}, TRKCase{"TooLarge", 1.5e301, false, 0},
                      TRKCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), false, 0},
                      // Times 100 this is 10 exactly, but a tenth read back
                      // from that form is one step larger than this number.
                      TRKCase{"JustBelowATenth", 0.09999999999999999, false, 0}),
    [](const auto& info) { return info.param.Name; });

TEST(CellValueTest, NumbersReadBackAsStoredAndRefusedOnesLeaveTheCellAlone) {
  auto rk = TRKRecord::CreateFromData(1, 2, 15);
  rk->SetValue(12.5);
  EXPECT_EQ(std::get<double>(rk->GetValue()), 12.5);
  // One third has no RK form, so the record refuses it; the check after both refusals shows that
  // 12.5 is still there.
  EXPECT_EQ(MessageOf([&] { rk->SetValue(1.0 / 3.0); }), u"Invalid cell value: \"0.3333333333333333\"");
  EXPECT_EQ(MessageOf([&] { rk->SetValue(u"text"); }), u"Invalid cell value: \"text\"");
  EXPECT_EQ(std::get<double>(rk->GetValue()), 12.5);

  auto number = TNumberRecord::CreateFromData(1, 3, 15);
  number->SetValue(TXlsDate{45000.25});
  // A date is stored as its serial number and comes back as a plain double, no longer as a date.
  EXPECT_EQ(std::get<double>(number->GetValue()), 45000.25);
  // Row, column and XF take 6 bytes and the double takes 8.
  EXPECT_EQ(number->DataSize(), 14);
}

TEST(CellValueTest, BoolErrTakesBooleansAndTheExactErrorTexts) {
  auto cell = TBoolErrRecord::CreateFromData(0, 0, 15);
  EXPECT_EQ(std::get<bool>(cell->GetValue()), false);
  cell->SetValue(true);
  EXPECT_EQ(std::get<bool>(cell->GetValue()), true);
  cell->SetValue(u"#N/A");
  EXPECT_EQ(std::get<std::u16string>(cell->GetValue()), u"#N/A");
  EXPECT_EQ(GetByte(cell->Data(), 6), 0x2A);
  // Byte 7 tells an error from a boolean, and byte 6 holds the error code or the truth value.
  EXPECT_EQ(GetByte(cell->Data(), 7), 1);
  // Error texts must match in case as well.
  EXPECT_EQ(MessageOf([&] { cell->SetValue(u"#n/a"); }), u"Invalid cell error code: \"#n/a\"");
  EXPECT_EQ(MessageOf([&] { cell->SetValue(TXlsNull{}); }), u"Invalid cell value: \"\"");
  EXPECT_EQ(MessageOf([&] { cell->SetValue(2.5); }), u"Invalid cell value: \"2.5\"");
  SetByte(cell->Data(), 6, 0x55);
  // A code outside the known ones reads as #NULL! and does not throw.
  EXPECT_EQ(std::get<std::u16string>(cell->GetValue()), u"#NULL!");
}

TEST(CellValueTest, ShortCellRecordsAreRefused) {
  // An RK needs 6 + 4 bytes and a NUMBER 6 + 8, so 8 and 10 bytes are too short.
  EXPECT_EQ(MessageOf([] { TRKRecord(xlr::RK, TBytes(8)); }), u"Record with ID 0x27E is invalid");
  EXPECT_EQ(MessageOf([] { TNumberRecord(xlr::NUMBER, TBytes(10)); }), u"Record with ID 0x203 is invalid");
}

// A run is the row, the first column, then 6 bytes per cell for its XF and RK, and last the final
// column. Four cells from column 3 take 30 bytes and end with column 6.
TBytes MulRKData(uint16_t row, uint16_t firstCol, int cells) {
  TBytes data(static_cast<std::size_t>(6 + 6 * cells));
  SetWord(data, 0, row);
  SetWord(data, 2, firstCol);
  for (int i = 0; i < cells; ++i) {
    SetWord(data, 4 + 6 * i, 20 + i);
    uint32_t rk = 0;
    // Values such as 0.5 and 1.5 have an RK form, so the result needs no check.
    EncodeRK(i + 0.5, rk);
    SetCardinal(data, 6 + 6 * i, rk);
  }
  SetWord(data, 4 + 6 * cells, firstCol + cells - 1);
  return data;
}

TEST(CellRunTest, AMulRKIsTakenApartIntoOneRKPerColumn) {
  TMulRKRecord run(xlr::MULRK, MulRKData(7, 3, 4));
  std::vector<std::unique_ptr<TCellRecord>> cells;
  while (!run.Eof()) cells.push_back(run.ExtractOneRecord());
  ASSERT_EQ(cells.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // The cast is to a reference, so a record of any other type throws and fails the test.
    const auto& cell = dynamic_cast<const TRKRecord&>(*cells[static_cast<std::size_t>(i)]);
    EXPECT_EQ(cell.Row(), 7);
    EXPECT_EQ(cell.Column(), 3 + i);
    EXPECT_EQ(cell.XF(), 20 + i);
    EXPECT_EQ(std::get<double>(cell.GetValue()), i + 0.5);
  }
}

TEST(CellRunTest, AMulBlankIsTakenApartAndARunPastTheLastColumnIsRefused) {
  // In byte pairs: row 2, first column 10, the XFs 15 and 16, last column 11.
  TBytes data{2, 0, 10, 0, 15, 0, 16, 0, 11, 0};
  TMulBlankRecord run(xlr::MULBLANK, data);
  std::vector<uint16_t> xfs;
  while (!run.Eof()) xfs.push_back(run.ExtractOneRecord()->XF());
  EXPECT_EQ(xfs, (std::vector<uint16_t>{15, 16}));

  // The run covers columns 254 to 256. The first two are valid, and the error comes only when the
  // third is taken out.
  TMulRKRecord tooFar(xlr::MULRK, MulRKData(0, 254, 3));
  tooFar.ExtractOneRecord();
  tooFar.ExtractOneRecord();
  EXPECT_EQ(MessageOf([&] { tooFar.ExtractOneRecord(); }), u"Error reading Excel records. File invalid");
}

std::unique_ptr<TCellRecord> RK(uint16_t col, double v) {
  auto cell = TRKRecord::CreateFromData(4, col, 15);
  // The value must have an RK form, or SetValue throws.
  cell->SetValue(v);
  return cell;
}

TEST(CellRunTest, NeighbouringRKAndBlankCellsAreJoinedUpToAGapOrAnotherKind) {
  TCellRecordList row;
  for (uint16_t col : {2, 3, 4, 6}) row.Add(RK(col, col));
  row.Add(TNumberRecord::CreateFromData(4, 7, 15));
  row.Add(TBlankRecord::CreateFromData(4, 8, 15));
  row.Add(TBlankRecord::CreateFromData(4, 9, 16));
  row.Sort();
  // The placeholder is given a pointer to the row list, so the list has to outlive it.
  auto placeholder = TSubListRecord::CreateAndAssign(&row);
  const TBytes bytes = test::SavedBytes(*placeholder);
  // TotalSize must already count the cells as joined. With 4 header bytes per record that is 28 +
  // 14 + 18 + 14 = 74.
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), row.TotalSize());
  const std::vector<test::TRecordSpan> records = test::RecordSpans(bytes);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].Id, xlr::MULRK);
  EXPECT_EQ(records[0].Size, 6 * 3 + 6);
  // The single RK at column 6 cannot join the NUMBER beside it.
  EXPECT_EQ(records[1].Id, xlr::RK);
  EXPECT_EQ(records[2].Id, xlr::NUMBER);
  EXPECT_EQ(records[3].Id, xlr::MULBLANK);
  // The two blanks join although their XFs, 15 and 16, differ, because the run keeps an XF for
  // each cell.
  EXPECT_EQ(records[3].Size, 2 * 2 + 6);
  // Behind the 4-byte record header come row 4 and first column 2, low byte first.
  EXPECT_EQ(TBytes(bytes.begin() + 4, bytes.begin() + 8), (TBytes{4, 0, 2, 0}));
  EXPECT_EQ(GetWord(bytes, 4 + 22), 4);  // the last column of the run
}

}  // namespace
}  // namespace qm::gridxls
