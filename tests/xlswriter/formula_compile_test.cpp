// The formula compiler: formula texts to token bytes, texts it refuses, the
// binding of operators, and the shared (relative) form.
//
// Expected bytes are built from the token layouts: each comment names the
// row of the token table a byte comes from (number 0x1F + double; cell
// 0x44 value / 0x24 reference class + row + column + flags; rectangle 0x25;
// 3-D cell 0x5A / 0x3A; 3-D rectangle 0x3B; name 0x23; external name 0x39;
// call 0x42 + count + number; operators 0x03..0x0E, 0x11, 0x12..0x14, 0x15;
// missing argument 0x16; string 0x17; boolean 0x1D; memory function 0x29).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "formula_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_formula.h"
#include "xlswriter/xls_link_text.h"

namespace qm::xlswriter::testing {
namespace {

struct CompileCase {
  const char* Formula;
  std::string Bytes;
  friend void PrintTo(const CompileCase& Case, std::ostream* Out) { *Out << Case.Formula; }
};

class FormulaCompile : public FormulaTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(FormulaCompile, GivesTheTokenBytes) {
  TXLSFormulaParser Parser(LinkTable);
  EXPECT_EQ(Hex(Parser.Parse(GetParam().Formula)), Hex(GetParam().Bytes));
}

// Function numbers: SUM 4, NOW 74, IF 1, ROUND 27, the user-defined call 255.
INSTANTIATE_TEST_SUITE_P(
    Table, FormulaCompile,
    ::testing::Values(
        // rectangle row: 0x25, rows 0..1, column 0 flags C0, column 1 flags C0; call row.
        CompileCase{"=SUM(A1:B2)", "\x25\x00\x00\x01\x00\x00\xC0\x01\xC0"s + Call(1, 4)},
        // call row without arguments.
        CompileCase{"=NOW()", Call(0, 74)},
        // the last argument of IF may be left out.
        CompileCase{"=IF(A1,1)", Cell(0x44, 0, 0) + Num(1) + Call(2, 1)},
        // missing-argument row for the empty third argument.
        CompileCase{"=IF(A1,1,)", Cell(0x44, 0, 0) + Num(1) + U8(0x16) + Call(3, 1)},
        // a blank before ")" still leaves the argument empty.
        CompileCase{"=SUM(1, )", Num(1) + U8(0x16) + Call(2, 4)},
        // sign row: 0x13 after its operand.
        CompileCase{"=-A1", Cell(0x44, 0, 0) + U8(0x13)},
        // parenthesis row 0x15 after the group, then multiply 0x05.
        CompileCase{"=(1+2)*3", Num(1) + Num(2) + U8(0x03) + U8(0x15) + Num(3) + U8(0x05)},
        // the second "=" is the comparison 0x0B.
        CompileCase{"=A1=B1", Cell(0x44, 0, 0) + Cell(0x44, 0, 1) + U8(0x0B)},
        // external-name row 0x39: item 4 (add-in document 1), name 1; call with the
        // name as first argument.
        CompileCase{"=MYFUNC(1)", U8(0x39) + U16(4) + U16(1) + U16(0) + Num(1) + Call(2, 255)},
        CompileCase{"=MYFUNC()", U8(0x39) + U16(4) + U16(1) + U16(0) + Call(1, 255)},
        // 3-D cell row 0x5A: item 1 is Sheet2.
        CompileCase{"=Sheet2!A1", U8(0x5A) + U16(1) + U16(0) + U8(0) + U8(0xC0)},
        // absolute parts clear both flag bits.
        CompileCase{"='My Sheet'!$A$1", U8(0x5A) + U16(3) + U16(0) + U8(0) + U8(0x00)},
        // a cell over several sheets is always 0x3A; item 4 is new: (0, 0, 2).
        CompileCase{"=Sheet1:Sheet3!B2", U8(0x3A) + U16(4) + U16(1) + U8(1) + U8(0xC0)},
        // 3-D rectangle row 0x3B.
        CompileCase{"=SUM(Sheet1!$A$1:B2)",
                    U8(0x3B) + U16(0) + U16(0) + U16(1) + U8(0) + U8(0x00) + U8(1) + U8(0xC0) + Call(1, 4)},
        // another workbook: document 1, item 4 = (1, 0, 0).
        CompileCase{"=[Book1.xls]Sheet1!C3", U8(0x5A) + U16(4) + U16(2) + U8(2) + U8(0xC0)},
        // name row 0x23: local name 1 (1-based).
        CompileCase{"=Total*2", U8(0x23) + U16(1) + U16(0) + Num(2) + U8(0x05)},
        // a rectangle of one cell is the cell in reference class 0x24.
        CompileCase{"=A1:A1", Cell(0x24, 0, 0)},
        // string row: 0x17, 2 characters, option 1, UTF-16LE.
        CompileCase{"=\"ab\"", "\x17\x02\x01" "a\x00" "b\x00"s},
        CompileCase{"=\"\"", "\x17\x00\x01"s},
        // boolean row, either case.
        CompileCase{"=true", "\x1D\x01"s}, CompileCase{"=FALSE", "\x1D\x00"s},
        // names of functions and cells in any case.
        CompileCase{"=sum(a1)", Cell(0x44, 0, 0) + Call(1, 4)},
        // percent 0x14 and power 0x07.
        CompileCase{"=50%", Num(50) + U8(0x14)}, CompileCase{"=2^3", Num(2) + Num(3) + U8(0x07)},
        // an exponent sign stays inside its number.
        CompileCase{"=1.5E-6+1", Num(1.5e-6) + Num(1) + U8(0x03)},
        // the range operator 0x11 takes its operands in reference class, and a
        // memory-function token 0x29 with the run's size (5+1+5+1) goes in front.
        CompileCase{"=SUM((A1):B2)",
                    U8(0x29) + U16(12) + Cell(0x24, 0, 0) + U8(0x15) + Cell(0x24, 1, 1) + U8(0x11) + Call(1, 4)},
        // a run that reaches the end is not wrapped.
        CompileCase{"=(A1):B2", Cell(0x24, 0, 0) + U8(0x15) + Cell(0x24, 1, 1) + U8(0x11)},
        CompileCase{"=", ""}, CompileCase{"  ", ""}));

// The binding of operators, tightest first: range, sign, "%", "^", "*" "/",
// "+" "-", "&", comparisons; equal levels from the left.
INSTANTIATE_TEST_SUITE_P(
    Precedence, FormulaCompile,
    ::testing::Values(
        // a sign binds tighter than "^": (-2)^2.
        CompileCase{"=-2^2", Num(2) + U8(0x13) + Num(2) + U8(0x07)},
        CompileCase{"=2^-2", Num(2) + Num(2) + U8(0x13) + U8(0x07)},
        // a sign after any operator is a sign: 2*(-3).
        CompileCase{"=2*-3", Num(2) + Num(3) + U8(0x13) + U8(0x05)},
        CompileCase{"=1--1", Num(1) + Num(1) + U8(0x13) + U8(0x04)},
        // "%" binds tighter than "^" and looser than a sign.
        CompileCase{"=2^3%", Num(2) + Num(3) + U8(0x14) + U8(0x07)},
        CompileCase{"=-2%", Num(2) + U8(0x13) + U8(0x14)},
        CompileCase{"=50%-1", Num(50) + U8(0x14) + Num(1) + U8(0x04)},
        CompileCase{"=2^3^2", Num(2) + Num(3) + U8(0x07) + Num(2) + U8(0x07)},
        CompileCase{"=1+2*3", Num(1) + Num(2) + Num(3) + U8(0x05) + U8(0x03)},
        // "*" and "/" share a level: (8/2)*2.
        CompileCase{"=8/2*2", Num(8) + Num(2) + U8(0x06) + Num(2) + U8(0x05)},
        CompileCase{"=10-2-3", Num(10) + Num(2) + U8(0x04) + Num(3) + U8(0x04)},
        // "&" binds looser than "+": A1&(B1+C1).
        CompileCase{"=A1&B1+C1", Cell(0x44, 0, 0) + Cell(0x44, 0, 1) + Cell(0x44, 0, 2) + U8(0x03) + U8(0x08)},
        CompileCase{"=1+2&3", Num(1) + Num(2) + U8(0x03) + Num(3) + U8(0x08)},
        // comparisons are loosest and chain from the left.
        CompileCase{"=1&2=3&4", Num(1) + Num(2) + U8(0x08) + Num(3) + Num(4) + U8(0x08) + U8(0x0B)},
        CompileCase{"=1<2=TRUE", Num(1) + Num(2) + U8(0x09) + "\x1D\x01"s + U8(0x0B)},
        CompileCase{"=A1<>B1", Cell(0x44, 0, 0) + Cell(0x44, 0, 1) + U8(0x0E)},
        CompileCase{"=1<=2", Num(1) + Num(2) + U8(0x0A)}, CompileCase{"=1>=2", Num(1) + Num(2) + U8(0x0C)},
        // an argument's operators end at its separator.
        CompileCase{"=ROUND(1+2,3*4)", Num(1) + Num(2) + U8(0x03) + Num(3) + Num(4) + U8(0x05) + Call(2, 27)},
        CompileCase{"=SUM(ABS(-1),2)", Num(1) + U8(0x13) + Call(1, 24) + Num(2) + Call(2, 4)}));

struct RefusedCase {
  const char* Formula;
};

class FormulaRefused : public FormulaTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FormulaRefused, RaisesInvalidFormulaWithTheText) {
  TXLSFormulaParser Parser(LinkTable);
  const std::string Formula = GetParam().Formula;
  try {
    Parser.Parse(Formula);
    FAIL() << "compiled";
  } catch (const EXLSError& Error) {
    EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_BADFORMULA);
    EXPECT_EQ(std::string(Error.what()), "Invalid formula. " + Formula);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormulaRefused,
    ::testing::Values(
        // parentheses that do not pair
        RefusedCase{"=SUM(A1"}, RefusedCase{"=A1)"}, RefusedCase{"=(1+2"}, RefusedCase{"=()"},
        // operators without their operands, operands without an operator
        RefusedCase{"=1+"}, RefusedCase{"=*2"}, RefusedCase{"=1+*2"}, RefusedCase{"=(1)(2)"},
        RefusedCase{"=SUM(1)2"}, RefusedCase{"=%"}, RefusedCase{"=IF(,1,2)"},
        // separators outside a call, a function that is not called
        RefusedCase{"=1,2"}, RefusedCase{"=(1,2)"}, RefusedCase{"=SUM"}, RefusedCase{"=SUM-1"},
        // references to no sheet, or to a sheet the workbook does not have
        RefusedCase{"=Sheet2!"}, RefusedCase{"=Sheet9!A1"}, RefusedCase{"=sheet2!A1"},
        // a string or quoted name left open
        RefusedCase{"=\"abc"}, RefusedCase{"='My Sheet!A1"},
        // a function of fixed arguments given too few or too many
        RefusedCase{"=ROUND(1)"}, RefusedCase{"=ROUND(1,2,3)"}, RefusedCase{"=NOW(1)"},
        RefusedCase{"=IF(A1)"}, RefusedCase{"=LEFT(\"ab\",1,2)"},
        // text that begins like a number but is none
        RefusedCase{"=1.5.5"}, RefusedCase{"=SUM(1.5.5,2)"}, RefusedCase{"=2x+1"}, RefusedCase{"=.5."}));

TEST_F(FormulaTest, StringsUpTo255CharactersCompile) {
  TXLSFormulaParser Parser(LinkTable);
  const std::string Longest(255, 'x');
  EXPECT_EQ(Parser.Parse("=\"" + Longest + "\"").size(), 3u + 2 * 255);
  const std::string TooLong = "=\"" + std::string(256, 'x') + "\"";
  try {
    Parser.Parse(TooLong);
    FAIL() << "compiled";
  } catch (const EXLSError& Error) {
    EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_BADFORMULA);
    EXPECT_EQ(std::string(Error.what()), "Invalid formula. " + TooLong);
  }
}

