// Conditional formats: a CONDFMT with its rules loads from the stream, is
// cut into records of 513 rectangles each followed by every rule, and its
// bounding range and rule formulas follow inserted and deleted rows.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/cond_format.h"
#include "gridxls/record_factory.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// A CF rule "cell value greater than" with formula 1 = the given tokens and
// a 4-byte formatting block kept as read.
TBytes RuleData(const TBytes& formula1) {
  // The first formula's length is at offset 2 and the second's at 4, left 0 for no second formula.
  // The four formatting bytes follow the lengths, and the formula tokens end the record.
  TBytes data = {0x01, 0x05, 0, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD};
  SetWord(data, 2, static_cast<int32_t>(formula1.size()));
  data.insert(data.end(), formula1.begin(), formula1.end());
  return data;
}

// =A<row+1>>10 as tokens: a relative cell reference, the integer 10, ">".
TBytes GreaterThanTenRule(uint16_t row) {
  // Nine bytes: five for the reference, three for the integer and one for the operator. The row
  // sits at offset 1, and the column word 0xC000 is column 0 with its row and column both marked
  // relative.
  TBytes tokens = {0x44, 0, 0, 0x00, 0xC0, 0x1E, 10, 0, 0x0D};
  SetWord(tokens, 1, row);
  return tokens;
}

// Each range is first row, last row, first column, last column. The overall range starts at offset
// 4, the rectangle count is at 12 and the rectangles follow from 14, eight bytes each. Nothing
// checks that the overall range encloses the rectangles, so callers must pass matching values.
TBytes CondFmtData(uint16_t rules, std::array<uint16_t, 4> all, const std::vector<std::array<uint16_t, 4>>& rects) {
  TBytes data(14 + 8 * rects.size(), 0);
  SetWord(data, 0, rules);
  SetWord(data, 2, 1);
  for (int i = 0; i < 4; ++i) SetWord(data, 4 + 2 * i, all[static_cast<std::size_t>(i)]);
  SetWord(data, 12, static_cast<int32_t>(rects.size()));
  for (std::size_t r = 0; r < rects.size(); ++r)
    for (int i = 0; i < 4; ++i) SetWord(data, static_cast<int32_t>(14 + 8 * r + 2 * i), rects[r][static_cast<std::size_t>(i)]);
  return data;
}

// Loads a CONDFMT and what follows it from a stream of records.
void Load(TCondFmt& format, const TBytes& records) {
  TBytes withEof = records;
  // An end-of-file record gives the loader something to read after the last rule.
  test::AppendRecord(withEof, 0x000A, {});
  test::TRecordStream stream(withEof);
  uint8_t bytes[4];
  // LoadRecord takes a header that has already been read, so the first four bytes are consumed
  // here.
  stream.File().ReadMem(bytes, 4);
  TRecordHeader header{GetWord(bytes, 0), GetWord(bytes, 2)};
  std::unique_ptr<TBaseRecord> first = LoadRecord(stream.File(), header);
  format.LoadFromStream(stream.File(), header, std::move(first));
}

TBytes FormatRecords(std::array<uint16_t, 4> all, const std::vector<std::array<uint16_t, 4>>& rects,
                     const std::vector<TBytes>& rules) {
  TBytes records;
  // The rule count comes from the list itself, so the CONDFMT announces exactly the CF records
  // that follow.
  test::AppendRecord(records, xlr::CONDFMT, CondFmtData(static_cast<uint16_t>(rules.size()), all, rects));
  for (const TBytes& rule : rules) test::AppendRecord(records, xlr::CF, rule);
  return records;
}

TEST(CondFmtTest, LoadsAndSavesItsRecordsUnchanged) {
  // The second rule has no formula, so a rule of bare header and formatting bytes must survive
  // too.
  const TBytes records = FormatRecords({1, 3, 0, 2}, {{1, 3, 0, 2}}, {RuleData(GreaterThanTenRule(0)), RuleData({})});
  TCondFmt format;
  Load(format, records);
  ASSERT_EQ(format.CFs.Count(), 2);
  // The length of the tokens from GreaterThanTenRule.
  EXPECT_EQ(format.CFs.Item(0)->Cce1(), 9);
  const TBytes saved = test::SavedBytes([&](TOle2File& f) { format.SaveToStream(f); });
  EXPECT_EQ(saved, records);
  EXPECT_EQ(format.TotalSize(), static_cast<int64_t>(saved.size()));
}

TEST(CondFmtTest, ManyRectanglesAreCutAndEachRecordCarriesEveryRule) {
  std::vector<std::array<uint16_t, 4>> rects;
  // 600 separate one-cell rectangles in column 0, enough for one full record of 513 and a second
  // with the remaining 87.
  for (uint16_t i = 0; i < 600; ++i) rects.push_back({i, i, 0, 0});
  TCondFmt format;
  Load(format, FormatRecords({0, 599, 0, 0}, rects, {RuleData(GreaterThanTenRule(0)), RuleData({})}));
  const TBytes saved = test::SavedBytes([&](TOle2File& f) { format.SaveToStream(f); });
  std::vector<std::pair<uint16_t, uint16_t>> layout;  // id, first data word
  // For a CONDFMT the word at data offset 12 is its rectangle count; a CF is listed with 0.
  for (const test::TRecordSpan& span : test::RecordSpans(saved))
    layout.push_back({span.Id, span.Id == xlr::CONDFMT ? GetWord(saved, static_cast<int32_t>(span.DataPos + 12)) : 0});
  const std::vector<std::pair<uint16_t, uint16_t>> expected = {
      {xlr::CONDFMT, 513}, {xlr::CF, 0}, {xlr::CF, 0}, {xlr::CONDFMT, 87}, {xlr::CF, 0}, {xlr::CF, 0}};
  EXPECT_EQ(layout, expected);
  EXPECT_EQ(format.TotalSize(), static_cast<int64_t>(saved.size()));

  // Columns 5 to 9 over rows 0 to 700: the rows overlap the format but the columns do not, so
  // nothing may be written and the size must be 0.
  const TXlsCellRange elsewhere{5, 0, 9, 700};
  EXPECT_EQ(format.TotalRangeSize(elsewhere), 0);
  EXPECT_TRUE(test::SavedBytes([&](TOle2File& f) { format.SaveRangeToStream(f, elsewhere); }).empty());
}

