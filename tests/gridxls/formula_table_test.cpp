// The built-in function table, the locale-free number texts of formulas,
// the printer's and parser's stacks, and the sheet prefixes of 3-D
// references.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "gridxls/formula_functions.h"
#include "gridxls/formula_numbers.h"
#include "gridxls/formula_sheet_prefix.h"
#include "gridxls/formula_stacks.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

// Compares the formula helpers with literal expectations. The function table is first checked as a
// whole, row by row, and then through name lookups for selected rows. The number tests join the
// writer and the reader, so a text made by one must give the same double in the other. The stack
// tests cover growth, popping order and the errors of empty stacks, and the prefix tests send a
// stored book name through the decoder before the prefix is built from it.
TEST(FormulaFunctionTableTest, NumbersEveryRowByItsPositionWithPlaceholdersInTheGaps) {
  // Both ends of a range belong to it, so {110, 110} is one placeholder and {53, 55} is three.
  const std::vector<std::pair<int, int>> gaps = {
      {53, 55},   {79, 81},   {84, 85},   {87, 96},   {103, 104}, {106, 108}, {110, 110}, {122, 123},
      {132, 139}, {145, 147}, {149, 161}, {166, 166}, {170, 182}, {185, 188}, {191, 192}, {200, 203},
      {217, 218}, {223, 226}, {236, 243}, {245, 246}, {248, 251}, {253, 260}, {262, 268}, {333, 335},
      {338, 341}, {348, 349}, {355, 357}};
  std::set<int> placeholders;
  for (auto [first, last] : gaps)
    for (int n = first; n <= last; ++n) placeholders.insert(n);
  // Guards the list above: an overlap or a mistyped bound would change the count. 121 placeholders
  // leave 247 real functions among the 368 rows.
  ASSERT_EQ(placeholders.size(), 121u);

  const auto table = FormulaFunctionTable();
  // Stops the test here on a wrong size, because the loop below indexes the table up to 367.
  ASSERT_EQ(table.size(), 368u);
  for (int n = 0; n < 368; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(table[n].Index, n);
    if (placeholders.count(n) != 0) {
      EXPECT_TRUE(table[n].Name.starts_with(u"NotAFunction"));
      // A limit of 0 does not mark a placeholder by itself, since NOW takes no arguments either.
      // The empty ParamType tells them apart: NOW has "-" there.
      EXPECT_EQ(table[n].MaxArgCount, 0);
      EXPECT_TRUE(table[n].ParamType.empty());
    } else {
      EXPECT_FALSE(table[n].Name.starts_with(u"NotAFunction"));
      EXPECT_FALSE(table[n].ParamType.empty());
    }
  }
  EXPECT_EQ(table[53].Name, u"NotAFunction53");
}

// One expected row of the table. The params text can be shorter than maxArgs: COUNT accepts 30
// arguments with the single letter "R", while OFFSET spells out its five as "RVVVV".
struct TFunctionCase {
  std::u16string_view name;
  int32_t number, minArgs, maxArgs;
  TFmReturnType returnType;
  std::u16string_view params;
  bool isVolatile;
};

class FormulaFunctionLookupTest : public ::testing::TestWithParam<TFunctionCase> {};

TEST_P(FormulaFunctionLookupTest, FindsTheRowByItsUpperCaseName) {
  const TFunctionCase& c = GetParam();
  const TCellFunctionData* row = FindFormulaFunction(c.name);
  // A failed lookup must end the test here, as the next lines read through the pointer.
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Index, c.number);
  EXPECT_EQ(row->MinArgCount, c.minArgs);
  EXPECT_EQ(row->MaxArgCount, c.maxArgs);
  EXPECT_EQ(row->ReturnType, c.returnType);
  EXPECT_EQ(row->ParamType, c.params);
  EXPECT_EQ(row->Volatile, c.isVolatile);
}

