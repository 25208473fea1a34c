// The formula printer on token arrays written by hand: the tokens the
// parser never writes (array constants, attributes, tables, error tokens),
// and malformed arrays, which must fail with a message and never read past
// their data.
#include <gtest/gtest.h>

#include "formula_fake_context.h"
#include "formula_test_bytes.h"
#include "gridxls/formula_printer.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::Hex;
using test::TokenBlock;

// The fake context stands in for the workbook and answers what tokens ask of it: names, sheet
// ranges, array formulas and data tables. The last two start out unfilled here, and the tests that
// need them add their own records.
class FormulaPrinterTest : public ::testing::Test {
 protected:
  FormulaPrinterTest() {
    // Name tokens count from 1, so 23 0100 0000 finds MYFUNC, 23 0200 0000 finds Rate, and number
    // 9 fails below as index 8.
    fContext.Names = {u"MYFUNC", u"Rate"};
    // Sheet references count from 0, unlike names. Entry 0 prints as 'Sheet2'!, entry 1 spans both
    // sheets and prints as 'Sheet1:Sheet2'!, and entry 2, with 0xFFFE on both sides, prints the
    // reference without a prefix. Reordering the entries breaks the expected texts of the 3-D
    // cases.
    fContext.ExternSheets = {{1, 1}, {0, 1}, {0xFFFE, 0xFFFE}};
  }
  // A token block opens with a two-byte length, so the first token is at offset 2.
  std::u16string Print(const std::vector<uint8_t>& block) { return FormulaTokensToText(block, 2, &fContext); }
  // Drops the printed text and returns the message of the error that Print raises, so a failure
  // case can compare the whole wording.
  std::u16string Failure(const std::vector<uint8_t>& block) {
    return test::MessageOf([&] { Print(block); });
  }
  test::TFakeFormulaContext fContext;
};

// One row of the print table. The tokens are hex text, and extra holds the bytes that follow them,
// such as the elements of an array constant, which the token length does not count. The name
// becomes part of the test's name.
struct TPrintCase {
  const char* name;
  const char* tokens;
  const char* extra;
  std::u16string_view expected;
};

class FormulaPrintTableTest : public FormulaPrinterTest, public ::testing::WithParamInterface<TPrintCase> {};

// Tokens are in postfix order: an operand pushes its text and an operator or function pops what it
// needs. For RefPlusInt, A1 and 1 are pushed, then 03 joins them to A1+1, and the equals sign
// leads the finished text.
TEST_P(FormulaPrintTableTest, PrintsTheTokensAsFormulaText) {
  const TPrintCase& c = GetParam();
  EXPECT_EQ(Print(TokenBlock(c.tokens, c.extra)), c.expected);
}

