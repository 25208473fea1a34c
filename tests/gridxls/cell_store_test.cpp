// The cell store: values become the records their kind asks for and read
// back, rows follow their cells, rows are copied and deleted, and a sheet's
// cells are written in blocks with their size known beforehand.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/cell_records.h"
#include "gridxls/cell_store.h"
#include "gridxls/label_records.h"
#include "gridxls/setting_records.h"
#include "gridxls/workbook_globals.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Drives a cell store through its cell list and checks what reads back, which record holds it and
// which bytes are saved. Set and Get use the list's value calls, RecordAt looks at the stored
// record itself, and Saved writes the store to bytes. The store shares its string table with the
// workbook globals and its column formats with the column list, so tests inspect those beside the
// cells. Googletest builds the fixture anew for each test, so no cells or strings carry over. Row
// and column indexes are zero-based.
class CellStoreTest : public ::testing::Test {
 protected:
  // An xf of -1 names no format: a new cell then gets the default and an existing cell keeps its
  // own.
  void Set(int32_t row, int32_t col, TXlsVariant value, int32_t xf = -1, bool options1904 = false) {
    fCells.CellList().SetValueX2(row, col, TXlsCellValue{std::move(value), xf, false}, {}, options1904);
  }
  TXlsCellValue Get(int32_t row, int32_t col) const { return fCells.CellList().GetValue(row, col); }
  // Gives nullptr both for a row past the list and for a column with no cell. The row must not be
  // negative. Fetch the pointer again after a change to the cells instead of keeping it.
  const TCellRecord* RecordAt(int32_t row, int32_t col) {
    TCellList& list = fCells.CellList();
    int32_t index = 0;
    if (row >= list.Count() || !list.Items(row)->Find(col, index)) return nullptr;
    return list.Items(row)->Items(index);
  }
  // Each save also checks that TotalSize, computed without writing, equals the number of bytes
  // written.
  TBytes Saved() {
    const TBytes bytes = test::SavedBytes([&](TOle2File& file) { fCells.SaveToStream(file); });
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), fCells.TotalSize());
    return bytes;
  }

  // The order of these members matters: fSST refers into fGlobals, and fCells is constructed from
  // fGlobals and fColumns, so both must be declared before it.
  TWorkbookGlobals fGlobals;
  TSST& fSST = fGlobals.SST();
  TColInfoList fColumns;
  TGxCells fCells{fGlobals, fColumns};
};

struct TKindCase {
  const char* Name;
  TXlsVariant Value;
  uint16_t Id;
  // Kept apart from Value because a date goes in as TXlsDate and comes back as a plain double.
  TXlsVariant ReadBack;
};

// Googletest finds this by its name and prints the case's name when a test fails.
void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.Name; }

class CellKindTest : public CellStoreTest, public ::testing::WithParamInterface<TKindCase> {};

TEST_P(CellKindTest, EachKindOfValueMakesItsRecord) {
  const TKindCase& c = GetParam();
  Set(3, 4, c.Value);
  const TCellRecord* record = RecordAt(3, 4);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Id(), c.Id);
  const TXlsCellValue value = Get(3, 4);
  EXPECT_EQ(value.Value, c.ReadBack);
  // Set passed -1, so 15 is the format a new cell receives by default.
  EXPECT_EQ(value.XF, 15);
  EXPECT_FALSE(value.IsFormula);
}

