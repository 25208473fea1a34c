// Field routines, readers across CONTINUE records, and the records that
// start with a row and a column.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/record_readers.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

constexpr std::u16string_view kErrorReadingRecord = u"Error reading record";

TEST(FieldTest, AccessOutsideTheBlockRaisesInsteadOfReading) {
  TBytes data = {1, 2, 3};
  // Words are little-endian: bytes 2 and 3 at offsets 1 and 2 give 0x0302. One offset further, the
  // second byte would lie past the end.
  EXPECT_EQ(GetWord(data, 1), 0x0302);
  EXPECT_EQ(MessageOf([&] { GetWord(data, 2); }), kErrorReadingRecord);
  EXPECT_EQ(MessageOf([&] { GetCardinal(data, 0); }), kErrorReadingRecord);
  // A negative offset is refused for writing as well, and the block is compared at the end to show
  // that nothing was stored.
  EXPECT_EQ(MessageOf([&] { SetWord(data, -1, 0); }), kErrorReadingRecord);
  EXPECT_EQ(MessageOf([&] { GetDouble(data, 0); }), kErrorReadingRecord);
  EXPECT_EQ(data, (TBytes{1, 2, 3}));
}

struct TIncCase {
  const char* name;
  uint16_t start;
  int32_t delta;
  int32_t max;
  std::u16string_view message;  // empty: accepted
};

class CheckedIncrementTest : public ::testing::TestWithParam<TIncCase> {};

// The same increment is run on a word inside a block and on a plain variable; both must give the
// same message and end with the same value.
TEST_P(CheckedIncrementTest, StoresTheSumOrRaisesAndKeepsTheField) {
  const TIncCase& c = GetParam();
  TBytes data(2);
  SetWord(data, 0, c.start);
  uint16_t variable = c.start;
  const std::u16string message = MessageOf([&] { IncWordChecked(data, 0, c.delta, c.max); });
  EXPECT_EQ(MessageOf([&] { IncWordVarChecked(variable, c.delta, c.max); }), message);
  // An accepted case has an empty message in the table, while MessageOf reports a call that did
  // not raise as "<no exception>", so the two are compared separately.
  if (c.message.empty()) {
    EXPECT_EQ(message, u"<no exception>");
    EXPECT_EQ(GetWord(data, 0), c.start + c.delta);
  } else {
    EXPECT_EQ(message, c.message);
    // The check comes before the store, so a refused increment leaves the old value.
    EXPECT_EQ(GetWord(data, 0), c.start);
  }
  EXPECT_EQ(variable, GetWord(data, 0));
}

