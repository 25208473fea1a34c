// The formula parser: text to token bytes and back to text through the
// printer, operator precedence and token classes, references in every
// form, 3-D references through a stand-in workbook, and the refusals.
#include <gtest/gtest.h>

#include "formula_fake_context.h"
#include "formula_test_bytes.h"
#include "gridxls/formula_parser.h"
#include "gridxls/formula_printer.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::Hex;

// Runs formula texts through the parser and compares the token bytes, the text printed back from
// them, or the message of the refusal. Encode does the common work: it parses a text against the
// fake workbook and returns the stored block. Tokens strips the length for comparison with hex
// text, and Failure returns the message that Encode raises. Two tables feed the round trips and
// the refusals, while single tests cover result classes, formulas for names, block sizes, length
// limits and parsing with no workbook. Within one test the workbook keeps the sheet references
// that earlier formulas added.
class FormulaParserTest : public ::testing::Test {
 protected:
  // The stored form: token length, then the tokens.
  std::vector<uint8_t> Encode(std::u16string_view text, TFmReturnType returnType = TFmReturnType::fmValue) {
    TParseString parser(std::u16string(text), &fContext, returnType);
    // Nothing is encoded before Parse, so it has to run before the size is asked for and the block
    // copied.
    parser.Parse();
    // TotalSize counts the two length bytes as well as the tokens, so the block is filled exactly.
    std::vector<uint8_t> block(parser.TotalSize());
    parser.CopyToPtr(block, 0);
    return block;
  }
  static std::vector<uint8_t> Tokens(const std::vector<uint8_t>& block) { return {block.begin() + 2, block.end()}; }
  std::u16string Failure(std::u16string_view text) {
    return test::MessageOf([&] { Encode(text); });
  }
  test::TFakeFormulaContext fContext;
};

struct TRoundTripCase {
  const char* name;
  std::u16string_view text;
  // Hex digits of the tokens without the length; the blanks only group the fields.
  const char* tokens;
  std::u16string_view printed;  // empty: the text itself
};

// The fixture already derives from Test, so the parameter comes through the interface class and
// not through TestWithParam.
class FormulaRoundTripTest : public FormulaParserTest, public ::testing::WithParamInterface<TRoundTripCase> {};

TEST_P(FormulaRoundTripTest, EncodesTheTextAndPrintsItBack) {
  const TRoundTripCase& c = GetParam();
  const std::vector<uint8_t> block = Encode(c.text);
  // The length is stored low byte first and does not count its own two bytes.
  EXPECT_EQ(block[0] | (block[1] << 8), static_cast<int>(block.size()) - 2);
  EXPECT_EQ(Tokens(block), Hex(c.tokens));
  // Printing starts at 2, behind the length.
  EXPECT_EQ(FormulaTokensToText(block, 2, &fContext), c.printed.empty() ? c.text : c.printed);
}