using enum TFmReturnType;
// The rows include both ends of the table (0 and 367) and neighbours of gaps, such as 83 between
// 79..81 and 84..85, or 261 between 253..260 and 262..268. An index that slipped by a gap would
// show there.
INSTANTIATE_TEST_SUITE_P(Rows, FormulaFunctionLookupTest,
                         ::testing::Values(TFunctionCase{u"COUNT", 0, 0, 30, fmValue, u"R", false},
                                           TFunctionCase{u"IF", 1, 2, 3, fmRef, u"VRR", false},
                                           TFunctionCase{u"SUM", 4, 0, 30, fmValue, u"R", false},
                                           TFunctionCase{u"ROUND", 27, 2, 2, fmValue, u"VV", false},
                                           TFunctionCase{u"NOW", 74, 0, 0, fmValue, u"-", true},
                                           TFunctionCase{u"OFFSET", 78, 3, 5, fmRef, u"RVVVV", true},
                                           TFunctionCase{u"TRANSPOSE", 83, 1, 1, fmArray, u"A", false},
                                           TFunctionCase{u"ERROR.TYPE", 261, 1, 1, fmValue, u"V", false},
                                           TFunctionCase{u"ROUNDUP", 212, 2, 2, fmValue, u"VV", false},
                                           TFunctionCase{u"ROUNDDOWN", 213, 2, 2, fmValue, u"VV", false},
                                           TFunctionCase{u"FLOOR", 285, 2, 2, fmValue, u"VV", false},
                                           TFunctionCase{u"CEILING", 288, 2, 2, fmValue, u"VV", false},
                                           TFunctionCase{u"CONCATENATE", 336, 0, 30, fmValue, u"V", false},
                                           TFunctionCase{u"VARA", 367, 1, 30, fmValue, u"R", false}));

// The lookup does not fold case, so a caller has to upper-case the name first. NOTAFUNCTION53 is
// what the name of row 53 becomes that way, and it must not reach the placeholder.
TEST(FormulaFunctionLookupTest, FindsNoLowerCaseNameAndNoPlaceholder) {
  EXPECT_EQ(FindFormulaFunction(u"sum"), nullptr);
  EXPECT_EQ(FindFormulaFunction(u"NOTAFUNCTION53"), nullptr);
  EXPECT_EQ(FindFormulaFunction(u""), nullptr);
}

// Fifteen digits are still written out in full, while 1e20 switches to an exponent with a capital
// E and an explicit plus sign.
TEST(FormulaNumberTextTest, WritesTheGeneralFormWithAPoint) {
  EXPECT_EQ(FormulaFloatToText(0.5), u"0.5");
  EXPECT_EQ(FormulaFloatToText(3), u"3");
  EXPECT_EQ(FormulaFloatToText(-2.25), u"-2.25");
  EXPECT_EQ(FormulaFloatToText(1e20), u"1E+20");
  EXPECT_EQ(FormulaFloatToText(123456789012345.0), u"123456789012345");
}

TEST(FormulaNumberTextTest, ReadsBackEveryTextItWritesToTheSameValue) {
  // The comparison is exact on purpose. 0.1 + 0.2 needs 17 significant digits to come back, and
  // 5e-324 is the smallest positive double. The values are all positive because the reader refuses
  // a leading minus, which the writer does produce.
  for (double value : {0.1, 1.0 / 3.0, 0.1 + 0.2, 1e300, 5e-324, 123456789012345678.0, 65535.5, 1e-7,
                       std::numeric_limits<double>::max()}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(FormulaTextToFloat(FormulaFloatToText(value)), value);
  }
}

TEST(FormulaNumberTextTest, ReadsDecimalsAndExponents) {
  EXPECT_EQ(FormulaTextToFloat(u"1E3"), 1000);
  EXPECT_EQ(FormulaTextToFloat(u"2.5e-1"), 0.25);
  EXPECT_EQ(FormulaTextToFloat(u".5"), 0.5);
}

TEST(FormulaNumberTextTest, RefusesTextThatIsNoNumber) {
  // Signs are refused, so they must be taken off before the call. "nan" and "inf", which the C
  // library's own conversion accepts, are errors here, as are an exponent without digits and a
  // decimal comma.
  for (std::u16string_view text : {u"", u"abc", u"1.2.3", u"nan", u"inf", u"+1", u"-1", u"1E", u"1,5"}) {
    // Narrowing character by character works because these texts are plain ASCII.
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(test::MessageOf([&] { FormulaTextToFloat(text); }),
              u"'" + std::u16string(text) + u"' is not a valid floating point value");
  }
}

