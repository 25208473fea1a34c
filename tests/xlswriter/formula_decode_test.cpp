// The formula decoder: token bytes to formula text, what it reports as not
// supported, bytes cut short or out of order, and shared formulas.
#include <gtest/gtest.h>

#include <ostream>

#include "formula_test_support.h"
#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_formula.h"

namespace qm::xlswriter::testing {
namespace {

struct DecodeCase {
  const char* Name;
  std::string Bytes;
  const char* Text;
  friend void PrintTo(const DecodeCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

class FormulaDecode : public FormulaTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(FormulaDecode, GivesTheText) {
  TPtgParser Parser(LinkTable);
  ASSERT_EQ(Parser.Parse(0, 0, 0, 0, GetParam().Bytes), TPtgParser::kParsed);
  EXPECT_EQ(Parser.Expression(), GetParam().Text);
}

const std::string kA1 = Cell(0x44, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Table, FormulaDecode,
    ::testing::Values(
        DecodeCase{"SumOfRelativeArea", "\x25\x00\x00\x01\x00\x00\xC0\x01\xC0"s + Call(1, 4), "SUM(A1:B2)"},
        DecodeCase{"SumOfAbsoluteArea", "\x25\x00\x00\x01\x00\x00\x00\x01\x00"s + Call(1, 4), "SUM($A$1:$B$2)"},
        DecodeCase{"MixedCell", Cell(0x24, 4, 2, 0x80), "$C5"},
        DecodeCase{"Now", Call(0, 74), "NOW()"},
        // a fixed-argument call takes its count from the function table
        DecodeCase{"FixedRound", Num(1.5) + Num(2) + "\x41\x1B\x00"s, "ROUND(1.5,2)"},
        DecodeCase{"AttributeSum", kA1 + "\x19\x10\x00\x00"s, "SUM(A1)"},
        DecodeCase{"AttributeSpace", "\x19\x40\x00\x01"s + kA1, "A1"},
        DecodeCase{"String16", "\x17\x03\x01" "a\x00" "b\x00" "c\x00"s, "\"abc\""},
        DecodeCase{"String8", "\x17\x03\x00" "abc"s, "\"abc\""},
        DecodeCase{"EmptyString", "\x17\x00\x01"s, "\"\""},
        DecodeCase{"Integer", "\x1E\x0A\x00"s, "10"},
        DecodeCase{"Booleans", "\x1D\x01\x1D\x00\x0B"s, "TRUE=FALSE"},
        DecodeCase{"Numbers", Num(0.1) + Num(1e20) + U8(0x03) + Num(1.5e-6) + U8(0x03), "0.1+1E20+1.5E-6"},
        DecodeCase{"Parenthesis", Num(1) + Num(2) + U8(0x03) + U8(0x15) + Num(3) + U8(0x05), "(1+2)*3"},
        // signs, percent and power, which the compiler writes
        DecodeCase{"Signs", Num(1) + U8(0x13) + Num(2) + U8(0x12) + U8(0x04), "-1-+2"},
        DecodeCase{"PercentPower", Num(2) + Num(3) + U8(0x14) + U8(0x07), "2^3%"},
        DecodeCase{"MissingArgument", kA1 + Num(1) + U8(0x16) + Call(3, 1), "IF(A1,1,)"},
        DecodeCase{"MemoryFunction", U8(0x29) + U16(12) + Cell(0x24, 0, 0) + U8(0x15) + Cell(0x24, 1, 1) + U8(0x11) + Call(1, 4),
                   "SUM((A1):B2)"},
        DecodeCase{"ArrayClassCell", Cell(0x64, 0, 0), "A1"},
        // 3-D references take their sheet text from the link table
        DecodeCase{"Ref3d", U8(0x5A) + U16(2) + U16(4) + U8(2) + U8(0xC0), "'Sheet3'!C5"},
        DecodeCase{"Area3d", U8(0x3B) + U16(3) + U16(0) + U16(1) + U8(0) + U8(0) + U8(1) + U8(0), "'My Sheet'!$A$1:$B$2"},
        DecodeCase{"DefinedName", U8(0x23) + U16(1) + U16(0), "Total"}));

struct BrokenCase {
  const char* Name;
  std::string Bytes;
  friend void PrintTo(const BrokenCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

class FormulaNotSupported : public FormulaTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(FormulaNotSupported, ReportsMinusOneAndNoText) {
  TPtgParser Parser(LinkTable);
  EXPECT_EQ(Parser.Parse(0, 0, 0, 0, Num(7)), TPtgParser::kParsed);
  EXPECT_EQ(Parser.Parse(0, 0, 0, 0, GetParam().Bytes), TPtgParser::kNotSupported);
  EXPECT_EQ(Parser.Expression(), "");
  EXPECT_EQ(Parser.Error(), TPtgParser::kNotSupported);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormulaNotSupported,
    ::testing::Values(
        BrokenCase{"ErrorConstant", "\x1C\x07"s}, BrokenCase{"Union", kA1 + kA1 + U8(0x10)},
        BrokenCase{"ArrayConstant", "\x20\x00\x00\x00\x00\x00\x00\x00"s},
        BrokenCase{"SharedPointerWithoutFlag", "\x01\x00\x00\x00\x00"s},
        BrokenCase{"ValueClassMemoryFunction", "\x49\x00\x00"s},
        BrokenCase{"UnknownFunction", Call(1, 999)}, BrokenCase{"FixedCallOfVariableFunction", "\x41\x04\x00"s},
        BrokenCase{"AttributeChoose", "\x19\x04\x00\x00"s},
        // stacks that run short or keep more than one text
        BrokenCase{"OperatorWithoutOperands", U8(0x03)}, BrokenCase{"OneOperandForTwo", Num(1) + U8(0x05)},
        BrokenCase{"CallWithTooFewTexts", Num(1) + Call(3, 1)}, BrokenCase{"TwoTexts", Num(1) + Num(2)},
        BrokenCase{"UserCallWithoutName", Call(0, 255)}, BrokenCase{"Empty", ""}));

TEST_F(FormulaTest, BytesCutShortAreNotSupported) {
  // Every proper prefix of a formula whose tokens all have operand bytes;
  // only the first token alone (11 bytes) is a whole formula.
  const std::string Whole = U8(0x3B) + U16(3) + U16(0) + U16(1) + U8(0) + U8(0) + U8(1) + U8(0) + "\x17\x02\x01" "a\x00" "b\x00"s +
                            Num(2) + "\x19\x10\x00\x00"s + Call(3, 1);
  TPtgParser Parser(LinkTable);
  ASSERT_EQ(Parser.Parse(0, 0, 0, 0, Whole), TPtgParser::kParsed);
  for (size_t Size = 1; Size < Whole.size(); ++Size)
    EXPECT_EQ(Parser.Parse(0, 0, 0, 0, Whole.substr(0, Size)),
              Size == 11 ? TPtgParser::kParsed : TPtgParser::kNotSupported)
        << Size;
}

TEST_F(FormulaTest, AnyBytesGiveATextMinusOneOrALinkTableError) {
  // Every token id followed by operand bytes of every length up to the
  // longest layout, of zeros and of ones, after a valid operand.
  TPtgParser Parser(LinkTable);
  for (int Id = 0; Id < 256; ++Id) {
    for (char Fill : {'\x00', '\xFF', '\x01'}) {
      for (size_t Length = 0; Length <= 12; ++Length) {
        const std::string Bytes = Num(1) + U8(static_cast<uint8_t>(Id)) + std::string(Length, Fill);
        try {
          const int Result = Parser.Parse(0, 0, 0, 0, Bytes);
          EXPECT_TRUE(Result == TPtgParser::kParsed || Result == TPtgParser::kNotSupported);
          EXPECT_EQ(Parser.Expression().empty(), Result == TPtgParser::kNotSupported) << Hex(Bytes);
        } catch (const EXLSError& Error) {
          EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_INVALIDLINKTABLE) << Hex(Bytes);
        }
      }
    }
  }
}

TEST_F(FormulaTest, NamesAndItemsTheTableDoesNotHoldRaise) {
  TPtgParser Parser(LinkTable);
  for (const std::string& Bytes : {U8(0x23) + U16(2) + U16(0), U8(0x23) + U16(0) + U16(0),
                                   U8(0x5A) + U16(40) + U16(0) + U8(0) + U8(0),
                                   U8(0x39) + U16(0) + U16(5) + U16(0)}) {
    try {
      Parser.Parse(0, 0, 0, 0, Bytes);
      ADD_FAILURE() << Hex(Bytes);
    } catch (const EXLSError& Error) {
      EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_INVALIDLINKTABLE) << Hex(Bytes);
    }
  }
}

TEST_F(FormulaTest, UserFunctionCallsNameTheirFunction) {
  TXLSFormulaParser Compiler(LinkTable);
  TPtgParser Parser(LinkTable);
  ASSERT_EQ(Parser.Parse(0, 0, 0, 0, Compiler.Parse("=MYFUNC(1,A1)")), TPtgParser::kParsed);
  EXPECT_EQ(Parser.Expression(), "MYFUNC(1,A1)");
}

// A SHRFMLA body: rows 2..9, columns 1..3, four unused bytes, then the
// formula: a cell one row up and one column right of the formula's cell,
// plus $A$1.
std::string SharedBody() {
  return U16(2) + U16(9) + U8(1) + U8(3) + std::string(4, '\0') + Cell(0x4C, 0xFFFF, 1) +
         Cell(0x44, 0, 0, 0x00) + U8(0x03);
}

TEST_F(FormulaTest, SharedFormulasAreDecodedForTheCellTheyCover) {
  TPtgParser Parser(LinkTable);
  Parser.SharedFormulas().AddSharedFormula(0, SharedBody());
  const std::string Pointer = "\x01\x02\x00\x01\x00"s;
  ASSERT_EQ(Parser.Parse(0, 4, 2, 0x0008, Pointer), TPtgParser::kParsed);
  EXPECT_EQ(Parser.Expression(), "D4+$A$1");
  // Outside its rectangle, on another sheet, or without the flag, the
  // pointer itself is decoded, and is not supported.
  EXPECT_EQ(Parser.Parse(0, 10, 2, 0x0008, Pointer), TPtgParser::kNotSupported);
  EXPECT_EQ(Parser.Parse(1, 4, 2, 0x0008, Pointer), TPtgParser::kNotSupported);
  EXPECT_EQ(Parser.Parse(0, 4, 2, 0x0000, Pointer), TPtgParser::kNotSupported);
}

TEST(FormulaSharedFormulas, KeepBodiesLongEnoughForTheirFields) {
  TXLSSharedFormulas Formulas;
  Formulas.AddSharedFormula(0, std::string(9, '\0'));
  EXPECT_EQ(Formulas.Count(), 0);
  Formulas.AddSharedFormula(0, SharedBody());
  Formulas.AddSharedFormula(0, U16(0) + U16(9) + U8(0) + U8(3) + std::string(4, '\0') + Num(1));
  EXPECT_EQ(Formulas.Count(), 2);
  // The first stored formula whose rectangle holds the cell, bounds
  // included.
  EXPECT_EQ(Formulas.GetSharedFormulaData(0, 2, 1), SharedBody().substr(10));
  EXPECT_EQ(Formulas.GetSharedFormulaData(0, 9, 3), SharedBody().substr(10));
  EXPECT_EQ(Formulas.GetSharedFormulaData(0, 1, 1), Num(1));
  EXPECT_EQ(Formulas.GetSharedFormulaData(0, 10, 1), "");
}

}  // namespace
}  // namespace qm::xlswriter::testing