// A cell token is its class, 24 reference, 44 value or 64 array, then row and column from 0, low
// byte first. In the column word 0x80 marks a relative row and 0x40 a relative column, so $B2 is
// 44 0100 0180. Operators follow their operands: 2^3^2 works from the left and gives 64. In -A1^2
// the sign token 13 precedes the power 07, so with 3 in A1 the result is 9. Whole columns are
// stored as rows 0 to FFFF, and a 3-D one prints as A1:A65536.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaRoundTripTest,
    ::testing::Values(
        // Cells and areas with every absolute mark.
        TRoundTripCase{"Cell", u"=A1", "44 0000 00C0", u""},
        TRoundTripCase{"AbsoluteCell", u"=$A$1", "44 0000 0000", u""},
        TRoundTripCase{"AbsoluteRow", u"=a$1", "44 0000 0040", u"=A$1"},
        TRoundTripCase{"AbsoluteColumn", u"=$B2", "44 0100 0180", u""},
        TRoundTripCase{"LastCell", u"=IV65536", "44 FFFF FFC0", u""},
        TRoundTripCase{"Area", u"=A1:$B$2", "45 0000 0100 00C0 0100", u""},
        TRoundTripCase{"WholeColumns", u"=A:B", "45 0000 FFFF 00C0 01C0", u""},
        TRoundTripCase{"WholeRows", u"=1:3", "45 0000 0200 00C0 FFC0", u""},
        TRoundTripCase{"AbsoluteWholeRows", u"=$1:$3", "45 0000 0200 0040 FF40", u""},
        // Constants.
        TRoundTripCase{"Int", u"=1", "1E 0100", u""},
        TRoundTripCase{"Fraction", u"=1.5", "1F 000000000000F83F", u""},
        TRoundTripCase{"BeyondInt", u"=70000", "1F 000000000017F140", u""},
        TRoundTripCase{"Exponent", u"=1E3", "1E E803", u"=1000"},
        TRoundTripCase{"NegativeInt", u"=-1", "1E 0100 13", u""},
        TRoundTripCase{"String", u"=\"a\"\"b\"&\"c\"", "17 03 00 61 22 62  17 01 00 63  08", u""},
        TRoundTripCase{"WideString", u"=\"\u0430\"", "17 01 01 3004", u""},
        TRoundTripCase{"Error", u"=#div/0!", "1C 07", u"=#DIV/0!"},
        TRoundTripCase{"Booleans", u"=TRUE<>false", "1D 01  1D 00  0E", u"=TRUE<>FALSE"},
        // Precedence, signs and percent.
        TRoundTripCase{"MulBeforeAdd", u"=1+2*3", "1E 0100 1E 0200 1E 0300 05 03", u""},
        TRoundTripCase{"Parentheses", u"=(1+2)*3", "1E 0100 1E 0200 03 15 1E 0300 05", u""},
        TRoundTripCase{"PowerLeftToRight", u"=2^3^2", "1E 0200 1E 0300 07 1E 0200 07", u""},
        TRoundTripCase{"SignsNearestFirst", u"=-+A1", "44 0000 00C0 12 13", u""},
        TRoundTripCase{"PowerBeforeSign", u"=-A1^2", "44 0000 00C0 13 1E 0200 07", u""},
        TRoundTripCase{"Percent", u"=A1%%", "44 0000 00C0 14 14", u""},
        TRoundTripCase{"ConcatAfterAdd", u"=1+2&3", "1E 0100 1E 0200 03 1E 0300 08", u""},
        TRoundTripCase{"Comparisons", u"=A1<B1=(1<=2)", "44 0000 00C0 44 0000 01C0 09 1E 0100 1E 0200 0A 15 0B", u""},
        TRoundTripCase{"GreaterOrEqual", u"=1>=2", "1E 0100 1E 0200 0C", u""},
        TRoundTripCase{"Range", u"=A1:B2:C3", "25 0000 0100 00C0 01C0 24 0200 02C0 11", u""},
        TRoundTripCase{"Union", u"=A1,B1", "24 0000 00C0 24 0000 01C0 10", u""},
        // Functions, their classes and their arguments.
        TRoundTripCase{"SumOfArea", u"=SUM(A1:A3)", "25 0000 0200 00C0 00C0 42 01 0400", u""},
        TRoundTripCase{"Now", u"=NOW()", "41 4A00", u""},
        TRoundTripCase{"MissingArgument", u"=IF(A1,,1)", "44 0000 00C0 16 1E 0100 42 03 0100", u""},
        TRoundTripCase{"TwoArguments", u"=SUM(A1,B1)", "24 0000 00C0 24 0000 01C0 42 02 0400", u""},
        TRoundTripCase{"UnionArgument", u"=SUM((A1,B1))", "24 0000 00C0 24 0000 01C0 10 15 42 01 0400", u""},
        TRoundTripCase{"FixedCount", u"=round(A1,2)", "44 0000 00C0 1E 0200 41 1B00", u"=ROUND(A1,2)"},
        TRoundTripCase{"ArrayParameter", u"=TRANSPOSE(A1:B2)", "65 0000 0100 00C0 01C0 61 5300", u""},
        TRoundTripCase{"NestedFunctions", u"=LOG10(ABS(-100))", "1E 6400 13 41 1800 41 1700", u""},
        TRoundTripCase{"ReferenceResult", u"=INDEX(A1:B2,1)", "25 0000 0100 00C0 01C0 1E 0100 42 02 1D00", u""},
        // White space kept as space attributes.
        TRoundTripCase{"BlanksAroundOperator", u"= 1 + 2", "19 40 00 01 1E 0100 19 40 00 01 1E 0200 19 40 00 01 03", u""},
        TRoundTripCase{"BlanksAroundParenthesis", u"=  (1 )", "1E 0100 19 40 04 01 19 40 02 02 15", u""},
        TRoundTripCase{"BlankArgument", u"=SUM( A1)", "19 40 00 01 24 0000 00C0 42 01 0400", u""},
        // 3-D references through the workbook.
        TRoundTripCase{"SheetCell", u"=Sheet2!B3", "5A 0000 0200 01C0", u"='Sheet2'!B3"},
        TRoundTripCase{"SheetRange", u"=sheet1:SHEET2!$A$1", "5A 0000 0000 0000", u"='Sheet1:Sheet2'!$A$1"},
        TRoundTripCase{"QuotedSheetArea", u"='My ''Q'' Sheet'!A1:B2", "5B 0000 0000 0100 00C0 01C0", u""},
        TRoundTripCase{"SheetAreaArgument", u"=SUM(Sheet2!A:A)", "3B 0000 0000 FFFF 00C0 00C0 42 01 0400",
                       u"=SUM('Sheet2'!A1:A65536)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormulaParserTest, ReusesTheReferenceEntryOfASheetRange) {
  // Both references name Sheet2, position 1, and must share one entry; the formula after it adds a
  // second for Sheet1, position 0.
  Encode(u"=Sheet2!A1+Sheet2!B1");
  Encode(u"=Sheet1!A1");
  ASSERT_EQ(fContext.ExternSheets.size(), 2u);
  EXPECT_EQ(fContext.ExternSheets[0], (std::pair<int32_t, int32_t>{1, 1}));
  EXPECT_EQ(fContext.ExternSheets[1], (std::pair<int32_t, int32_t>{0, 0}));
}

TEST_F(FormulaParserTest, KeepsTheResultClassTheCallerAsksFor) {
  // The default class, value, would give 44 for the same text.
  EXPECT_EQ(Tokens(Encode(u"=A1", TFmReturnType::fmRef)), Hex("24 0000 00C0"));
  EXPECT_EQ(Tokens(Encode(u"=A1", TFmReturnType::fmArray)), Hex("64 0000 00C0"));
  // The caller's wish for a value does not reach into TRANSPOSE: its argument keeps array class
  // 64, and the function token itself stays 61 and not 41.
  EXPECT_EQ(Tokens(Encode(u"=TRANSPOSE(A1)", TFmReturnType::fmValue)), Hex("64 0000 00C0 61 5300"));
}

TEST_F(FormulaParserTest, MakesEveryReferenceAbsoluteAndThreeDimensionalForNames) {
  // The text names no sheet and has relative parts, yet each reference must come out on Sheet2
  // with both relative marks cleared: C3 becomes 5A, entry 0, row 2, column 2.
  TParseString parser(u"=A1:B$2+C3", &fContext, true, u"Sheet2", TFmReturnType::fmRef);
  parser.Parse();
  const std::vector<uint8_t> tokens = Hex("5B 0000 0000 0100 0000 0100 5A 0000 0200 0200 03");
  // One spare byte in front shows whether the copy respects its offset. TotalSize includes the
  // length, so the copy without it leaves two bytes unused at the end, which the comparison cuts
  // off.
  std::vector<uint8_t> block(parser.TotalSize() + 1, 0xEE);
  parser.CopyToPtrNoLen(block, 1);
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 1, block.end() - 2), tokens);
  EXPECT_EQ(block[0], 0xEE);
  // This copy writes the length at 1, so the tokens start at 3 and the block is filled to its last
  // byte.
  parser.CopyToPtr(block, 1);
  EXPECT_EQ(FormulaTokensToText(block, 3, &fContext), u"='Sheet2'!$A$1:$B$2+'Sheet2'!$C$3");
}