// An RK holds a number in 30 bits, optionally divided by 100. 12.5 and 45000.5 fit directly and
// 0.1 fits as 10/100, but 1/3 fits neither way and needs a full NUMBER.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellKindTest,
    ::testing::Values(TKindCase{"Decimal", 12.5, xlr::RK, 12.5}, TKindCase{"Tenth", 0.1, xlr::RK, 0.1},
                      TKindCase{"Third", 1.0 / 3.0, xlr::NUMBER, 1.0 / 3.0},
                      TKindCase{"Date", TXlsDate{45000.5}, xlr::RK, 45000.5},
                      TKindCase{"Text", std::u16string(u"w\u00F6rd"), xlr::LABELSST, std::u16string(u"w\u00F6rd")},
                      TKindCase{"Boolean", true, xlr::BOOLERR, true}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CellStoreTest, TenthIsStoredAsTenDividedByAHundred) {
  Set(0, 0, 0.1);
  // The upper 30 bits are those of the double 10.0 (0x40240000) and the lowest bit means "divide
  // by 100", giving 10/100 = 0.1.
  EXPECT_EQ(static_cast<const TRKRecord*>(RecordAt(0, 0))->RkValue(), 0x40240001u);
  // The two date systems start 1462 days apart, so with the 1904 option day 1472 is stored as 10.
  Set(0, 1, TXlsDate{1462 + 10.0}, -1, true);
  EXPECT_EQ(std::get<double>(Get(0, 1).Value), 10.0);
}

TEST_F(CellStoreTest, EmptyValuesRemoveCellsInTheDefaultFormatAndLeaveBlanksOtherwise) {
  Set(0, 0, std::u16string(u"x"));
  Set(0, 0, std::u16string());
  EXPECT_EQ(RecordAt(0, 0), nullptr);
  // An empty string in format 20 must leave a BLANK record, since removing the cell would lose the
  // format.
  Set(0, 1, std::u16string(), 20);
  ASSERT_NE(RecordAt(0, 1), nullptr);
  EXPECT_EQ(RecordAt(0, 1)->Id(), xlr::BLANK);
  EXPECT_EQ(Get(0, 1).XF, 20);
  // A cell keeps its format when a value replaces its value.
  Set(0, 1, 5.0);
  EXPECT_EQ(Get(0, 1).XF, 20);
}

// Rows 0 to 5 exist once row 5 has a cell. Clearing that cell cuts the list back to row 1, the
// last row still holding one, so the count falls from 6 to 2.
TEST_F(CellStoreTest, TheLastCellOfTheSheetTakesItsUnchangedRowsWithIt) {
  Set(1, 2, 1.0);
  Set(5, 7, 2.0);
  EXPECT_EQ(fCells.RowList().Count(), 6);
  EXPECT_EQ(fCells.RowList().Items(5)->MinCol(), 0);
  // MaxCol is one past the last cell, so column 7 gives 8. MinCol stays 0 although the row's first
  // cell is in column 7.
  EXPECT_EQ(fCells.RowList().Items(5)->MaxCol(), 8);
  Set(5, 7, TXlsVariant{});
  EXPECT_EQ(fCells.RowList().Count(), 2);
  EXPECT_TRUE(fCells.RowList().HasRow(1));

  // A height of its own keeps row 1 in the list after its last cell goes, with MaxCol back at 0.
  fCells.RowList().SetRowHeight(1, 400);
  Set(1, 2, TXlsVariant{});
  ASSERT_TRUE(fCells.RowList().HasRow(1));
  EXPECT_EQ(fCells.RowList().Items(1)->MaxCol(), 0);
}

TEST_F(CellStoreTest, ReadingOutsideTheCellsIsEmptyAndOutsideTheSheetRaises) {
  const TXlsCellValue beyond = Get(1000, 3);
  EXPECT_TRUE(VarIsEmpty(beyond.Value));
  // No cell gives -1 here, unlike a cell in the default format, which gives 15.
  EXPECT_EQ(beyond.XF, -1);
  EXPECT_EQ(MessageOf([&] { Get(65536, 0); }), u"Invalid Row (65536)");
  EXPECT_EQ(MessageOf([&] { Get(0, 256); }), u"Invalid Column (256)");
  EXPECT_EQ(MessageOf([&] { Set(-1, 0, 1.0); }), u"Invalid Row (-1)");
  // Neither the reads nor the refused write may have created a row.
  EXPECT_EQ(fCells.RowList().Count(), 0);
}

