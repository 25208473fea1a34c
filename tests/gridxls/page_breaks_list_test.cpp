// Manual page breaks: one break per row or column in key order, the limit on
// adding, breaks following inserted and deleted rows and columns, and the
// HPAGEBREAKS and VPAGEBREAKS records written and read back.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/page_breaks_list.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Drives the row and column break lists directly, without a worksheet around them. Breaks come in
// through AddBreak or through a record, are moved by inserting and deleting rows or columns, and
// go out through SaveToStream or CreateRecord. Rows reduces a list to its keys in list order, so
// one comparison checks order, duplicates and positions together. HRecord builds a stored record
// whose count can disagree with its entries.
std::vector<int32_t> Rows(THPageBreakList& list) {
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < list.Count(); ++i) rows.push_back(list.BreakData(i).Row);
  return rows;
}

std::unique_ptr<THPageBreakRecord> HRecord(const std::vector<THBreakData>& entries, int32_t storedCount) {
  // A count word comes first, then three words for each entry. Entry 1 therefore has its row at
  // byte 8 and its columns at 10 and 12.
  TBytes data(2 + 6 * entries.size());
  SetWord(data, 0, storedCount);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SetWord(data, static_cast<int32_t>(2 + 6 * i), entries[i].Row);
    SetWord(data, static_cast<int32_t>(4 + 6 * i), entries[i].Col1);
    SetWord(data, static_cast<int32_t>(6 + 6 * i), entries[i].Col2);
  }
  return std::make_unique<THPageBreakRecord>(xlr::HPAGEBREAKS, std::move(data));
}

TEST(PageBreakListTest, BreaksAreKeptOncePerRowInOrder) {
  THPageBreakList list;
  // The keys come unsorted and 10 comes twice; the list puts them in order and takes the second 10
  // without a message.
  for (int32_t row : {10, 3, 10, 7}) list.AddBreak(row);
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{3, 7, 10}));
  EXPECT_TRUE(list.HasPageBreak(7));
  list.DeleteBreak(7);
  // Deleting a break that does not exist changes nothing and raises no error.
  list.DeleteBreak(8);
  EXPECT_FALSE(list.HasPageBreak(7));
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{3, 10}));
  // A new break spans the whole width of the sheet.
  EXPECT_EQ(list.BreakData(0).Col1, 0);
  EXPECT_EQ(list.BreakData(0).Col2, 255);
}

TEST(PageBreakListTest, AFullListRefusesEvenABreakItHolds) {
  THPageBreakList list;
  for (int32_t row = 0; row < 1026; ++row) list.AddBreak(row);
  // Row 5 is already in the list, yet it is refused: a full list raises the error before an
  // existing break is accepted as a repeat.
  EXPECT_EQ(MessageOf([&] { list.AddBreak(5); }), u"Too many manual Page breaks for this sheet");
  EXPECT_EQ(MessageOf([&] { list.AddBreak(2000); }), u"Too many manual Page breaks for this sheet");
  EXPECT_EQ(list.Count(), 1026);
}

TEST(PageBreakListTest, BreaksOutsideTheSheetAreRefused) {
  THPageBreakList rows;
  TVPageBreakList cols;
  // Rows count from 0, so 65535 is the last one and 65536 the first refused.
  EXPECT_EQ(MessageOf([&] { rows.AddBreak(65536); }), u"Invalid Row (65536)");
  EXPECT_EQ(MessageOf([&] { cols.AddBreak(-1); }), u"Invalid Column (-1)");
  EXPECT_EQ(rows.Count() + cols.Count(), 0);
}

TEST(PageBreakListTest, BreaksFollowInsertedAndDeletedRows) {
  THPageBreakList list;
  for (int32_t row : {4, 5, 9, 12}) list.AddBreak(row);
  // Deletes five rows from row 5 on, rows 5 to 9. The breaks at 5 and 9 go with them, 12 becomes
  // 12 - 5 = 7, and 4 lies above and stays.
  list.DeleteRows(5, 5);
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{4, 7}));
  // Three rows come in at row 5, so 7 becomes 10 while 4 stays.
  list.InsertRows(5, 3);
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{4, 10}));
  // Pushed past the last row: an error, and what moved before stays moved.
  list.AddBreak(65535);
  // The break at 10 has already moved to 11 when 65535 would become 65536 and the error is raised.
  // Nothing is rolled back, so a caller that catches this error holds a partly shifted list.
  EXPECT_EQ(MessageOf([&] { list.InsertRows(5, 1); }),
            u"Too many entries for this kind of record (65536 out of a maximum of 65535)");
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{4, 11, 65535}));
}

