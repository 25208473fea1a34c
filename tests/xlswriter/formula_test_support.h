// Helpers of the formula tests: a link table of a four-sheet workbook with
// one defined name, the library's list separator and code page set for the
// test and put back after it, and builders of token bytes.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tests/xlswriter/byte_strings.h"
#include "xlswriter/xls_link_table.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter::testing {

using namespace std::string_literals;

// Sheets 0..3 are Sheet1, Sheet2, Sheet3 and "My Sheet", with the items
// (0,0,0) .. (0,3,3) in that order; local name 0 is "Total".
class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedSeparator = XLSListSeparator();
    FSavedCodePage = XLSCodePage();
    SetXLSListSeparator(',');
    SetXLSCodePage(1252);
    TXLSLinkDocument& Local = LinkTable.LocalDocument();
    for (const char16_t* Name : {u"Sheet1", u"Sheet2", u"Sheet3", u"My Sheet"}) Local.AddSheetName(Name);
    LinkTable.AddLocalSheetIndexes();
    TRangeRects Area;
    Area.AddRect(0, 9, 0, 0);
    Local.AddName(u"Total", &Area, TXLSBuiltInName::binNoName, 0);
  }
  void TearDown() override {
    SetXLSListSeparator(FSavedSeparator);
    SetXLSCodePage(FSavedCodePage);
  }

  TXLSLinkTable LinkTable;

 private:
  char FSavedSeparator = 0;
  int32_t FSavedCodePage = 0;
};

// Bytes as "1F 00 .." for readable failures.
inline std::string Hex(std::string_view Bytes) {
  std::string Text;
  for (unsigned char C : Bytes) {
    char Buffer[4];
    std::snprintf(Buffer, sizeof Buffer, Text.empty() ? "%02X" : " %02X", C);
    Text += Buffer;
  }
  return Text;
}

// A number token: 0x1F and the IEEE double, low byte first.
inline std::string Num(double V) {
  const auto Bits = std::bit_cast<uint64_t>(V);
  std::string Bytes = U8(0x1F);
  for (int I = 0; I < 8; ++I) Bytes += U8(static_cast<uint8_t>(Bits >> (8 * I)));
  return Bytes;
}

// A cell token: id, u16 row, u8 column, u8 flags (0xC0: both relative).
inline std::string Cell(uint8_t Ptg, uint16_t Row, uint8_t Column, uint8_t Flags = 0xC0) {
  return U8(Ptg) + U16(Row) + U8(Column) + U8(Flags);
}

// A variable-argument call: 0x42, the argument count, the function number.
inline std::string Call(uint8_t Arguments, uint16_t Code) { return U8(0x42) + U8(Arguments) + U16(Code); }

}  // namespace qm::xlswriter::testing