TEST_F(FormulaParserTest, RefusesToCopyIntoTooSmallABlock) {
  TParseString parser(u"=A1", &fContext, TFmReturnType::fmValue);
  parser.Parse();
  // One byte short is enough for the copy to be refused.
  std::vector<uint8_t> block(parser.TotalSize() - 1);
  EXPECT_EQ(test::MessageOf([&] { parser.CopyToPtr(block, 0); }), u"Error reading record");
}

// One text the parser must refuse and the whole message expected, in which the formula stands as
// it was typed.
struct TRefusalCase {
  const char* name;
  std::u16string_view text;
  std::u16string_view message;
};

class FormulaRefusalTest : public FormulaParserTest, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(FormulaRefusalTest, RefusesTheTextWithTheEngineMessage) {
  const TRefusalCase& c = GetParam();
  EXPECT_EQ(Failure(c.text), c.message);
}

// Positions in the messages count from 1 and include the equals sign: in "=A1 " the blank is at 4.
// Identifiers are reported in capitals, but the formula keeps its own case. A65537 and IW1 lie one
// row and one column past the sheet, and A0 lies before its first row; all three are then taken
// for unknown identifiers. An error constant is read up to its first exclamation mark, so
// #VALUES!! is reported as #VALUES!.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FormulaRefusalTest,
    ::testing::Values(
        TRefusalCase{"TrailingBlank", u"=A1 ", u"Unexpected char \" \" at pos 4 on formula: \"=A1 \""},
        TRefusalCase{"NoEquals", u"1+1", u"Formula must start with \"=\": \"1+1\""},
        TRefusalCase{"BlankBeforeEquals", u" =1", u"Formula must start with \"=\": \" =1\""},
        TRefusalCase{"Empty", u"", u"Formula must start with \"=\": \"\""},
        TRefusalCase{"OnlyEquals", u"=", u"Unexpected end of formula: \"=\""},
        TRefusalCase{"UnknownFunction", u"=FOO(1)", u"Function not found: \"FOO\" on formula \"=FOO(1)\""},
        TRefusalCase{"Placeholder", u"=NotAFunction53()",
                     u"Function not found: \"NOTAFUNCTION53\" on formula \"=NotAFunction53()\""},
        TRefusalCase{"TooFewArguments", u"=ROUND(1)", u"Invalid number of parameters to function \"ROUND\": Expected 2 and found 1"},
        TRefusalCase{"TooManyArguments", u"=NOW(1)", u"Invalid number of parameters to function \"NOW\": Expected 0 and found 1"},
        TRefusalCase{"DefinedName", u"=MyName", u"Unexpected Identifier: \"MYNAME\" on formula \"=MyName\""},
        TRefusalCase{"MissingSheet", u"=Sheet9!A1", u"Invalid sheet: SHEET9"},
        TRefusalCase{"MissingLastSheet", u"=Sheet1:Sheet9!A1", u"Invalid sheet: SHEET9"},
        TRefusalCase{"ExternalName", u"=Sheet2!Total", u"External names are not supported: TOTAL"},
        TRefusalCase{"SheetWithoutRow", u"=Sheet2!A", u"Unexpected Identifier: \"0, 1\" on formula \"=Sheet2!A\""},
        TRefusalCase{"SheetWithoutBang", u"='Sheet2'A1", u"Unexpected char \"A\" at pos 10 on formula: \"='Sheet2'A1\""},
        TRefusalCase{"UnterminatedSheet", u"='Sheet2!A1", u"Unterminated string on formula: \"='Sheet2!A1\""},
        TRefusalCase{"ArrayConstant", u"={1,2}", u"Writing array formulas is not yet supported"},
        TRefusalCase{"Intersection", u"=A1 A2", u"Unexpected char \" \" at pos 4 on formula: \"=A1 A2\""},
        TRefusalCase{"UnterminatedString", u"=\"abc", u"Unterminated string on formula: \"=\"abc\""},
        TRefusalCase{"MissingParenthesis", u"=(1+2", u"Missing closing parentheses on formula: \"=(1+2\""},
        TRefusalCase{"MissingOperand", u"=1+", u"Unexpected end of formula: \"=1+\""},
        TRefusalCase{"UnclosedArguments", u"=SUM(1", u"Unexpected end of formula: \"=SUM(1\""},
        TRefusalCase{"BadSeparator", u"=SUM(1;2)", u"Unexpected char \";\" at pos 7 on formula: \"=SUM(1;2)\""},
        TRefusalCase{"UnknownError", u"=#FOO!", u"Unexpected Identifier: \"#FOO!\" on formula \"=#FOO!\""},
        TRefusalCase{"LongError", u"=#VALUES!!", u"Unexpected Identifier: \"#VALUES!\" on formula \"=#VALUES!!\""},
        TRefusalCase{"TwoPoints", u"=1.2.3", u"'1.2.3' is not a valid floating point value"},
        TRefusalCase{"RowZero", u"=A0", u"Unexpected Identifier: \"A0\" on formula \"=A0\""},
        TRefusalCase{"RowBeyondSheet", u"=A65537", u"Unexpected Identifier: \"A65537\" on formula \"=A65537\""},
        TRefusalCase{"ColumnBeyondSheet", u"=IW1", u"Unexpected Identifier: \"IW1\" on formula \"=IW1\""},
        TRefusalCase{"ColumnJoinedToCell", u"=A1:B", u"Unexpected Identifier: \"B\" on formula \"=A1:B\""},
        TRefusalCase{"CharacterBeyondLatin", u"=\u0416", u"Unexpected char \"\u0416\" at pos 2 on formula: \"=\u0416\""},
        TRefusalCase{"DanglingOperator", u"=SUM(1,)+", u"Unexpected end of formula: \"=SUM(1,)+\""},
        TRefusalCase{"OperatorWithoutLeftOperand", u"=*1", u"GridXls: Logical Error"},
        TRefusalCase{"OperatorWithoutMiddleOperand", u"=1+*2", u"Formula can't be evaluated: \"=1+*2\""},
        TRefusalCase{"RangeWithoutRightOperand", u"=SUM(A1:)", u"Formula can't be evaluated: \"=SUM(A1:)\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormulaParserTest, RefusesStringsOfMoreThan255Characters) {
  // The string token holds its character count in one byte, so 255 is the longest that fits; the
  // quotes do not count.
  EXPECT_NO_THROW(Encode(u"=\"" + std::u16string(255, u'x') + u"\""));
  EXPECT_EQ(Failure(u"=\"" + std::u16string(256, u'x') + u"\""), u"Invalid String record");
}

TEST_F(FormulaParserTest, RefusesTextsOf1024CharactersOrMore) {
  // Starting from three characters and adding two at a time reaches 1023 exactly: 3 + 2 * 510. An
  // even start would step over it.
  std::u16string text = u"=11";
  while (text.size() < 1023) text += u"+1";
  ASSERT_EQ(text.size(), 1023u);
  EXPECT_NO_THROW(Encode(text));
  // The extra digit turns the last term into 11, so the formula is still well formed and only its
  // length of 1024 can be the reason for the refusal.
  text += u"1";
  EXPECT_EQ(Failure(text), u"Formula too long: \"" + text + u"\"");
}

TEST_F(FormulaParserTest, NestsParenthesesAsDeepAsTheLengthAllows) {
  // 1 + 510 + 1 + 510 makes 1022 characters, close below the limit. Each pair leaves its own
  // token, so the printer has to rebuild all 510 levels too.
  const std::u16string text = u"=" + std::u16string(510, u'(') + u"1" + std::u16string(510, u')');
  EXPECT_EQ(FormulaTokensToText(Encode(text), 2, &fContext), text);
  // These parentheses are never closed, but the message is about length, so the length is checked
  // before the nesting is followed.
  EXPECT_EQ(Failure(u"=" + std::u16string(1100, u'(')), u"Formula too long: \"=" + std::u16string(1100, u'(') + u"\"");
}

TEST(FormulaParserWithoutWorkbookTest, ParsesPlainFormulasAndRefusesSheetReferences) {
  // A null workbook is accepted as long as the formula refers to no sheet; plain areas and
  // functions do not need one.
  TParseString plain(u"=SUM(A1:B2)", nullptr, TFmReturnType::fmValue);
  EXPECT_NO_THROW(plain.Parse());
  TParseString sheet(u"=Sheet1!A1", nullptr, TFmReturnType::fmValue);
  // The parser is built outside the lambda, so the message must come from Parse, when it meets the
  // sheet name, and not from the constructor.
  EXPECT_EQ(test::MessageOf([&] { sheet.Parse(); }), u"References must not be nil");
}

}  // namespace
}  // namespace qm::gridxls