TEST_F(CellStoreTest, AValueThatCannotBeStoredLeavesTheCellAsItWas) {
  Set(0, 0, 7.0);
  // The refused string must not disturb the 7.0 already stored: the failure has to come before the
  // old value is given up.
  EXPECT_EQ(MessageOf([&] { Set(0, 0, TXlsVariant{std::u16string(70000, u'a')}); }), u"Invalid String record");
  EXPECT_EQ(std::get<double>(Get(0, 0).Value), 7.0);
}

TEST_F(CellStoreTest, TextCellsShareTheirStringsAndLetGoOfThemWhenReplaced) {
  for (int32_t row = 0; row < 10; ++row) Set(row, 0, std::u16string(u"same"));
  ASSERT_EQ(fSST.Count(), 1);
  // The table counts one reference per cell, found by the entry's offset. Overwriting nine of the
  // ten cells with numbers must bring the count to 1.
  EXPECT_EQ(fSST.RefCount(fSST.EntryOffset(0)), 10);
  for (int32_t row = 1; row < 10; ++row) Set(row, 0, 1.0);
  EXPECT_EQ(fSST.RefCount(fSST.EntryOffset(0)), 1);
  TRTFRunList runs{{0, 5}};
  fCells.CellList().SetValueX2(0, 1, {std::u16string(u"rich"), -1, false}, runs, false);
  TXlsCellValue value;
  TRTFRunList read;
  fCells.CellList().GetValueX2(0, 1, value, read);
  EXPECT_EQ(read, runs);
}

TEST_F(CellStoreTest, CopiedRowsGoBelowTheirMovedSources) {
  Set(1, 0, 2.0);
  Set(2, 0, 3.0);
  // Rows 1 to 2 are copied twice to row 0, so 2 * 2 = 4 rows go in.
  fCells.InsertAndCopyRows(1, 2, 0, 2, test::SheetInfoFor(0, 0));
  // Four rows go in above the sources, which move from rows 1-2 to 5-6.
  const double expected[] = {2, 3, 2, 3, 0, 2, 3};
  for (int32_t row = 0; row < 7; ++row) {
    // Row 4 is the old empty row 0 pushed down by four; the 0 in the table only fills its place.
    if (row == 4) {
      EXPECT_EQ(RecordAt(row, 0), nullptr);
      continue;
    }
    EXPECT_EQ(std::get<double>(Get(row, 0).Value), expected[row]) << row;
    // A record carries its own row number, which must agree with its place in the list after the
    // move.
    EXPECT_EQ(RecordAt(row, 0)->Row(), row);
  }
  // Taking out the four copies brings the sources back to rows 1 and 2.
  fCells.DeleteRows(0, 4, test::SheetInfoFor(0, 0));
  EXPECT_EQ(std::get<double>(Get(1, 0).Value), 2.0);
  EXPECT_EQ(RecordAt(2, 0)->Row(), 2);
}

TEST_F(CellStoreTest, CopiedColumnsGoInWithTheirFormats) {
  Set(0, 1, 1.0);
  Set(1, 2, 2.0);
  Set(0, 4, 4.0);
  fColumns.Add(std::make_unique<TColInfo>(2, 5000, 15, 0));
  fCells.InsertAndCopyCols(1, 2, 0, 2, test::SheetInfoFor(0, 0));
  // Four columns go in at column 0; the sources move from 1-2 to 5-6.
  EXPECT_EQ(std::get<double>(Get(0, 0).Value), 1.0);
  EXPECT_EQ(std::get<double>(Get(1, 1).Value), 2.0);
  EXPECT_EQ(std::get<double>(Get(0, 2).Value), 1.0);
  EXPECT_EQ(std::get<double>(Get(1, 3).Value), 2.0);
  EXPECT_EQ(std::get<double>(Get(0, 5).Value), 1.0);
  EXPECT_EQ(std::get<double>(Get(0, 8).Value), 4.0);
  EXPECT_EQ(RecordAt(1, 3)->Column(), 3);
  // The cell from column 4 now sits in column 8, so the row ends at 9.
  EXPECT_EQ(fCells.RowList().Items(0)->MaxCol(), 9);
  int32_t index = 0;
  // Only source column 2 had a format. It moves to 6 and its copies land in 1 and 3, while column
  // 2 is now a copy of the unformatted column 1.
  for (int32_t col : {1, 3, 6}) EXPECT_TRUE(fColumns.Find(col, index)) << col;
  EXPECT_FALSE(fColumns.Find(2, index));
}

