// NAME records: their text and sheet, the range a name refers to, sheets
// inserted before them, names made from formula text and malformed data.
#include <gtest/gtest.h>

#include "formula_fake_context.h"
#include "formula_test_bytes.h"
#include "gridxls/biff_fields.h"
#include "gridxls/name_record.h"
#include "gridxls/xls_messages.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::Hex;
using test::MessageOf;

// The name "Data" of sheet itab referring to the given tokens.
std::vector<uint8_t> NameData(std::string_view tokens, uint16_t itab = 1) {
  const std::vector<uint8_t> tokenBytes = Hex(tokens);
  // The fixed part is 15 bytes: the name's length (4) at offset 3, the token length at 4, the
  // sheet at 8 and the text's option byte last. The four letters of "Data" follow, so the tokens
  // start at offset 19.
  std::vector<uint8_t> data = Hex("0000 00 04 0000 0000 0000 00000000 00");
  SetWord(data, 4, static_cast<int32_t>(tokenBytes.size()));
  SetWord(data, 8, itab);
  for (const char c : std::string_view("Data")) data.push_back(static_cast<uint8_t>(c));
  data.insert(data.end(), tokenBytes.begin(), tokenBytes.end());
  return data;
}

// The token is 7 bytes: its id, then a sheet reference, a row and a column of two bytes each.
constexpr std::string_view kSheet1A1 = "3A 0000 0000 0000";  // Sheet1!$A$1

TEST(NameRecordTest, ReadsItsTextSheetAndRange) {
  // The token names sheet reference 2, rows 1..4 and columns 2..3. The record counts sheets from
  // 1, so its 1 reads as RangeSheet 0. RefersToSheet passes the reference to the function it is
  // given: 2 + 10 = 12.
  TNameRecord name(xlr::NAME, NameData("3B 0200 0100 0400 0200 0300"));
  EXPECT_EQ(name.Name(), u"Data");
  EXPECT_EQ(name.RangeSheet(), 0);
  EXPECT_EQ(name.GetR1(), 1);
  EXPECT_EQ(name.GetR2(), 4);
  EXPECT_EQ(name.GetC1(), 2);
  EXPECT_EQ(name.GetC2(), 3);
  EXPECT_EQ(name.RefersToSheet([](uint16_t ref) { return ref + 10; }), 12);

  // Sheet 0 in the record means the whole workbook and reads as -1. A constant has no range, so
  // the row reads as -1 too, and setting it must leave the bytes alone.
  TNameRecord constant(xlr::NAME, NameData("1E 0100", 0));
  EXPECT_EQ(constant.RangeSheet(), -1);
  EXPECT_EQ(constant.GetR1(), -1);
  constant.SetR1(3);
  EXPECT_EQ(std::vector<uint8_t>(constant.Data().begin(), constant.Data().end()), NameData("1E 0100", 0));
}

TEST(NameRecordTest, ACellNameGrowsIntoARangeWhenSet) {
  TNameRecord name(xlr::NAME, NameData(std::string(kSheet1A1) + " 1E 0100"));
  EXPECT_EQ(name.GetR1(), 0);
  EXPECT_EQ(name.GetR2(), 0);
  EXPECT_EQ(name.GetC1(), 0);
  EXPECT_EQ(name.GetC2(), 0);
  // A cell token has room for one row only, so it becomes a range token of 11 bytes. The token
  // length grows by 4 and the token behind it moves along unharmed.
  name.SetR2(4);
  EXPECT_EQ(std::vector<uint8_t>(name.Data().begin(), name.Data().end()),
            NameData("3B 0000 0000 0400 0000 0000 1E 0100"));
  // Only the low byte of 0x4105 is the column, 5; the bits above it must not reach the record,
  // where 0x4000 would mark the column as relative. The last column lies 9 bytes into the token.
  name.SetC2(0x4105);
  EXPECT_EQ(name.GetC2(), 5);
  EXPECT_EQ(GetWord(name.Data(), 19 + 9), 5) << "a set column is absolute";
}