TEST(CondFmtTest, BoundingRangeFollowsInsertedRows) {
  struct TCase {
    std::array<uint16_t, 4> all;
    std::array<uint16_t, 2> rows;
  };
  // Three rows go in at row 10. A range spanning it grows (5-20 to 5-23), one below it moves
  // (12-20 to 15-23) and one above it stays (2-8).
  for (const TCase& c : {TCase{{5, 20, 0, 3}, {5, 23}}, TCase{{12, 20, 0, 3}, {15, 23}}, TCase{{2, 8, 0, 3}, {2, 8}}}) {
    TCondFmt format;
    Load(format, FormatRecords(c.all, {c.all}, {RuleData({})}));
    // Column 300 with a count of 0 means that no columns are inserted.
    format.ArrangeInsertRowsAndCols(10, 3, 300, 0, test::SheetInfoFor(0, 0));
    EXPECT_EQ((std::array<uint16_t, 2>{format.AllRange.R1, format.AllRange.R2}), c.rows) << c.all[0];
    // The single rectangle equals the overall range, so both must end on the same row.
    EXPECT_EQ(format.Range(0).R2, c.rows[1]);
  }
}

TEST(CondFmtTest, RuleFormulasFollowInsertedAndDeletedRowsButNotCopies) {
  TCondFmt format;
  Load(format, FormatRecords({0, 0, 0, 0}, {{0, 0, 0, 0}}, {RuleData(GreaterThanTenRule(0)), RuleData({})}));
  const TBytes withoutFormula = test::SavedBytes(*format.CFs.Item(1));

  format.ArrangeInsertRowsAndCols(0, 3, 300, 0, test::SheetInfoFor(0, 0));
  // The reference is held across the changes below, so the rule must be edited in place and not
  // replaced.
  const TCFRecord& rule = *format.CFs.Item(0);
  // The tokens are the last nine bytes and the row starts at the second of them, hence eight from
  // the end. Three rows inserted at row 0 turn row 0 into 3.
  EXPECT_EQ(GetWord(rule.Data(), rule.DataSize() - 8), 3);  // =A4>10
  EXPECT_EQ(test::SavedBytes(*format.CFs.Item(1)), withoutFormula);
  EXPECT_EQ(format.Range(0).R1, 3);

  // Deleting the row above moves the format and what its rule refers to
  // back, where the base behaviour left both stale.
  format.DeleteRowsOrCols(1, 1, test::SheetInfoFor(0, 0), false);
  // Row 1 is deleted, so the reference and the format's own range both go from row 3 to 2.
  EXPECT_EQ(GetWord(rule.Data(), rule.DataSize() - 8), 2);
  EXPECT_EQ(format.AllRange.R1, 2);
  EXPECT_EQ(format.Range(0).R1, 2);

  // Copied cells keep their rule's references.
  format.InsertAndCopyRowsOrCols(2, 2, 10, 1, test::SheetInfoFor(0, 0), false);
  EXPECT_EQ(GetWord(rule.Data(), rule.DataSize() - 8), 2);
  // The copy of row 2 adds a second rectangle at row 10, and the overall range stretches to cover
  // it. Both rectangles share the one rule, whose reference must therefore stay at row 2.
  EXPECT_EQ(format.RangeCount(), 2);
  EXPECT_EQ(format.Range(1).R1, 10);
  EXPECT_EQ(format.AllRange.R2, 10);
}

TEST(CondFmtTest, DamagedRulesAreRefusedWithTheirMessages) {
  TCondFmt format;
  TBytes notARule;
  test::AppendRecord(notARule, xlr::CONDFMT, CondFmtData(1, {0, 0, 0, 0}, {{0, 0, 0, 0}}));
  // The CONDFMT announces one rule, but a record of another kind stands in its place.
  test::AppendRecord(notARule, 0x0203, TBytes(14, 0));
  EXPECT_EQ(MessageOf([&] { Load(format, notARule); }), u"Invalid conditional format record");

  TBytes tooShort = RuleData({});
  // The rule claims 40 bytes of formula while the whole record has 10, so loading must refuse it.
  SetWord(tooShort, 2, 40);  // a formula longer than the record
  EXPECT_EQ(MessageOf([&] { Load(format, FormatRecords({0, 0, 0, 0}, {{0, 0, 0, 0}}, {tooShort})); }),
            u"Record with ID 0x1B1 is invalid");

  TCondFmt bad;
  // An unknown token passes loading, because the tokens are first examined when an insertion has
  // to adjust the formula. The error therefore comes from the insertion and not from Load.
  Load(bad, FormatRecords({0, 0, 0, 0}, {{0, 0, 0, 0}}, {RuleData({0xFF})}));
  EXPECT_EQ(MessageOf([&] { bad.ArrangeInsertRowsAndCols(0, 1, 300, 0, test::SheetInfoFor(0, 0)); }),
            u"Bad Conditional format. Token Id: 0xFF");
}

}  // namespace
}  // namespace qm::gridxls
