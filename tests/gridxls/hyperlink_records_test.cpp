// Hyperlink records: links of each kind written and read back, the option
// flags they carry, links sorted with their tips on saving, and links that
// follow inserted, copied and deleted rows.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/hyperlink_records.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// TargetFrame is left at its default, so the links made here have none.
THyperLink Link(THyperLinkType type, std::u16string text, std::u16string description = {},
                std::u16string mark = {}, std::u16string hint = {}) {
  THyperLink link;
  link.LinkType = type;
  link.Text = std::move(text);
  link.Description = std::move(description);
  link.TextMark = std::move(mark);
  link.Hint = std::move(hint);
  return link;
}

// EXPECT rather than ASSERT, so one run reports all the fields that differ.
void ExpectSame(const THyperLink& a, const THyperLink& b) {
  EXPECT_EQ(a.LinkType, b.LinkType);
  EXPECT_EQ(a.Text, b.Text);
  EXPECT_EQ(a.Description, b.Description);
  EXPECT_EQ(a.TargetFrame, b.TargetFrame);
  EXPECT_EQ(a.TextMark, b.TextMark);
  EXPECT_EQ(a.Hint, b.Hint);
}

// A range is given column first: row 2, column 1 becomes {1, 2, 1, 2}. In the same order {0, 3,
// 255, 4} below means columns 0..255 of rows 3..4.
TXlsCellRange SingleCellRange(int32_t row, int32_t col) { return {col, row, col, row}; }

TEST(HLinkRecordTest, EveryKindOfLinkReadsBackWithItsFlags) {
  struct TCase {
    const char* name;
    THyperLink link;
    uint16_t flags;
  };
  // The flags add up from parts: 0x01 a target, 0x02 an absolute one, 0x08 a text mark, 0x14 a
  // description and 0x100 a network path. The first case is 0x01 + 0x02 + 0x14 = 0x17. A tip sets
  // no flag, so the last case has only the 0x08 of its mark.
  const TCase cases[] = {
      {"url with a description", Link(THyperLinkType::hl_URL, u"https://example.org/k", u"Key words"), 0x0017},
      {"relative file with a location",
       Link(THyperLinkType::hl_LocalFile, u"..\\..\\data\\a.xls", {}, u"Sheet1!A1"), 0x0009},
      {"file with a character beyond Latin-1", Link(THyperLinkType::hl_LocalFile, u"d\u00E9j\u00E0\\\u03A9.xls"), 0x0001},
      {"network path", Link(THyperLinkType::hl_UNC, u"\\\\server\\share\\b.xls"), 0x0103},
      {"place in this workbook with a tip",
       Link(THyperLinkType::hl_CurrentWorkbook, {}, {}, u"'Key words'!B2", u"Go there"), 0x0008},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = THLinkRecord::CreateNew(SingleCellRange(2, 1), c.link);
    EXPECT_EQ(record->OptionFlags(), c.flags);
    ExpectSame(record->GetProperties(), c.link);
    // And as a reader of the file sees it.
    const TBytes saved = test::SavedBytes(*record);
    test::TRecordStream stream(saved);
    std::vector<std::unique_ptr<TBaseRecord>> loaded = stream.LoadAll();
    // Stops the test here when nothing was loaded, before loaded[0] is used.
    ASSERT_FALSE(loaded.empty());
    auto& again = static_cast<THLinkRecord&>(*loaded[0]);
    // The tip is saved as a record of its own behind the link. It has to be attached again before
    // the comparison, or Hint would read back empty.
    if (loaded.size() > 1 && loaded[1]->Id() == xlr::HLINKTOOLTIP) again.AddHint(RecordAs<TScreenTipRecord>(loaded[1]));
    ExpectSame(again.GetProperties(), c.link);
  }
}

TEST(HLinkRecordTest, RelativeFileLinkKeepsItsParentLevelsApart) {
  auto record =
      THLinkRecord::CreateNew(SingleCellRange(0, 0), Link(THyperLinkType::hl_LocalFile, u"..\\..\\data\\a.xls"));
  // The fixed part of the record takes 32 bytes and this link has no description, so the file's
  // data starts at 32: a 16-byte id, the count of parent levels, then the length of the path. Both
  // "..\" steps are counted and cut off, leaving 10 characters and a zero, 11 in all.
  const std::span<const uint8_t> data = record->Data();
  EXPECT_EQ(GetWord(data, 32 + 16), 2);        // parent levels
  EXPECT_EQ(GetCardinal(data, 32 + 18), 11u);  // "data\a.xls" and its zero
}

TEST(HLinkRecordTest, DisplayNameNotGivenBySiteReadsEmpty) {
  auto record =
      THLinkRecord::CreateNew(SingleCellRange(0, 0), Link(THyperLinkType::hl_URL, u"https://example.org", u"Shown"));
  // The flag goes while the text stays in the record, which shows that the flag decides whether
  // there is a description.
  SetWord(record->Data(), 28, record->OptionFlags() & ~0x0004);
  EXPECT_EQ(record->GetProperties().Description, u"");
}

