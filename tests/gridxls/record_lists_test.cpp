// Record lists: sizes that follow every change, searching by column, cells
// joined into one record when written, the ROW index of a sheet, and the
// bound-sheet list's names and visibility.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/record_lists.h"
#include "gridxls/xls_messages.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

constexpr uint16_t kRK = 0x027E;
constexpr uint16_t kMulRK = 0x00BD;
constexpr uint16_t kNumber = 0x0203;

// An RK cell that joins its right-hand RK neighbour, writing the joined
// cells as one MULRK record: row, first column, (XF, RK) per cell, last
// column.
class TJoiningRK final : public TRecordKind<TJoiningRK, TCellRecord> {
 public:
  using TRecordKind::TRecordKind;

  // The next cell may be null at the end of the list. Stopping at aMaxCol keeps a joined record
  // from running past the right edge of a saved range. Rows are not compared, so the cells of a
  // list are expected to share one row.
  bool CanJoinNext(const TCellRecord* NextRecord, int32_t aMaxCol) const override {
    return NextRecord != nullptr && NextRecord->Id() == kRK && NextRecord->Column() == Column() + 1 &&
           NextRecord->Column() <= aMaxCol;
  }
  // The sizes of the parts must add up to what the save methods write. The first carries the
  // 4-byte header, row and column (4) and its own format and value (6); the last adds the 2-byte
  // closing column. Three cells take 14 + 6 + 8 = 28 bytes.
  int32_t TotalSizeFirst() const override { return 4 + 4 + 6; }
  int32_t TotalSizeMid() const override { return 6; }
  int32_t TotalSizeLast() const override { return 6 + 2; }
  void SaveFirstMul(TOle2File& Workbook, uint16_t JoinedRecordSize) override {
    // JoinedRecordSize includes the header, while the size field counts the data alone.
    Workbook.WriteHeader(kMulRK, static_cast<uint16_t>(JoinedRecordSize - 4));
    // The row and first column are written once for the whole run.
    Workbook.WriteMem(Data().data(), 4);
    SaveMidMul(Workbook);
  }
  // The first four bytes, row and column, are skipped; the joined record implies them for the
  // cells after the first.
  void SaveMidMul(TOle2File& Workbook) override { Workbook.WriteMem(Data().data() + 4, 6); }
  void SaveLastMul(TOle2File& Workbook) override {
    SaveMidMul(Workbook);
    Workbook.Write16(Column());
  }
};

TBytes CellData(uint16_t col, uint8_t size, uint8_t value) {
  // The block is filled with the value, then its first six bytes are overwritten with row 3, the
  // column and format 15, so size must be at least 6. What remains is the cell's value: 4 bytes of
  // an RK cell, 8 of a number.
  TBytes data(size, value);
  SetWord(data, 0, 3);
  SetWord(data, 2, col);
  SetWord(data, 4, 15);
  return data;
}

// A range may be given just for lists derived from TBaseRowColRecordList, because the cast below
// is not checked at run time.
TBytes ListBytes(TBaseRecordList& list, const TXlsCellRange* range = nullptr) {
  // The list writes through a sub-list placeholder so that the helper can
  // write it as one record.
  auto placeholder = TSubListRecord::CreateAndAssign(&list);
  if (range == nullptr) return test::SavedBytes(*placeholder);
  // SavedBytes takes a record, so this local one passes the save on to the list's range method. It
  // holds the list by reference and must not outlive it.
  struct TRangeWriter final : public TBaseRecord {
    TRangeWriter(TBaseRowColRecordList& l, const TXlsCellRange& r) : TBaseRecord(0, {}), list(l), range(r) {}
    void SaveToStream(TOle2File& f) override { list.SaveRangeToStream(f, range); }
    TBaseRowColRecordList& list;
    TXlsCellRange range;
  } writer(static_cast<TBaseRowColRecordList&>(list), *range);
  return test::SavedBytes(writer);
}

class CellListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Columns 1 to 3 can join each other; the number in column 4 is of another kind and ends the
    // run.
    for (uint16_t col = 1; col <= 3; ++col) fCells.Add(std::make_unique<TJoiningRK>(kRK, CellData(col, 10, col)));
    fCells.Add(std::make_unique<TCellRecord>(kNumber, CellData(4, 14, 9)));
  }
  TCellRecordList fCells;
};