TEST(FormulaStackTest, GrowsByTenAndPopsInReverseOrder) {
  TGxStringStack stack;
  // Pushes "a" to "k". The first ten entries fit the first block of ten, and the eleventh forces
  // the second, hence a capacity of 20.
  for (int i = 0; i < 11; ++i) stack.Push(std::u16string(1, static_cast<char16_t>(u'a' + i)));
  EXPECT_EQ(stack.Count(), 11);
  EXPECT_EQ(stack.Capacity(), 20);
  EXPECT_TRUE(stack.AtLeast(11));
  EXPECT_FALSE(stack.AtLeast(12));
  std::u16string text;
  for (char16_t expected : {u'k', u'j', u'i'}) {
    stack.Pop(text);
    EXPECT_EQ(text, std::u16string(1, expected));
  }
  // Three pops left eight entries with "h" on top. Peek copies it without removing it, and the
  // capacity does not shrink with the count.
  stack.Peek(text);
  EXPECT_EQ(text, u"h");
  EXPECT_EQ(stack.Count(), 8);
  EXPECT_EQ(stack.Capacity(), 20);
}

// A failed Pop must throw before it lowers the count, otherwise the next Push would start from a
// negative position.
TEST(FormulaStackTest, EmptyStacksRaiseTheirOwnMessageAndStayEmpty) {
  TGxStringStack strings;
  std::u16string text;
  EXPECT_EQ(test::MessageOf([&] { strings.Pop(text); }), u"String Stack is empty");
  EXPECT_EQ(test::MessageOf([&] { strings.Peek(text); }), u"String Stack is empty");
  EXPECT_EQ(strings.Count(), 0);
  TWhiteSpaceStack blanks;
  TWhiteSpace entry;
  EXPECT_EQ(test::MessageOf([&] { blanks.Pop(entry); }), u"WhiteSpace Stack is empty");
  EXPECT_EQ(blanks.Count(), 0);
}

// The three texts belong to the next operand only. If Push left them set, the operand after it
// would receive the same blanks again.
TEST(FormulaStackTest, APushUsesUpThePendingWhiteSpace) {
  TFormulaStack stack;
  stack.FmSpaces = u" ";
  stack.FmPreSpaces = u"  ";
  stack.FmPostSpaces = u"\r";
  stack.Push(u"A1");
  EXPECT_TRUE(stack.FmSpaces.empty());
  EXPECT_TRUE(stack.FmPreSpaces.empty());
  EXPECT_TRUE(stack.FmPostSpaces.empty());
}

struct TPrefixCase {
  const char* name;
  std::u16string_view storedBook, firstSheet, lastSheet, expected;
};

class SheetPrefixTest : public ::testing::TestWithParam<TPrefixCase> {};

TEST_P(SheetPrefixTest, QuotesBookAndSheetsBeforeTheExclamationMark) {
  const TPrefixCase& c = GetParam();
  // The stored name is decoded first, so the prefix builder sees a readable path and can put the
  // brackets around its last part.
  EXPECT_EQ(SheetReferencePrefix(DecodeBookPath(c.storedBook), c.firstSheet, c.lastSheet), c.expected);
}

// In stored names a leading \x01 marks an encoded path, a second \x01 precedes a drive letter or
// @server, \x03 separates folders, \x04 goes up one folder and \x02 means the workbook itself.
// Literals are split before "Cdir" and "B.xls" because a hexadecimal escape swallows following hex
// digits: "\x03B" would be one character. The brackets appear only when a sheet follows the book,
// and a quote inside a name is doubled.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, SheetPrefixTest,
    ::testing::Values(TPrefixCase{"LocalSheet", u"", u"Sheet1", u"", u"'Sheet1'!"},
                      TPrefixCase{"LocalRange", u"", u"Sheet1", u"Sheet3", u"'Sheet1:Sheet3'!"},
                      TPrefixCase{"NoSheet", u"", u"", u"", u""},
                      TPrefixCase{"EncodedPath", u"\x01\x01" u"Cdir\x03" u"B.xls", u"S1", u"", u"'C:\\dir\\[B.xls]S1'!"},
                      TPrefixCase{"ServerPath", u"\x01\x01@srv\x03share\x03" u"B.xls", u"S1", u"",
                                  u"'\\\\srv\\share\\[B.xls]S1'!"},
                      TPrefixCase{"ParentFolder", u"\x01\x04" u"B.xls", u"S1", u"", u"'..\\[B.xls]S1'!"},
                      TPrefixCase{"PlainName", u"Book.xls", u"S1", u"", u"'[Book.xls]S1'!"},
                      TPrefixCase{"BookWithoutSheet", u"\x01\x01" u"Cdir\x03" u"B.xls", u"", u"", u"'C:\\dir\\B.xls'!"},
                      TPrefixCase{"SelfReference", u"\x02", u"S1", u"", u"'S1'!"},
                      TPrefixCase{"QuoteInName", u"", u"O'Brien", u"", u"'O''Brien'!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::gridxls