TEST_F(FormulaTest, StringsAreConvertedFromTheLibraryCodePage) {
  TXLSFormulaParser Parser(LinkTable);
  // 0x80 is the euro sign in code page 1252.
  EXPECT_EQ(Hex(Parser.Parse("=\"\x80\"")), Hex("\x17\x01\x01\xAC\x20"s));
}

TEST_F(FormulaTest, RefusedSheetReferencesLeaveTheLinkTableAlone) {
  TXLSFormulaParser Parser(LinkTable);
  EXPECT_THROW(Parser.Parse("=Sheet9!A1+1"), EXLSError);
  EXPECT_EQ(LinkTable.DocumentsCount(), 1);
  EXPECT_EQ(LinkTable.ItemsCount(), 4);
}

TEST_F(FormulaTest, ExternalReferencesExtendTheLinkTableOnce) {
  TXLSFormulaParser Parser(LinkTable);
  const std::string First = Parser.Parse("=[Book1.xls]Sheet1!A1+MYFUNC(2)");
  EXPECT_EQ(Parser.Parse("=[Book1.xls]Sheet1!A1+MYFUNC(2)"), First);
  ASSERT_EQ(LinkTable.DocumentsCount(), 3);
  EXPECT_EQ(LinkTable.Document(1).DocumentName, u"Book1.xls");
  EXPECT_EQ(LinkTable.Document(1).SheetsCount(), 1);
  EXPECT_TRUE(LinkTable.Document(2).IsAddin);
  EXPECT_EQ(LinkTable.Document(2).Name(0).Name, u"MYFUNC");
  EXPECT_EQ(LinkTable.ItemsCount(), 6);
  EXPECT_EQ(LinkTable.Item(5), (TXLSLinkItem{2, kExternalNameSheet, kExternalNameSheet}));
}

