// Values a cell keeps and values it refuses, text lengths, and the number
// format a date brings.
#include <gtest/gtest.h>

#include <string>

#include "tests/xlswriter/cells_test_workbook.h"
#include "xlswriter/xls_error.h"

namespace qm::xlswriter {
namespace {

// Checks what SetValue accepts and what it does to the cell around the value. Tables of cases
// cover the kinds of value, the text lengths at the limit and the text that ValueAsString makes
// through a number format. A refused value raises EXLSError and leaves the cell as it was, so
// those cases also look at the cell afterwards. Separate tests cover the number format that a date
// brings, and TCellValue on its own: its reading as a double and its equality.
struct ValueKindCase {
  const char* name;
  TCellValue value;
  TVarType kind;
  bool accepted;
};

class CellValueKinds : public ::testing::TestWithParam<ValueKindCase> {
protected:
  testing::TCellsTestWorkbook book;
};

TEST_P(CellValueKinds, AcceptedKindsAreKeptRefusedKindsRaiseAndChangeNothing) {
  const ValueKindCase& c = GetParam();
  // Guards the table itself: if a constructor picked another kind than the case names, the case
  // would test the wrong thing.
  ASSERT_EQ(c.value.VarType(), c.kind);
  auto cell = book.Cells().GetItem(4, 2);
  // A known value goes in first, so that a refused one can be seen to leave the 7 in place and an
  // accepted one to replace it.
  cell->SetValue(TCellValue(int32_t{7}));
  if (c.accepted) {
    cell->SetValue(c.value);
    EXPECT_EQ(cell->Value(), c.value);
    return;
  }
  try {
    cell->SetValue(c.value);
    FAIL() << "no exception";
  } catch (const EXLSError& e) {
    EXPECT_EQ(e.ErrorCode(), TXLSErrorCode::EXLS_BADCELLVALUE);
    EXPECT_STREQ(e.what(), "Invalid cell value or type.");
  }
  EXPECT_EQ(cell->Value(), TCellValue(int32_t{7}));
}

// Refusal goes by kind, not by size: a signed 64-bit value of 2 to the power of 40 is kept, while
// an unsigned 64-bit 1 is refused. Null is accepted here and replaces the 7, although on a fresh
// cell it would not store anything.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellValueKinds,
    ::testing::Values(
        ValueKindCase{"Empty", TCellValue(), TVarType::varEmpty, true},
        ValueKindCase{"Null", TCellValue::Null(), TVarType::varNull, true},
        ValueKindCase{"Int8", TCellValue(int8_t{-5}), TVarType::varShortInt, true},
        ValueKindCase{"UInt8", TCellValue(uint8_t{200}), TVarType::varByte, true},
        ValueKindCase{"Int16", TCellValue(int16_t{-300}), TVarType::varSmallint, true},
        ValueKindCase{"UInt16", TCellValue(uint16_t{60000}), TVarType::varWord, true},
        ValueKindCase{"Int32", TCellValue(int32_t{-70000}), TVarType::varInteger, true},
        ValueKindCase{"UInt32", TCellValue(uint32_t{4000000000u}), TVarType::varLongWord, true},
        ValueKindCase{"Int64", TCellValue(int64_t{1} << 40), TVarType::varInt64, true},
        ValueKindCase{"Single", TCellValue(1.5f), TVarType::varSingle, true},
        ValueKindCase{"Double", TCellValue(2.25), TVarType::varDouble, true},
        ValueKindCase{"Currency", TCellValue(TCurrency{12345}), TVarType::varCurrency, true},
        ValueKindCase{"Date", TCellValue::Date(45000.5), TVarType::varDate, true},
        ValueKindCase{"Boolean", TCellValue(true), TVarType::varBoolean, true},
        ValueKindCase{"OleStr", TCellValue::OleStr(u"ole"), TVarType::varOleStr, true},
        ValueKindCase{"AnsiString", TCellValue("8-bit"), TVarType::varString, true},
        ValueKindCase{"UString", TCellValue(u"wide"), TVarType::varUString, true},
        ValueKindCase{"UInt64", TCellValue(uint64_t{1}), TVarType::varUInt64, false},
        ValueKindCase{"Error", TCellValue::OfType(TVarType::varError), TVarType::varError, false},
        ValueKindCase{"Dispatch", TCellValue::OfType(TVarType::varDispatch), TVarType::varDispatch, false},
        ValueKindCase{"Unknown", TCellValue::OfType(TVarType::varUnknown), TVarType::varUnknown, false},
        ValueKindCase{"Decimal", TCellValue::OfType(TVarType::varDecimal), TVarType::varDecimal, false},
        ValueKindCase{"Array", TCellValue::OfType(TVarType::varArray), TVarType::varArray, false},
        ValueKindCase{"ByRef", TCellValue::OfType(TVarType::varByRef), TVarType::varByRef, false}),
    [](const ::testing::TestParamInfo<ValueKindCase>& info) { return std::string(info.param.name); });

TEST(CellValue, NumbersReadAsDoubles) {
  // A currency is a whole number of ten-thousandths, so 12345 reads as 1.2345.
  EXPECT_DOUBLE_EQ(TCellValue(TCurrency{12345}).AsDouble(), 1.2345);
  // 4000000000 is above the signed 32-bit maximum of 2147483647, so a conversion through int32_t
  // would give a wrong number.
  EXPECT_DOUBLE_EQ(TCellValue(uint32_t{4000000000u}).AsDouble(), 4e9);
  EXPECT_DOUBLE_EQ(TCellValue(true).AsDouble(), 1.0);
  EXPECT_DOUBLE_EQ(TCellValue::Date(2.5).AsDouble(), 2.5);
  // Text is not parsed: even "12" reads as 0.
  EXPECT_DOUBLE_EQ(TCellValue(u"12").AsDouble(), 0.0);
}

// Equality compares the kind as well as the content, so a date of 3.0 differs from the number 3.0.
// The last pair is equal because a literal and a std::u16string give the same kind.
TEST(CellValue, SameNumberOfAnotherKindIsAnotherValue) {
  EXPECT_NE(TCellValue(int32_t{1}), TCellValue(int16_t{1}));
  EXPECT_NE(TCellValue::Date(3.0), TCellValue(3.0));
  EXPECT_NE(TCellValue::OleStr(u"a"), TCellValue(u"a"));
  EXPECT_EQ(TCellValue(u"a"), TCellValue(std::u16string(u"a")));
}

struct TextLengthCase {
  const char* name;
  TCellValue value;
  bool accepted;
};

class CellTextLength : public ::testing::TestWithParam<TextLengthCase> {};

TEST_P(CellTextLength, TextsUpTo65535CharactersAreKept) {
  testing::TCellsTestWorkbook book;
  auto cell = book.Cells().GetItem(0, 0);
  if (GetParam().accepted) {
    cell->SetValue(GetParam().value);
    // This holds for the accepted cases because each has exactly the greatest length allowed; a
    // shorter text in the table would fail here.
    EXPECT_EQ(cell->Value().TextLength(), kMaxCellTextLength);
    EXPECT_EQ(book.Cells().Count(), 1);
  } else {
    EXPECT_THROW(cell->SetValue(GetParam().value), EXLSError);
    // The refused text was meant for a fresh cell, which must stay empty and outside the store.
    EXPECT_TRUE(cell->Value().IsEmpty());
    EXPECT_EQ(book.Cells().Count(), 0);
  }
}

// The limit counts characters, not bytes: 65535 wide characters pass although they take twice the
// room of 65535 8-bit ones. One character more is refused for each string kind.
INSTANTIATE_TEST_SUITE_P(
    Lengths, CellTextLength,
    ::testing::Values(TextLengthCase{"Wide65535", TCellValue(std::u16string(65535, u'x')), true},
                      TextLengthCase{"Wide65536", TCellValue(std::u16string(65536, u'x')), false},
                      TextLengthCase{"Ole65536", TCellValue::OleStr(std::u16string(65536, u'x')), false},
                      TextLengthCase{"Ansi65535", TCellValue(std::string(65535, 'x')), true},
                      TextLengthCase{"Ansi65536", TCellValue(std::string(65536, 'x')), false}),
    [](const ::testing::TestParamInfo<TextLengthCase>& info) { return std::string(info.param.name); });

class CellDateFormat : public ::testing::Test {
protected:
  testing::TCellsTestWorkbook book;
};

TEST_F(CellDateFormat, DateOnCellWithoutNumberFormatTakesTheDefaultDateFormat) {
  auto cell = book.Cells().GetItem(1, 1);
  cell->SetValue(TCellValue::Date(45000));
  EXPECT_EQ(cell->FormatStringIndex(), kDefaultDateFormatPosition);
  // The cell holds a position in the workbook's format list, while ifmt is the number kept in the
  // entry at that position. The two must not be mixed up.
  EXPECT_EQ(book.FormatStrings.GetFormat(cell->FormatStringIndex()).ifmt, 14);
}

TEST_F(CellDateFormat, DateKeepsANumberFormatTheCellHas) {
  auto cell = book.Cells().GetItem(1, 1);
  // Set before the date arrives. A date brings its own format only to a cell whose number format
  // is still at position 0.
  cell->SetFormatStringIndex(2);
  cell->SetValue(TCellValue::Date(45000));
  EXPECT_EQ(cell->FormatStringIndex(), 2);
}

TEST_F(CellDateFormat, SecondDateLeavesTheFormatAsTheUserSetIt) {
  auto cell = book.Cells().GetItem(1, 1);
  cell->SetValue(TCellValue::Date(45000));
  cell->SetFormatStringIndex(0);
  // The number format is at position 0, as in the first test, but the cell already holds a date.
  // Replacing one date with another must not bring the date format back over the user's choice.
  cell->SetValue(TCellValue::Date(45001));
  EXPECT_EQ(cell->FormatStringIndex(), 0);
}

struct ShownCase {
  const char* name;
  TCellValue value;
  int32_t formatPosition;
  std::u16string shown;
};

class CellValueAsString : public ::testing::TestWithParam<ShownCase> {};

TEST_P(CellValueAsString, ValueIsShownThroughItsNumberFormat) {
  testing::TCellsTestWorkbook book;
  auto cell = book.Cells().GetItem(0, 0);
  cell->SetValue(GetParam().value);
  // Applied after the value, so the case's own position is the one in force when the text is made.
  cell->SetFormatStringIndex(GetParam().formatPosition);
  EXPECT_EQ(cell->ValueAsString(), GetParam().shown);
}

// The format works on the number, whatever its kind: 0.25 at position 8 becomes 25%, and the
// integer 3 at position 2 becomes 3.00. At position 0 text passes unchanged, an empty value gives
// empty text and a boolean gives its word.
INSTANTIATE_TEST_SUITE_P(Shown, CellValueAsString,
                         ::testing::Values(ShownCase{"Text", TCellValue(u"word"), 0, u"word"},
                                           ShownCase{"Empty", TCellValue(), 0, u""},
                                           ShownCase{"Percent", TCellValue(0.25), 8, u"25%"},
                                           ShownCase{"TwoDecimals", TCellValue(int32_t{3}), 2, u"3.00"},
                                           ShownCase{"Boolean", TCellValue(true), 0, u"TRUE"}),
                         [](const ::testing::TestParamInfo<ShownCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qm::xlswriter