TEST(HLinkRecordTest, DamagedLinkIsRefusedWhenRead) {
  auto record =
      THLinkRecord::CreateNew(SingleCellRange(0, 0), Link(THyperLinkType::hl_URL, u"https://example.org", u"Shown"));
  // With a description present, offset 32 holds its length. The constructor has already accepted
  // the record, so the damage must be found by GetProperties.
  SetCardinal(record->Data(), 32, 0x7FFFFFFF);  // a description longer than the record
  EXPECT_EQ(MessageOf([&] { record->GetProperties(); }), u"Record with ID 0x1B8 is invalid");
  // 31 bytes are one short of the fixed part, so the constructor itself refuses them.
  EXPECT_EQ(MessageOf([] { THLinkRecord(xlr::HLINK, TBytes(31, 0)); }), u"Record with ID 0x1B8 is invalid");
}

TEST(HLinkListTest, SavesSortedWithEachTipAfterItsLinkAndOnItsCells) {
  THLinkList links;
  // The links are added out of order, row 5 before row 1 and column 3 before column 2, so that
  // only sorting by row and then column gives the expected result.
  links.Add(
      THLinkRecord::CreateNew(SingleCellRange(5, 0), Link(THyperLinkType::hl_URL, u"https://e.org/5", {}, {}, u"tip")));
  links.Add(THLinkRecord::CreateNew(SingleCellRange(1, 3), Link(THyperLinkType::hl_URL, u"https://e.org/1d")));
  links.Add(THLinkRecord::CreateNew(SingleCellRange(1, 2), Link(THyperLinkType::hl_URL, u"https://e.org/1c")));
  const TBytes saved = test::SavedBytes([&](TOle2File& f) { links.SaveToStream(f); });
  // The size announced must count record headers and the tip's record as well, since saved holds
  // all of them.
  EXPECT_EQ(links.TotalSize(), static_cast<int64_t>(saved.size()));
  std::vector<std::array<uint16_t, 3>> order;  // id, first row, first column
  for (const test::TRecordSpan& span : test::RecordSpans(saved)) {
    // A tip's data repeats its record id before the range, hence the 2 bytes. The range holds both
    // rows before its columns, so the first column is 4 bytes after the first row.
    const int32_t at = static_cast<int32_t>(span.DataPos) + (span.Id == xlr::HLINKTOOLTIP ? 2 : 0);
    order.push_back({span.Id, GetWord(saved, at), GetWord(saved, at + 4)});
  }
  const std::vector<std::array<uint16_t, 3>> expected = {
      {xlr::HLINK, 1, 2}, {xlr::HLINK, 1, 3}, {xlr::HLINK, 5, 0}, {xlr::HLINKTOOLTIP, 5, 0}};
  EXPECT_EQ(order, expected);
}

TEST(HLinkListTest, LinksFollowCopiedAndDeletedRows) {
  THLinkList links;
  links.Add(THLinkRecord::CreateNew(SingleCellRange(12, 0), Link(THyperLinkType::hl_URL, u"https://e.org/12")));
  links.Add(THLinkRecord::CreateNew(SingleCellRange(3, 0), Link(THyperLinkType::hl_URL, u"https://e.org/3")));
  // Two copies of rows 3..4 inserted at row 10.
  links.InsertAndCopyRange({0, 3, 255, 4}, 10, 0, 2, 0, test::SheetInfoFor(0, 0));
  std::vector<std::pair<uint16_t, std::u16string>> rows;
  for (int32_t i = 0; i < links.Count(); ++i)
    rows.push_back({links.Items(i)->FirstRow(), links.Items(i)->GetProperties().Text});
  const std::vector<std::pair<uint16_t, std::u16string>> expected = {
      {16, u"https://e.org/12"}, {3, u"https://e.org/3"}, {10, u"https://e.org/3"}, {12, u"https://e.org/3"}};
  EXPECT_EQ(rows, expected);

  // Deleting rows 10..12 removes the copies inside and moves the link below.
  links.DeleteRange({0, 10, 255, 12}, 1, 0, test::SheetInfoFor(0, 0));
  rows.clear();
  for (int32_t i = 0; i < links.Count(); ++i) rows.push_back({links.Items(i)->FirstRow(), {}});
  EXPECT_EQ(rows, (std::vector<std::pair<uint16_t, std::u16string>>{{13, {}}, {3, {}}}));

  // Another sheet's rows leave the links alone; a shift off the sheet is refused.
  links.DeleteRange({0, 0, 255, 0}, 1, 0, test::SheetInfoFor(1, 0));
  EXPECT_EQ(links.Items(0)->FirstRow(), 13);
  // Row 13 moved down by 65535 rows would be 65548, beyond the last row number a record may hold.
  EXPECT_EQ(MessageOf([&] { links.Items(0)->ArrangeInsertRange({0, 0, 255, 0}, 65535, 0, test::SheetInfoFor(0, 0)); }),
            u"Too many entries for this kind of record (65548 out of a maximum of 65535)");
}

}  // namespace
}  // namespace qm::gridxls