struct SharedCase {
  const char* Formula;
  uint16_t BaseRow;
  uint8_t BaseColumn;
  std::string Bytes;
  friend void PrintTo(const SharedCase& Case, std::ostream* Out) { *Out << Case.Formula; }
};

class FormulaShared : public FormulaTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(FormulaShared, WritesRelativePartsAsOffsetsFromTheBase) {
  TXLSFormulaParser Parser(LinkTable);
  const SharedCase& Case = GetParam();
  EXPECT_EQ(Hex(Parser.ParseForSharedFormula(Case.Formula, Case.BaseRow, Case.BaseColumn)), Hex(Case.Bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormulaShared,
    ::testing::Values(
        // relative cell 0x4C: row 10-10 = 0, column 0-2 = 0xFE.
        SharedCase{"=A11", 10, 2, Cell(0x4C, 0, 0xFE)},
        // even at the base cell the relative form is kept.
        SharedCase{"=A1", 0, 0, Cell(0x4C, 0, 0)},
        // only the relative part moves: row absolute stays 4.
        SharedCase{"=C$5", 10, 2, Cell(0x4C, 4, 0, 0x40)},
        // an absolute cell keeps the absolute token 0x44.
        SharedCase{"=$A$1", 10, 2, Cell(0x44, 0, 0, 0x00)},
        // relative rectangle 0x2D: rows 0-1 and 1-1, columns 0 and 1-1.
        SharedCase{"=SUM(A1:B2)", 1, 1,
                   U8(0x2D) + U16(0xFFFF) + U16(0) + U8(0xFF) + U8(0xC0) + U8(0) + U8(0xC0) + Call(1, 4)},
        // a one-cell rectangle becomes 0x2C.
        SharedCase{"=B2:B2", 1, 1, Cell(0x2C, 0, 0)},
        // 3-D references are never relative.
        SharedCase{"=Sheet2!B2", 1, 1, U8(0x5A) + U16(1) + U16(1) + U8(1) + U8(0xC0)}));

}  // namespace
}  // namespace qm::xlswriter::testing