TEST_F(CellStoreTest, DeletedColumnsPullTheRestLeftAndNarrowTheirRows) {
  for (int32_t col = 0; col < 5; ++col) Set(0, col, double(col));
  // Two columns go from column 1 on, so 3 and 4 become 1 and 2 and the row's end drops from 5 to
  // 3.
  fCells.DeleteCols(1, 2, test::SheetInfoFor(0, 0));
  EXPECT_EQ(std::get<double>(Get(0, 1).Value), 3.0);
  EXPECT_EQ(std::get<double>(Get(0, 2).Value), 4.0);
  EXPECT_EQ(fCells.RowList().Items(0)->MaxCol(), 3);
}

TEST_F(CellStoreTest, ARangeWritesOnlyTheCellsInsideIt) {
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t col = 0; col < 4; ++col) Set(row, col, double(row * 4 + col));
  const TXlsCellRange range{1, 1, 2, 2};
  const TBytes bytes = test::SavedBytes([&](TOle2File& file) { fCells.SaveRangeToStream(file, range); });
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), fCells.TotalRangeSize(range));
  const std::vector<test::TRecordSpan> records = test::RecordSpans(bytes);
  // One DIMENSIONS, two ROW records and one MULRK for each of the two rows.
  ASSERT_EQ(records.size(), 5u);
  // DIMENSIONS data starts at byte 4 with the first row, then one past the last: rows 1 to 2 give
  // 1 and 3.
  EXPECT_EQ(GetCardinal(bytes, 4), 1u);
  EXPECT_EQ(GetCardinal(bytes, 8), 3u);
  EXPECT_EQ(records[3].Id, xlr::MULRK);
  // A MULRK starts with its row, followed by its first column.
  EXPECT_EQ(GetWord(bytes, static_cast<int32_t>(records[3].DataPos + 2)), 1);
  EXPECT_EQ(GetWord(bytes, static_cast<int32_t>(records[4].DataPos)), 2);
}

TEST_F(CellStoreTest, AnEmptyStoreWritesOnlyItsDimensions) {
  const TBytes bytes = Saved();
  // With no cells the row bounds are 0 and 0, yet the column bound is written as 1.
  EXPECT_EQ(bytes, (TBytes{0x00, 0x02, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(CellStoreTest, RowsAndCellsAreWrittenInBlocksWithJoinedRuns) {
  for (int32_t row = 0; row < 40; ++row)
    for (int32_t col = 0; col < 3; ++col) Set(row, col, double(row * 3 + col));
  const TBytes bytes = Saved();
  std::vector<uint16_t> ids;
  // Steps from record to record: a four-byte header of id and size, then the data.
  for (std::size_t pos = 0; pos + 4 <= bytes.size(); pos += 4 + GetWord(bytes, static_cast<int32_t>(pos + 2)))
    ids.push_back(GetWord(bytes, static_cast<int32_t>(pos)));
  // Three adjacent RK cells join into one MULRK, so 40 rows need 40 ROW and 40 MULRK records after
  // DIMENSIONS.
  ASSERT_EQ(ids.size(), 1u + 40 + 40);
  EXPECT_EQ(ids[0], xlr::DIMENSIONS);
  EXPECT_EQ(GetCardinal(bytes, 8), 40u);
  EXPECT_EQ(GetWord(bytes, 14), 3);
  // A block covers 32 rows: their ROW records come first, then their cells. Entry 65 opens the
  // second block, which holds the remaining 8 rows.
  for (int i = 1; i <= 32; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], xlr::ROW);
  for (int i = 33; i <= 64; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], xlr::MULRK);
  EXPECT_EQ(ids[65], xlr::ROW);
}

}  // namespace
}  // namespace qm::gridxls