TEST_F(CellListTest, NeighbouringCellsAreWrittenAsOneJoinedRecordAndSizedSo) {
  const TBytes bytes = ListBytes(fCells);
  TBytes expected;
  // The joined record has 24 data bytes: row and first column, three cells of 6 bytes, and the
  // last column 3.
  test::AppendRecord(expected, kMulRK, {3, 0, 1, 0, 15, 0, 1, 1, 1, 1, 15, 0, 2, 2, 2, 2, 15, 0, 3, 3, 3, 3, 3, 0});
  test::AppendRecord(expected, kNumber, CellData(4, 14, 9));
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(fCells.TotalSize(), static_cast<int64_t>(expected.size()));
}

TEST_F(CellListTest, ARangeWritesOnlyItsCellsJoined) {
  // Columns 2 to 3, rows 0 to 10. The run now begins at column 2, so that cell writes the header,
  // and the record is 14 + 8 = 22 bytes long.
  const TXlsCellRange middle{2, 0, 3, 10};
  TBytes expected;
  test::AppendRecord(expected, kMulRK, {3, 0, 2, 0, 15, 0, 2, 2, 2, 2, 15, 0, 3, 3, 3, 3, 3, 0});
  EXPECT_EQ(ListBytes(fCells, &middle), expected);
  EXPECT_EQ(fCells.TotalRangeSize(middle, false), static_cast<int64_t>(expected.size()));
  // The columns fit, but rows 4 to 10 leave out row 3.
  const TXlsCellRange otherRows{0, 4, 255, 10};
  EXPECT_EQ(fCells.TotalRangeSize(otherRows, false), 0);
}

TEST_F(CellListTest, ALoneCellIsWrittenAsItself) {
  // The range ends at column 1, so the cell may not join its neighbour in column 2 and keeps its
  // own RK form.
  const TXlsCellRange first{1, 0, 1, 10};
  TBytes expected;
  test::AppendRecord(expected, kRK, CellData(1, 10, 1));
  EXPECT_EQ(ListBytes(fCells, &first), expected);
}