TEST(PageBreakListTest, ColumnBreaksStopAtTheLastColumn) {
  TVPageBreakList list;
  list.AddBreak(250);
  EXPECT_EQ(list.BreakData(0).Row2, 65535);
  // 250 + 6 = 256 is one past the last column, 255. The only break is the one that fails, so it is
  // still at 250 for the next insertion, where 250 + 5 = 255 just fits.
  EXPECT_EQ(MessageOf([&] { list.InsertCols(0, 6); }),
            u"Too many entries for this kind of record (256 out of a maximum of 255)");
  list.InsertCols(0, 5);
  EXPECT_TRUE(list.HasPageBreak(255));
}

TEST(PageBreakListTest, LoadingKeepsTheFirstOfTwoEqualRows) {
  THPageBreakList list;
  // The entries are out of order and row 8 comes twice. Loading sorts them, and the columns 1 to 2
  // of the first entry win over 5 to 6.
  list.AddRecord(HRecord({{8, 1, 2}, {3, 0, 255}, {8, 5, 6}}, 3));
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{3, 8}));
  EXPECT_EQ(list.BreakData(1).Col1, 1);
  EXPECT_EQ(list.BreakData(1).Col2, 2);
}

TEST(PageBreakListTest, ACountBeyondTheDataReadsOnlyTheEntriesPresent) {
  THPageBreakList list;
  // The record claims 400 entries but has 8 bytes, the count and one entry, so the reading must
  // stop at the end of the data.
  list.AddRecord(HRecord({{2, 0, 255}}, 400));
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{2}));
  // Here even the count word is missing, and the count is taken as 0.
  auto empty = std::make_unique<THPageBreakRecord>(xlr::HPAGEBREAKS, TBytes{});
  EXPECT_EQ(empty->Count(), 0);
}

TEST(PageBreakListTest, WrittenRecordReadsBackWithItsSize) {
  TVPageBreakList list;
  for (int32_t col : {9, 2, 30}) list.AddBreak(col);
  const TBytes bytes = test::SavedBytes([&](TOle2File& file) { list.SaveToStream(file); });
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), list.TotalSize());
  // 4 bytes of record header, 2 for the count and 3 entries of 6 make 24. The length in the header
  // leaves the header itself out, so it is 20.
  ASSERT_EQ(bytes.size(), 4u + 2 + 3 * 6);
  EXPECT_EQ(GetWord(bytes, 0), xlr::VPAGEBREAKS);
  EXPECT_EQ(GetWord(bytes, 2), 2 + 3 * 6);
  EXPECT_EQ(GetWord(bytes, 4), 3);

  std::unique_ptr<TBaseRecord> record = list.CreateRecord();
  TVPageBreakList readBack;
  // CreateRecord returns the base type while AddRecord takes ownership of the column type, so the
  // pointer is released and wrapped again after the cast.
  readBack.AddRecord(std::unique_ptr<TVPageBreakRecord>(static_cast<TVPageBreakRecord*>(record.release())));
  ASSERT_EQ(readBack.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(readBack.BreakData(i).Col, list.BreakData(i).Col);
    EXPECT_EQ(readBack.BreakData(i).Row1, 0);
    EXPECT_EQ(readBack.BreakData(i).Row2, 65535);
  }
}

TEST(PageBreakListTest, ARangeWritesOnlyTheBreaksInsideIt) {
  THPageBreakList list;
  for (int32_t row : {1, 5, 8, 20}) list.AddBreak(row);
  // Columns 0 to 255 and rows 5 to 8. Both ends count as inside: 5 and 8 are written, 1 and 20 are
  // not.
  const TXlsCellRange range{0, 5, 255, 8};
  const TBytes bytes = test::SavedBytes([&](TOle2File& file) { list.SaveRangeToStream(file, range); });
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), list.TotalRangeSize(range));
  ASSERT_EQ(bytes.size(), 4u + 2 + 2 * 6);
  // The first entry starts at byte 6, after the header and the count, and the second 6 bytes
  // later.
  EXPECT_EQ(GetWord(bytes, 6), 5);
  EXPECT_EQ(GetWord(bytes, 12), 8);
}

TEST(PageBreakListTest, NoBreaksWriteNoRecord) {
  THPageBreakList list;
  EXPECT_EQ(list.TotalSize(), 0);
  EXPECT_EQ(list.CreateRecord(), nullptr);
  EXPECT_TRUE(test::SavedBytes([&](TOle2File& file) { list.SaveToStream(file); }).empty());
  list.AddBreak(3);
  // The list holds a break at row 3, but none in rows 4 to 10, so the range takes no space, not
  // even for a header.
  EXPECT_EQ(list.TotalRangeSize({0, 4, 255, 10}), 0);
}

}  // namespace
}  // namespace qm::gridxls