// In a column word, 0x8000 makes the row relative and 0x4000 the column: 0x4001 with row 1 prints
// B$2. An area over rows 0 to 0xFFFF shortens to A:B, but the 3-D form spells out $A$1:$B$65536.
// In 19 40 the next byte places the blanks and the last one counts them: 04 01 puts one space
// before the closing parenthesis. A jump table for one choice holds two words to skip. Array
// constants store columns and rows less one, so 01 0100 is two by two, read row by row.
INSTANTIATE_TEST_SUITE_P(
    Tokens, FormulaPrintTableTest,
    ::testing::Values(
        TPrintCase{"RefPlusInt", "24 0000 00C0  1E 0100  03", "", u"=A1+1"},
        TPrintCase{"SpaceBeforeOperator", "24 0000 00C0  1E 0100  19 40 00 01  03", "", u"=A1 +1"},
        TPrintCase{"ReturnsBeforeOperand", "19 40 01 02  1E 0100", "", u"=\r\r1"},
        TPrintCase{"SpacesAroundParen", "1E 0100  19 40 04 01  19 40 02 02  15", "", u"=  (1 )"},
        TPrintCase{"AbsoluteRef", "44 0000 0100", "", u"=$B$1"},
        TPrintCase{"ValueClassArea", "45 0000 FFFF 00C0 01C0", "", u"=A:B"},
        TPrintCase{"RelativeRows", "25 0000 0200 00C0 FFC0", "", u"=1:3"},
        TPrintCase{"AbsoluteRows", "25 0000 0200 0040 FF40", "", u"=$1:$3"},
        TPrintCase{"CellArea", "25 0000 0100 00C0 0140", "", u"=A1:B$2"},
        TPrintCase{"RelativeNForms", "2C 0400 02C0  2D 0000 0100 00C0 01C0  10", "", u"=C5,A1:B2"},
        TPrintCase{"StringWithQuote", "17 03 00 61 22 62", "", u"=\"a\"\"b\""},
        TPrintCase{"WideString", "17 02 01 3004 4230", "", u"=\"\u0430\u3042\""},
        TPrintCase{"FuncVarSum", "24 0000 00C0  24 0000 01C0  42 02 0400", "", u"=SUM(A1,B1)"},
        TPrintCase{"FixedFunction", "1E 0100  1E 0200  41 1B00", "", u"=ROUND(1,2)"},
        TPrintCase{"NoArguments", "41 4A00", "", u"=NOW()"},
        TPrintCase{"MissingArgument", "24 0000 00C0  16  1E 0100  42 03 0100", "", u"=IF(A1,,1)"},
        TPrintCase{"UserDefined", "23 0100 0000  1E 0100  42 02 FF00", "", u"=MYFUNC(1)"},
        TPrintCase{"SumAttribute", "25 0000 0200 00C0 00C0  19 10 0000", "", u"=SUM(A1:A3)"},
        TPrintCase{"ChooseJumpTable", "1E 0100  19 04 0100 0800 0C00  1E 0200  1E 0300  42 03 6400", "",
                   u"=CHOOSE(1,2,3)"},
        TPrintCase{"UnaryAndPercent", "24 0000 00C0  12  13  14", "", u"=-+A1%"},
        TPrintCase{"Comparison", "1E 0100  1E 0200  0E  1E 0300  0C  17 01 00 78  08", "", u"=1<>2>=3&\"x\""},
        TPrintCase{"Errors", "1C 07  1C 2A  1C 99  10  10", "", u"=#DIV/0!,#N/A,#GRIDXLS_UNKNOWN"},
        TPrintCase{"Booleans", "1D 01  1D 00  03", "", u"=TRUE+FALSE"},
        TPrintCase{"Number", "1F 000000000000F83F", "", u"=1.5"},
        TPrintCase{"RefErrors", "2A 0000 0000  2B 0000 0000 0000 0000  10  3C 0000 0000 0000  10", "",
                   u"=#REF!,#REF!,#REF!"},
        TPrintCase{"DefinedName", "23 0200 0000", "", u"=Rate"},
        TPrintCase{"Ref3d", "3A 0000 0200 01C0", "", u"='Sheet2'!B3"},
        TPrintCase{"Area3dTwoCellForm", "3B 0100 0000 FFFF 0000 0100", "", u"='Sheet1:Sheet2'!$A$1:$B$65536"},
        TPrintCase{"DeletedSheetPrefix", "3A 0200 0000 00C0", "", u"=A1"},
        TPrintCase{"ArrayConstant", "60 00000000000000", "01 0100 01 000000000000F03F 01 0000000000000040 "
                   "01 0000000000000840 01 0000000000001040", u"={1,2;3,4}"},
        TPrintCase{"ArrayConstantKinds", "60 00000000000000",
                   "02 0000 02 0200 00 7822 04 01 00000000000000 10 07 00000000000000", u"={\"x\"\"\",TRUE,#DIV/0!}"},
        TPrintCase{"MemAreaSkipsItsRanges", "26 00000000 0700  24 0000 00C0  29 0500  24 0100 00C0  10", "0100 0000 0000 0000 0000",
                   u"=A1,A2"},
        TPrintCase{"OldSheetTokens", "1A  1B  1E 0100", "", u"=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// An array record has 12 bytes before its token block, filled with zeros here. The token 01 0400
// 0200 carries row 4 and column 2, which is the key the record is stored under.
TEST_F(FormulaPrinterTest, PrintsAnArrayFormulaInBracesWithItsOwnText) {
  std::vector<uint8_t> array(12, 0);
  const std::vector<uint8_t> tokens = TokenBlock("24 0000 00C0  1E 0200  05");
  array.insert(array.end(), tokens.begin(), tokens.end());
  fContext.Arrays[{4, 2}] = array;
  EXPECT_EQ(Print(TokenBlock("01 0400 0200")), u"{=A1*2}");
}

TEST_F(FormulaPrinterTest, PrintsADataTableWithItsInputCells) {
  fContext.Tables[{1, 1}] = Hex("0100 0200 0100 0800 0000 00C0 0100 01C0");
  EXPECT_EQ(Print(TokenBlock("02 0100 0100")), u"{=TABLE(A1,B2)}");
  // Byte 6 holds the table's options. Clearing its 0x08 bit drops the second input cell, yet the
  // comma stays: TABLE(A1,) instead of TABLE(A1,B2).
  fContext.Tables[{1, 1}][6] = 0;
  EXPECT_EQ(Print(TokenBlock("02 0100 0100")), u"{=TABLE(A1,)}");
}

// The array's only token points back to the array's own key, so following it again would recurse
// without end. The message pads the one-digit id with a space, hence "0x 1".
TEST_F(FormulaPrinterTest, RefusesAnArrayFormulaThatPointsToAnotherOne) {
  std::vector<uint8_t> array(12, 0);
  const std::vector<uint8_t> tokens = TokenBlock("01 0000 0000");
  array.insert(array.end(), tokens.begin(), tokens.end());
  fContext.Arrays[{0, 0}] = array;
  EXPECT_EQ(Failure(TokenBlock("01 0000 0000")), u"Error reading formula, Token Id: 0x 1 is not supported");
}

struct TFailureCase {
  const char* name;
  const char* tokens;
  const char* extra;
  std::u16string_view message;
};

class FormulaPrintFailureTest : public FormulaPrinterTest, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(FormulaPrintFailureTest, RefusesTheTokensWithAMessage) {
  const TFailureCase& c = GetParam();
  EXPECT_EQ(Failure(TokenBlock(c.tokens, c.extra)), c.message);
}

// Each case breaks one rule. 0x0170 is 368, one past the last function index. Five arguments with
// a single operand, or no tokens at all, run the string stack dry. 17 09 announces nine characters
// but brings one, and 24 0000 lacks its column word.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FormulaPrintFailureTest,
    ::testing::Values(
        TFailureCase{"UnknownToken", "18", "", u"Error reading formula, Token Id: 0x18 is not supported"},
        TFailureCase{"UnknownValueClassToken", "1E 0100 70", "", u"Error reading formula, Token Id: 0x70 is not supported"},
        TFailureCase{"FunctionOutOfRange", "41 7001", "",
                     u"The index \"368\" of the property \"Function name\" is not in the range 0-367"},
        TFailureCase{"FuncVarOutOfRange", "42 00 FFFF", "",
                     u"The index \"65535\" of the property \"Function name\" is not in the range 0-367"},
        TFailureCase{"OperatorWithoutOperands", "1E 0100  03", "", u"String Stack is empty"},
        TFailureCase{"NoTokens", "", "", u"String Stack is empty"},
        TFailureCase{"TooManyArguments", "1E 0100  42 05 0400", "", u"String Stack is empty"},
        TFailureCase{"CutToken", "24 0000", "", u"Error reading record"},
        TFailureCase{"CutString", "17 09 00 61", "", u"Error reading record"},
        TFailureCase{"ArrayWithoutItsData", "60 00000000000000", "", u"Error reading record"},
        TFailureCase{"BadArrayElement", "60 00000000000000", "00 0000 03 00", u"Error reading formula, Token Id: 0x 3 is not supported"},
        TFailureCase{"MissingArrayRecord", "01 0900 0900", "", u"Error reading record"},
        TFailureCase{"NameOutOfRange", "23 0900 0000", "", u"The index \"8\" of the property \"Name Index\" is not in the range 0-1"},
        TFailureCase{"ReferenceOutOfRange", "3A 0700 0000 0000", "",
                     u"The index \"7\" of the property \"Sheet Reference\" is not in the range 0-3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A null context is enough for plain references and constants. Sheet, name and array tokens need a
// workbook and must fail with a message instead of dereferencing the null pointer.
TEST(FormulaPrinterWithoutWorkbookTest, PrintsPlainFormulasAndRefusesWorkbookTokens) {
  EXPECT_EQ(FormulaTokensToText(TokenBlock("24 0000 00C0"), 2, nullptr), u"=A1");
  for (const char* tokens : {"3A 0000 0000 0000", "39 0000 0100 0000", "23 0100 0000", "01 0000 0000"})
    EXPECT_EQ(test::MessageOf([&] { FormulaTokensToText(TokenBlock(tokens), 2, nullptr); }), u"References must not be nil");
}

// The 20 filler bytes of 0xEE put the length at offset 20 and the first token at 22, and would
// give a wrong length if read by mistake. With offset 0 there is no room for a length before the
// tokens, so reading fails.
TEST(FormulaPrinterOffsetTest, ReadsTheTokenLengthJustBeforeTheFirstToken) {
  std::vector<uint8_t> record(20, 0xEE);
  const std::vector<uint8_t> block = TokenBlock("1E 0700");
  record.insert(record.end(), block.begin(), block.end());
  EXPECT_EQ(FormulaTokensToText(record, FormulaRecordTokenOffset, nullptr), u"=7");
  EXPECT_EQ(test::MessageOf([] { FormulaTokensToText(TokenBlock("1E 0700"), 0, nullptr); }), u"Error reading record");
}

}  // namespace
}  // namespace qm::gridxls