TEST(RowColListTest, FindGivesThePositionOfAColumnOrWhereItWouldGo) {
  TCellRecordList cells;
  for (uint16_t col : {9, 2, 5}) cells.Add(std::make_unique<TCellRecord>(kNumber, CellData(col, 14, 0)));
  int32_t index = -1;
  // The cells were added as 9, 2, 5. Find puts them in order as 2, 5, 9 before it searches; column
  // 7 would go in front of the 9, at position 2.
  EXPECT_FALSE(cells.Find(7, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(cells.Sorted);
  EXPECT_TRUE(cells.Find(5, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(cells.Find(0, index));
  EXPECT_EQ(index, 0);
  // A column beyond the last gives the count as its position, so the index can be passed to Insert
  // but not used to read an entry.
  EXPECT_FALSE(cells.Find(200, index));
  EXPECT_EQ(index, 3);
  // Inserting at the position Find gave for column 7 yields 2, 5, 7, 9, and the order flag stays
  // set.
  cells.Insert(2, std::make_unique<TCellRecord>(kNumber, CellData(7, 14, 0)));
  EXPECT_TRUE(cells.Sorted);
  // Column 1 lands behind column 9, so the list no longer counts as sorted.
  cells.Add(std::make_unique<TCellRecord>(kNumber, CellData(1, 14, 0)));
  EXPECT_FALSE(cells.Sorted);
}

TEST(BaseRecordListTest, SizesFollowAddsReplacementsDeletesAndCopies) {
  TBaseRecordList list;
  list.Add(std::make_unique<TBaseRecord>(0x1234, TBytes(10)));
  // A null entry takes a position in the list but adds no bytes to the size.
  list.Add(nullptr);
  list.Insert(0, std::make_unique<TBaseRecord>(0x1235, TBytes(3)));
  EXPECT_EQ(list.TotalSize(), 14 + 7);
  // Position 1 is the 10-byte record, which the insertion moved up. Its 14 bytes leave the total
  // and the new record's 5 enter it.
  list.SetItems(1, std::make_unique<TBaseRecord>(0x1236, TBytes(1)));
  EXPECT_EQ(list.TotalSize(), 5 + 7);
  TBaseRecordList copy;
  copy.CopyFrom(&list);
  // Copying from null adds nothing and does not clear what is there.
  copy.CopyFrom(nullptr);
  EXPECT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.Items(2), nullptr);
  EXPECT_EQ(copy.TotalSize(), list.TotalSize());
  // The deletion takes 7 bytes off the list and leaves two entries, so index 2 is now out of
  // bounds. The copy still has its records, as its bytes show below.
  list.Delete(0);
  EXPECT_EQ(list.TotalSize(), 5);
  EXPECT_EQ(MessageOf([&] { list.Items(2); }), u"List index out of bounds (2)");
  EXPECT_EQ(ListBytes(copy), (TBytes{0x35, 0x12, 3, 0, 0, 0, 0, 0x36, 0x12, 1, 0, 0}));
}

// A row list of `rows` rows, each ROW record's height its row number.
class RowListTest : public ::testing::Test {
 protected:
  void Fill(std::initializer_list<uint16_t> rows) {
    for (uint16_t row : rows) {
      auto record = TRowRecord::CreateStandard(row);
      record->SetHeight(row);
      fRows.AddRecord(std::move(record));
    }
  }
  // Heights of the entries in order; -1 for an empty entry.
  std::vector<int32_t> Heights() const {
    std::vector<int32_t> heights;
    // HasRow is asked first because Items raises for an empty entry.
    for (int32_t i = 0; i < fRows.Count(); ++i) heights.push_back(fRows.HasRow(i) ? fRows.Items(i)->Height() : -1);
    return heights;
  }
  // Heights travel with a record, so they tell which row it was at first. These numbers tell
  // whether a moved record was also renumbered to match its position.
  std::vector<int32_t> RowNumbers() const {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < fRows.Count(); ++i) rows.push_back(fRows.HasRow(i) ? fRows.Items(i)->Row() : -1);
    return rows;
  }
  TRowRecordList fRows;
  const TSheetInfo fOwnSheet = test::SheetInfoFor(0, 0);
};

TEST_F(RowListTest, RowsWithoutARecordReadAsDefaults) {
  Fill({0, 5});
  // The position in the list is the row number, so rows 0 and 5 make six entries, four of them
  // empty. The two records count 20 bytes each.
  EXPECT_EQ(fRows.Count(), 6);
  EXPECT_EQ(fRows.TotalRangeSize(TXlsCellRange{0, 0, 255, 5}, false), 40);
  EXPECT_EQ(fRows.TotalSize(), 40);
  EXPECT_FALSE(fRows.HasRow(3));
  EXPECT_EQ(fRows.RowHeight(3), 0);
  EXPECT_TRUE(fRows.IsAutoRowHeight(3));
  EXPECT_EQ(MessageOf([&] { fRows.Items(3); }), u"Missing ROW Record for row 3");
  // A row past the end of the list is answered as missing and does not raise.
  EXPECT_FALSE(fRows.HasRow(99));
  // Changing the automatic height of a missing row does nothing, whereas setting a height creates
  // the row.
  fRows.AutoRowHeight(3, false);
  EXPECT_FALSE(fRows.HasRow(3));
}

TEST_F(RowListTest, ARowKeepsItsFirstRecord) {
  Fill({2});
  auto second = TRowRecord::CreateStandard(2);
  second->SetHeight(999);
  // The result is the position of the row already there; the second record is dropped and its size
  // is not counted.
  EXPECT_EQ(fRows.AddRecord(std::move(second)), 2);
  EXPECT_EQ(fRows.RowHeight(2), 2);
  EXPECT_EQ(fRows.TotalSize(), 20);
}

TEST_F(RowListTest, SettingAHeightMakesTheRowAndMarksItSetByHand) {
  fRows.SetRowHeight(4, 600);
  EXPECT_EQ(fRows.RowHeight(4), 600);
  EXPECT_FALSE(fRows.IsAutoRowHeight(4));
  fRows.AutoRowHeight(4, true);
  EXPECT_TRUE(fRows.IsAutoRowHeight(4));
  EXPECT_EQ(fRows.TotalSize(), 20);
  // 65535 is the last row.
  EXPECT_EQ(MessageOf([&] { fRows.AddRow(65536); }), u"Invalid Row (65536)");
}

TEST_F(RowListTest, DeletingRowsMovesTheRowsBelowUp) {
  Fill({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Rows 2 to 4 go, so the record of row 5 moves to position 2 and is renumbered.
  fRows.DeleteRows(2, 3, fOwnSheet);
  EXPECT_EQ(Heights(), (std::vector<int32_t>{0, 1, 5, 6, 7, 8, 9}));
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(fRows.TotalSize(), 7 * 20);
}

TEST_F(RowListTest, InsertingCopiesOfRowsPutsThemInPlaceAndMovesTheRestDown) {
  Fill({0, 1, 2, 3, 4, 5, 6});
  // Rows 1 and 2 are put in twice in front of row 5. The four new rows push 5 and 6 down to 9 and
  // 10.
  fRows.InsertAndCopyRows(1, 2, 5, 2, fOwnSheet);
  EXPECT_EQ(Heights(), (std::vector<int32_t>{0, 1, 2, 3, 4, 1, 2, 1, 2, 5, 6}));
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(fRows.TotalSize(), 11 * 20);
}

TEST_F(RowListTest, CopiesOfRowsBelowTheDestinationFollowTheirSources) {
  Fill({0, 1, 2, 3});
  // The destination lies above the source, so opening two rows at 1 moves the source rows from 2
  // and 3 to 4 and 5. The copies must be taken from there, or they would repeat the wrong rows.
  fRows.InsertAndCopyRows(2, 3, 1, 1, fOwnSheet);
  EXPECT_EQ(Heights(), (std::vector<int32_t>{0, 2, 3, 1, 2, 3}));
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RowListTest, TheGutterShowsTheDeepestOutlineLevel) {
  Fill({0, 1, 2});
  fRows.Items(1)->SetRowOutlineLevel(3);
  fRows.Items(2)->SetRowOutlineLevel(1);
  TGutsRecord guts(0x0080, TBytes(8));
  fRows.CalcGuts(guts);
  // The stored level is one more than the deepest outline level: 3 + 1.
  EXPECT_EQ(guts.RowLevel(), 4);
  EXPECT_EQ(GetWord(guts.Data(), 0), 65);
}

TEST(BoundSheetListTest, RenamingAdjustsTheSizeAndVisibilityKeepsTheOtherBits) {
  TBoundSheetRecordList sheets;
  sheets.Add(TBoundSheetRecord::CreateNew(0x0200, u"Sheet1"));
  // The data is 6 fixed bytes, 2 for the name's length and options, and the 6 characters of the
  // name.
  EXPECT_EQ(sheets.TotalSize(), 4 + 14);
  // The name is changed through the list, which has to correct its total by the difference in
  // length, here 7 bytes.
  sheets.SetSheetName(0, u"A longer name");
  EXPECT_EQ(sheets.SheetName(0), u"A longer name");
  EXPECT_EQ(sheets.TotalSize(), 4 + 6 + 2 + 13);
  // The cases run one after another on the same sheet, so each must replace the visibility left by
  // the one before. It sits in the low two bits, and 0x0200 has to survive.
  struct {
    TXlsSheetVisible set;
    uint16_t flags;
  } cases[] = {{TXlsSheetVisible::sv_Hidden, 0x0201},
               {TXlsSheetVisible::sv_VeryHidden, 0x0202},
               {TXlsSheetVisible::sv_Visible, 0x0200}};
  for (const auto& c : cases) {
    sheets.SetSheetVisible(0, c.set);
    EXPECT_EQ(sheets.Items(0)->OptionFlags(), c.flags);
    EXPECT_EQ(sheets.SheetVisible(0), c.set);
  }
  // With both visibility bits set, the value matches neither hidden state and is read as visible.
  sheets.Items(0)->SetOptionFlags(0x0203);
  EXPECT_EQ(sheets.SheetVisible(0), TXlsSheetVisible::sv_Visible);
}

}  // namespace
}  // namespace qm::gridxls