// Both limits are inclusive: 10 - 10 = 0 is accepted and -1 is not. In FarPastAnyWord the sum
// 65535 + 2147483647 = 2147549182 does not fit a signed 32-bit integer, so it has to be formed in
// a wider type for the message to show the true number.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedIncrementTest,
    ::testing::Values(
        TIncCase{"PastTheLastRow", 65535, 1, 65535,
                 u"Too many entries for this kind of record (65536 out of a maximum of 65535)"},
        TIncCase{"BeforeTheFirst", 0, -1, 255, u"Too many entries for this kind of record (-1 out of a maximum of 255)"},
        TIncCase{"FarPastAnyWord", 65535, 2147483647, 65535,
                 u"Too many entries for this kind of record (2147549182 out of a maximum of 65535)"},
        TIncCase{"Inside", 10, 5, 255, u""}, TIncCase{"BackInside", 10, -10, 255, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldTest, ByteIncrementsCardinalWrapsAndClampedWordStaysInItsLimits) {
  TBytes data = {250, 0xFF, 0xFF, 0xFF, 0xFF};
  // 250 + 6 = 256 is refused and leaves 250, so the following 5 reaches exactly 255.
  EXPECT_NE(MessageOf([&] { IncByteChecked(data, 0, 6, 255); }), u"<no exception>");
  IncByteChecked(data, 0, 5, 255);
  EXPECT_EQ(data[0], 255);
  // Unlike the checked increments, this one wraps modulo 2^32: 0xFFFFFFFF + 2 gives 1.
  IncCardinal(data, 1, 2);
  EXPECT_EQ(GetCardinal(data, 1), 1u);
  uint16_t w = 10;
  // The limits are passed as maximum, then minimum. 10 + 100 is cut to 50, and 50 - 100 is raised
  // to 3.
  IncWordClamped(w, 100, 50, 0);
  EXPECT_EQ(w, 50);
  IncWordClamped(w, -100, 50, 3);
  EXPECT_EQ(w, 3);
}

TEST(FieldTest, EightBitConversionsUseTheLowBytesAndMarkWhatDoesNotFit) {
  const std::u16string text = u"a\u00E9\u0416z";
  // Text is wide as soon as one character lies above 0xFF; U+00FF itself still fits in a byte.
  EXPECT_TRUE(IsWide(text));
  EXPECT_FALSE(IsWide(u"\u00FF\u00E9"));
  TBytes data(6, 0);
  // Four characters fill offsets 1 to 4 and leave the bytes on both sides alone. U+0416 has no
  // 8-bit form and becomes a question mark.
  CompressToBytes(text, data, 1);
  EXPECT_EQ(data, (TBytes{0, 'a', 0xE9, '?', 'z', 0}));
  // From offset 3 the text would need 7 bytes, and the block has 6.
  EXPECT_EQ(MessageOf([&] { CompressToBytes(text, data, 3); }), kErrorReadingRecord);
  // The literal is split because a hex escape takes in all hex digits that follow, and A is one.
  EXPECT_EQ(WideToCompressed(u"\u00E9A"), std::string("\xE9" "A"));
  EXPECT_EQ(CompressedToWide("\xE9\xFF"), u"\u00E9\u00FF");
}

// The 9 in front of each string is filler, so a routine that ignored the start offset would read a
// wrong count. lenIs16 tells whether the count takes one byte or two.
struct TBlockStringCase {
  const char* name;
  bool lenIs16;
  TBytes block;  // the string starts at offset 1
  int32_t byteLen;
  std::u16string value;
};

class BlockStringTest : public ::testing::TestWithParam<TBlockStringCase> {};

TEST_P(BlockStringTest, GivesLengthAndValue) {
  const TBlockStringCase& c = GetParam();
  // The trailing 0 and false mean that no length is supplied and the count is read from the block.
  EXPECT_EQ(GetStrLen(c.lenIs16, c.block, 1, 0, false), c.byteLen);
  int32_t byteLen = 0;
  std::u16string value;
  ReadStringAt(c.lenIs16, c.block, 1, byteLen, value, 0, false);
  EXPECT_EQ(byteLen, c.byteLen);
  EXPECT_EQ(value, c.value);
  // With the last byte gone, the length alone must already raise: GetStrLen checks that the whole
  // string lies inside the block, trailing runs and far-east data included.
  TBytes cut(c.block.begin(), c.block.end() - 1);
  EXPECT_EQ(MessageOf([&] { GetStrLen(c.lenIs16, cut, 1, 0, false); }), kErrorReadingRecord);
}

// After the count comes an options byte: bit 0 means 16-bit characters, 0x08 formatting runs and
// 0x04 far-east data. The third case adds up to 1 count + 1 options + 2 run count + 4 far-east
// size + 1 character + 4 for one run + 2 far-east bytes = 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockStringTest,
    ::testing::Values(TBlockStringCase{"EightBit", false, {9, 2, 0, 'h', 0xE9}, 4, u"h\u00E9"},
                      TBlockStringCase{"Wide", true, {9, 1, 0, 1, 0x16, 0x04}, 5, u"\u0416"},
                      TBlockStringCase{"RunsAndFarEast",
                                       false,
                                       {9, 1, 0x0C, 1, 0, 2, 0, 0, 0, 'x', 0, 0, 1, 0, 7, 7},
                                       15,
                                       u"x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldTest, AGivenLengthReplacesTheCountField) {
  const TBytes block = {0, 'a', 'b', 'c'};
  // With the length given as 3, the block starts at the options byte, so the result is 1 + 3 = 4
  // and the 16-bit count setting has no effect.
  EXPECT_EQ(GetStrLen(true, block, 0, 3, true), 4);
}

// A record whose data continues in links of the given sizes.
std::unique_ptr<TBaseRecord> Chain(const std::vector<TBytes>& parts) {
  // At least one part is needed, because the first becomes the record itself.
  auto record = std::make_unique<TBaseRecord>(0x00FC, parts[0]);
  TBaseRecord* link = record.get();
  for (std::size_t i = 1; i < parts.size(); ++i) {
    auto next = std::make_unique<TContinueRecord>(xlr::CONTINUE, parts[i]);
    // The pointer is taken before the move, which empties next. Each part is hung on the link
    // before it, since a link accepts a single continuation.
    TBaseRecord* added = next.get();
    link->AddContinue(std::move(next));
    link = added;
  }
  return record;
}

TEST(RecordReaderTest, ReadsAFieldSplitBetweenARecordAndItsContinuation) {
  // The empty link in the middle has to be stepped over without ending the read.
  const auto record = Chain({{1, 2, 3}, {}, {4, 5}});
  const TBaseRecord* at = record.get();
  int32_t pos = 1;
  uint8_t field[3];
  // Starting at offset 1, the read takes 2 and 3 from the record and 4 from the third link. Both
  // the link and the offset are moved on, so the next read starts at the 5.
  ReadRecordData(at, pos, 3, field);
  EXPECT_EQ(TBytes(field, field + 3), (TBytes{2, 3, 4}));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(at, record->Continue()->Continue());
  // A null destination skips the byte without copying it. That uses up the chain, so one more byte
  // cannot be read.
  ReadRecordData(at, pos, 1, nullptr);
  EXPECT_EQ(MessageOf([&] { ReadRecordData(at, pos, 1, field); }), kErrorReadingRecord);
}

struct TWidthSwitch {
  const char* name;
  std::vector<TBytes> parts;
  uint8_t startFlags;
  std::u16string expected;
  bool wide;
};

class StringWidthSwitchTest : public ::testing::TestWithParam<TWidthSwitch> {};

TEST_P(StringWidthSwitchTest, ReadsEveryCharacterAcrossTheContinuation) {
  const TWidthSwitch& c = GetParam();
  const auto record = Chain(c.parts);
  const TBaseRecord* at = record.get();
  int32_t pos = 0;
  const int32_t count = static_cast<int32_t>(c.expected.size());
  std::string shortData(count, '\0');
  std::u16string wideData(count, u'\0');
  int32_t read = 0;
  uint8_t options = c.startFlags;
  // The width is bit 0 of the options byte, and the reader keeps it apart from the other option
  // bits.
  uint8_t wideFlags = c.startFlags & 1;
  ReadRecordString(at, pos, shortData, count, read, options, wideFlags, wideData);
  EXPECT_EQ(read, count);
  EXPECT_EQ((wideFlags & 1) != 0, c.wide);
  // The final width decides which buffer counts. If any part was 16-bit, the wide buffer holds the
  // whole text, including characters read earlier as 8-bit.
  EXPECT_EQ(c.wide ? wideData : CompressedToWide(shortData), c.expected);
}

// Each continuation starts with an options byte of its own, which is not text and may change the
// width. In SixteenThenEight the second part is 8-bit, yet the result stays wide because the first
// character needed it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringWidthSwitchTest,
    ::testing::Values(
        TWidthSwitch{"EightThenSixteen", {{'a', 0xE9}, {1, 0x16, 0x04, 'c', 0}}, 0, u"a\u00E9\u0416c", true},
        TWidthSwitch{"SixteenThenEight", {{0x16, 0x04}, {0, 0xE9, 'b'}}, 1, u"\u0416\u00E9b", true},
        TWidthSwitch{"EightThenEight", {{'a'}, {0, 'b'}, {0, 'c'}}, 0, u"abc", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordReaderTest, AStringCutShortOrSplitInsideACharacterIsRefused) {
  // The first chain has one of the two characters asked for. In the second, the low byte 0x17 ends
  // the record and its high byte comes after the options byte of the continuation; the halves are
  // not put together.
  for (const std::vector<TBytes>& parts :
       {std::vector<TBytes>{{'a'}}, std::vector<TBytes>{{0x16, 0x04, 0x17}, {1, 0x04}}}) {
    const auto record = Chain(parts);
    const TBaseRecord* at = record.get();
    int32_t pos = 0;
    int32_t read = 0;
    std::string shortData;
    std::u16string wideData;
    // The single-part chain is read as 8-bit text, the other as 16-bit.
    uint8_t options = parts.size() == 1 ? 0 : 1;
    uint8_t wideFlags = options;
    EXPECT_EQ(MessageOf([&] { ReadRecordString(at, pos, shortData, 2, read, options, wideFlags, wideData); }),
              kErrorReadingRecord);
  }
}

// ---- Row and column records -------------------------------------------------

TBytes CellRecordData(uint16_t row, uint16_t col) { return {uint8_t(row), uint8_t(row >> 8), uint8_t(col), 0, 15, 0}; }

TEST(RowColRecordTest, MovesOnlyInItsOwnSheetAndNeverOutOfTheSheet) {
  TCellRecord cell(0x0201, CellRecordData(65535, 3));
  // The two sheet numbers differ, so the insertion concerns another sheet and the row stays. With
  // equal numbers, as in own below, the record moves.
  const TSheetInfo other = test::SheetInfoFor(1, 2);
  cell.ArrangeInsertRowsAndCols(0, 1, 0, 1, other);
  EXPECT_EQ(cell.Row(), 65535);
  const TSheetInfo own = test::SheetInfoFor(1, 1);
  EXPECT_EQ(MessageOf([&] { cell.ArrangeInsertRowsAndCols(0, 1, 0, 0, own); }),
            u"Too many entries for this kind of record (65536 out of a maximum of 65535)");
  // The range check comes before the store, so the refused move leaves the last row in place.
  EXPECT_EQ(cell.Row(), 65535);
  // Rows from 10 on move by -5, as in a deletion, and columns from 4 on by 2. Row 65535 becomes
  // 65530, while column 3 is below the start.
  cell.ArrangeInsertRowsAndCols(10, -5, 4, 2, own);
  EXPECT_EQ(cell.Row(), 65530);
  EXPECT_EQ(cell.Column(), 3) << "before the inserted columns";
  // A copy has no starting point: both distances apply directly, 65530 - 30 and 3 + 7.
  cell.ArrangeCopyRowsAndCols(-30, 7);
  EXPECT_EQ(cell.Row(), 65500);
  EXPECT_EQ(cell.Column(), 10);
  EXPECT_EQ(cell.XF(), 15);
  // Three bytes cannot hold the row and column words, so the constructor itself raises and names
  // the record id in hex.
  EXPECT_EQ(MessageOf([] { TCellRecord shortCell(0x0203, {1, 2, 3}); }), u"Record with ID 0x203 is invalid");
}

TEST(RowColRecordTest, CellsMadeFromDataHoldTheirPlaceAndFormat) {
  // The arguments are id, data size, row, column and format. The saved bytes show them in that
  // order, each as a little-endian word.
  const auto cell = TCellRecord::CreateFromData(0x0201, 6, 4, 9, 21);
  EXPECT_EQ(test::SavedBytes(*cell), (TBytes{0x01, 0x02, 6, 0, 4, 0, 9, 0, 21, 0}));
}

TEST(RowRecordTest, AStandardRowHasDefaultHeightOptionsAndFormat) {
  const auto row = TRowRecord::CreateStandard(7);
  EXPECT_EQ(row->Row(), 7);
  EXPECT_EQ(row->DataSize(), 16);
  EXPECT_EQ(row->Height(), 255);
  EXPECT_EQ(row->Options(), 0x0100);
  EXPECT_EQ(row->XF(), 15);
  EXPECT_FALSE(row->IsFormatted());
  EXPECT_FALSE(row->IsModified());
  EXPECT_TRUE(row->IsAutoHeight());
  // Setting a format also raises option bit 0x80; without it the row would not count as having a
  // format of its own.
  row->SetXF(20);
  EXPECT_EQ(row->XF(), 20);
  EXPECT_EQ(row->Options(), 0x0180);
  EXPECT_TRUE(row->IsModified());
}

TEST(RowRecordTest, OptionBitsAndOutlineLevel) {
  const auto row = TRowRecord::CreateStandard(0);
  row->ManualHeight();
  row->Hide(true);
  // The outline level has three bits, so 13 (binary 1101) is stored as 5. The bits 0x40 for a
  // manual height and 0x20 for hidden are kept beside it.
  row->SetRowOutlineLevel(13);
  EXPECT_EQ(row->Options(), 0x0100 | 0x40 | 0x20 | 5);
  EXPECT_TRUE(row->IsHidden());
  EXPECT_FALSE(row->IsAutoHeight());
  // Each call clears its own bit and leaves the level and 0x0100, giving 0x0105.
  row->AutoHeight();
  row->Hide(false);
  EXPECT_EQ(row->Options(), 0x0105);
}

TEST(RowRecordTest, ALoadedRowHasItsUnusedFieldClearedAndItsFormatWordKept) {
  TBytes data(16, 0);
  data[8] = 0xAA;
  // This is the option bit 0x80 that SetXF also raises.
  data[12] = 0x80;
  data[14] = 0x17;
  // The format word is 0xF017. The format number is its low 12 bits, so the upper four must be
  // masked off.
  data[15] = 0xF0;
  TRowRecord row(xlr::ROW, data);
  EXPECT_EQ(GetWord(row.Data(), 8), 0);
  EXPECT_EQ(row.XF(), 0x017);
}

TEST(RowRecordTest, SavingARangeNarrowsTheColumnsOnlyForTheWrite) {
  const auto row = TRowRecord::CreateStandard(2);
  row->SetMinCol(1);
  row->SetMaxCol(40);
  test::TBytes saved;
  {
    platform::TMemoryStream source(test::CompoundFileBytes({{u"Workbook", {}}}));
    platform::TMemoryStream output;
    TOle2File file(source);
    // The row needs an open compound file to write to, so a minimal one with an empty Workbook
    // stream serves as the source.
    file.PrepareForWrite(output, u"Workbook", {});
    row->SaveRangeToStream(file, 5, 9);
    // The output is read back after Close, when the file has been written out completely.
    file.Close();
    platform::TMemoryStream reread(output.Bytes());
    TOle2File reader(reread);
    reader.SelectStream(u"Workbook");
    // 4 header bytes and 16 data bytes.
    saved.resize(20);
    reader.ReadMem(saved.data(), 20);
  }
  EXPECT_EQ(GetWord(saved, 4 + 2), 5);
  // The record stores the column after the last one, so a range ending at 9 is written as 10.
  EXPECT_EQ(GetWord(saved, 4 + 4), 10);
  // The narrowed columns must not stay in the record, or a later full save would lose cells
  // outside the range.
  EXPECT_EQ(row->MinCol(), 1);
  EXPECT_EQ(row->MaxCol(), 40);
}

}  // namespace
}  // namespace qm::gridxls
