// Structure records: BOF versions, bound sheets and code names, outline
// gutters, panes, objects and the records the engine makes itself.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_messages.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

TEST(BofRecordTest, OnlyBiff8SectionsAreRead) {
  // Words are stored low byte first: version 0x0600, then section type 0x0010.
  const TBOFRecord bof(xlr::BOF, {0x00, 0x06, 0x10, 0x00});
  EXPECT_EQ(bof.BOFType(), 0x10);
  EXPECT_EQ(MessageOf([] { TBOFRecord(xlr::BOF, {0x00, 0x05, 0x10, 0x00}); }),
            u"Template file is saved with an invalid Excel version");
  // A record too short to hold a version gets the same error as a wrong one.
  EXPECT_EQ(MessageOf([] { TBOFRecord(xlr::BOF, {0x00}); }), u"Template file is saved with an invalid Excel version");
}

TEST(BoundSheetRecordTest, ANewRecordHoldsItsNameWithAnEightBitCount) {
  const auto sheet = TBoundSheetRecord::CreateNew(0x0001, u"Sheet1");
  // Four bytes of offset, two of options, one for the count, one for the character width and six
  // letters.
  EXPECT_EQ(sheet->DataSize(), 14);
  EXPECT_EQ(TBytes(sheet->Data().begin(), sheet->Data().end()),
            (TBytes{0, 0, 0, 0, 1, 0, 6, 0, 'S', 'h', 'e', 'e', 't', '1'}));
  sheet->SetOffset(0x01020304);
  // The name changes from eight-bit to sixteen-bit characters. The record has to be laid out again
  // while the offset and the option flags before the name stay.
  sheet->SetSheetName(u"\u0416");
  EXPECT_EQ(sheet->Offset(), 0x01020304u);
  EXPECT_EQ(sheet->OptionFlags(), 1);
  EXPECT_EQ(sheet->SheetName(), u"\u0416");
  // One character now takes two bytes, after the six fixed bytes and the two for count and width.
  EXPECT_EQ(sheet->DataSize(), 6 + 2 + 2);
}

TEST(CodeNameRecordTest, TheNameHasASixteenBitCount) {
  const auto codeName = TCodeNameRecord::CreateNew(u"ThisWorkbook");
  // Two bytes of count and one of width come before the twelve letters, where a bound sheet has
  // one byte of count.
  EXPECT_EQ(codeName->DataSize(), 3 + 12);
  codeName->SetSheetName(u"Sheet9");
  EXPECT_EQ(codeName->SheetName(), u"Sheet9");
}

// A level is held to the range 0 to 7, so 9 acts as 7 and -2 as 0. The count read back is the
// level plus one, as 3 gives 4, except that level 0 gives 0 and no gutter width.
TEST(GutsRecordTest, LevelsSetWidthAndCount) {
  struct {
    int32_t level;
    uint16_t width;
    int32_t count;
  } cases[] = {{3, 65, 4}, {9, 113, 8}, {0, 0, 0}, {-2, 0, 0}, {7, 113, 8}};
  TGutsRecord guts(xlr::GUTS, TBytes(8));
  for (const auto& c : cases) {
    guts.SetRowLevel(c.level);
    guts.SetColLevel(c.level);
    EXPECT_EQ(GetWord(guts.Data(), 0), c.width) << c.level;
    EXPECT_EQ(GetWord(guts.Data(), 2), c.width) << c.level;
    EXPECT_EQ(guts.RowLevel(), c.count);
    EXPECT_EQ(guts.ColLevel(), c.count);
  }
  guts.RecalcNeeded = true;
  // The flag must survive the copy, or a copied sheet could keep stale gutters.
  EXPECT_TRUE(static_cast<TGutsRecord&>(*guts.CopyTo()).RecalcNeeded);
}

// The active pane and the two splits are the input, and expected is the pane after
// EnsureSelectedVisible.
struct TPaneCase {
  uint16_t active, colSplit, rowSplit, expected;
};

class PaneRecordTest : public ::testing::TestWithParam<TPaneCase> {};

// With both splits pane 0 may stay active. With only a column split panes 1 and 3 exist, so 0
// becomes 1 and 2 becomes 3. With only a row split it is 2 and 3, so 0 becomes 2 and 1 becomes 3.
// With no split only pane 3 is left.
TEST_P(PaneRecordTest, TheActivePaneIsOneThatExists) {
  const TPaneCase& c = GetParam();
  TPaneRecord pane(xlr::PANE, TBytes(10));
  pane.SetColSplit(c.colSplit);
  pane.SetRowSplit(c.rowSplit);
  pane.SetActivePane(c.active);
  pane.EnsureSelectedVisible();
  EXPECT_EQ(pane.ActivePane(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaneRecordTest,
                         ::testing::Values(TPaneCase{0, 2, 0, 1}, TPaneCase{0, 0, 2, 2}, TPaneCase{0, 0, 0, 3},
                                           TPaneCase{0, 1, 1, 0}, TPaneCase{1, 0, 4, 3}, TPaneCase{1, 4, 0, 1},
                                           TPaneCase{2, 4, 0, 3}, TPaneCase{2, 0, 4, 2}, TPaneCase{3, 0, 0, 3}));

TEST(ObjRecordTest, TheObjectTypeIsKnownOnlyFromCommonObjectData) {
  // ObjId is the first word, 0x15. CmoId is the third, 8, and has a value only behind that first
  // word.
  const TObjRecord common(xlr::OBJ, {0x15, 0, 0x12, 0, 0x08, 0, 1, 0});
  EXPECT_EQ(common.ObjId(), 0x15);
  ASSERT_TRUE(common.CmoId().has_value());
  EXPECT_EQ(*common.CmoId(), 8);
  // The third word is 8 here too, but after a first word of 7 it has another meaning and must not
  // be returned.
  const TObjRecord other(xlr::OBJ, {0x07, 0, 0x02, 0, 0x08, 0});
  EXPECT_FALSE(other.CmoId().has_value());
}

TEST(MadeRecordTest, TextBoxAndTemplateAsTheEngineWritesThem) {
  const auto txo = TTXORecord::CreateFromData();
  TBytes expected(18, 0);
  expected[0] = 0x12;
  expected[1] = 0x02;
  EXPECT_EQ(TBytes(txo->Data().begin(), txo->Data().end()), expected);
  // Four bytes are a bare record header without data, and a workbook that is not a template needs
  // none at all.
  EXPECT_EQ(TTemplateRecord::GetSize(true), 4);
  EXPECT_EQ(TTemplateRecord::GetSize(false), 0);
  // SaveNewRecord is static and writes straight to the file. This wrapper gives SavedBytes a
  // record whose saving calls it.
  struct TTemplateWriter final : public TBaseRecord {
    TTemplateWriter() : TBaseRecord(0, {}) {}
    void SaveToStream(TOle2File& f) override { TTemplateRecord::SaveNewRecord(f); }
  } writer;
  EXPECT_EQ(test::SavedBytes(writer), (TBytes{0x60, 0, 0, 0}));
  // The data holds the total of references, 10, and then the number of strings, 7. Count is the
  // second.
  const TSSTRecord sst(xlr::SST, {10, 0, 0, 0, 7, 0, 0, 0});
  EXPECT_EQ(sst.Count(), 7u);
}

}  // namespace
}  // namespace qm::gridxls