TEST(NameRecordTest, FollowsInsertedAndDeletedSheets) {
  // The record's 3 is sheet index 2. An insertion at 3 leaves it there; two sheets inserted at 1
  // move it to 4.
  TNameRecord name(xlr::NAME, NameData(kSheet1A1, 3));
  name.ArrangeInsertSheets(3, 1);
  EXPECT_EQ(name.RangeSheet(), 2) << "sheets after the name's own do not move it";
  name.ArrangeInsertSheets(1, 2);
  EXPECT_EQ(name.RangeSheet(), 4);
  // The record's own number counts from 1, so 5 + 65000 = 65005 is what exceeds the limit. The
  // refused call must leave the sheet unchanged.
  EXPECT_EQ(MessageOf([&] { name.ArrangeInsertSheets(0, 65000); }),
            u"Too many entries for this kind of record (65005 out of a maximum of 65001)");
  EXPECT_EQ(name.RangeSheet(), 4);
}

TEST(NameRecordTest, NamesAFormulaItCannotMove) {
  TNameRecord name(xlr::NAME, NameData("26 00000000 0000"));
  EXPECT_EQ(MessageOf([&] { name.ArrangeInsertRowsAndCols(0, 1, 0, 0, test::SheetInfoFor(0, 0)); }),
            u"Error in Worksheet name: \"Data\". Token Id: 0x26");
}

TEST(NameRecordTest, IsMadeFromFormulaText) {
  test::TFakeFormulaContext context;
  struct TCase {
    int32_t sheetIndex;
    uint16_t expectedItab;
  };
  // A sheet index is stored one higher, 2 as 3, which leaves 0 for the workbook scope given as -1.
  for (const TCase c : {TCase{2, 3}, TCase{-1, 0}}) {
    auto name = TNameRecord::CreateFromData(u"Total", u"=B3:C4", c.sheetIndex, 0x10020, u"Sheet1", context);
    EXPECT_EQ(name->Name(), u"Total");
    // Only the low 16 bits of the flags 0x10020 fit the record's word, which leaves 0x20.
    EXPECT_EQ(GetWord(name->Data(), 0), 0x20);
    EXPECT_EQ(GetWord(name->Data(), 6), c.expectedItab);
    EXPECT_EQ(GetWord(name->Data(), 8), c.expectedItab);
    // B3:C4 counts from zero in the record: rows 2..3 and columns 1..2.
    EXPECT_EQ(name->GetR1(), 2);
    EXPECT_EQ(name->GetR2(), 3);
    EXPECT_EQ(name->GetC1(), 1);
    EXPECT_EQ(name->GetC2(), 2);
  }
  EXPECT_EQ(TNameRecord::CreateFromData(u"Empty", u"  ", 0, 0, u"Sheet1", context)->DataSize(), 0);
  // The length of a name is held in one byte, so 255 characters are the most it can have.
  EXPECT_EQ(MessageOf([&] { TNameRecord::CreateFromData(std::u16string(256, u'n'), u"=A1", 0, 0, u"Sheet1", context); }),
            u"Invalid String record");
}

TEST(NameRecordTest, RefusesNamesAndTokensThatDoNotFit) {
  std::vector<uint8_t> longName = NameData(kSheet1A1);
  // The record has 26 bytes, too few for a name of 40 characters. The next one claims 9 bytes of
  // tokens where 7 are present, and the last ends inside the fixed part.
  SetByte(longName, 3, 40);
  std::vector<uint8_t> longTokens = NameData(kSheet1A1);
  SetWord(longTokens, 4, 9);
  for (const auto& data : {longName, longTokens, Hex("0000 00 04")})
    EXPECT_EQ(MessageOf([&] { TNameRecord(xlr::NAME, data); }), u"Record with ID 0x18 is invalid");

  // A 3-D token cut short by the token length names no range.
  std::vector<uint8_t> cut = NameData("3B 0000 0000 0400 0000 0000");
  // The record holds more bytes than the 7 it now claims, so it is accepted, but a range token
  // needs 11 and must not be read beyond the claimed length.
  SetWord(cut, 4, 7);
  EXPECT_EQ(TNameRecord(xlr::NAME, cut).GetR2(), -1);
}

}  // namespace
}  // namespace qm::gridxls
