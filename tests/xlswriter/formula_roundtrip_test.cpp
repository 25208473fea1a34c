// Formulas compiled and decoded again: a text in its normal form (no "=",
// no blanks, upper-case names, "." in numbers, apostrophes around sheet
// texts) comes back as it was; any other text comes back in normal form.
#include <gtest/gtest.h>

#include "formula_test_support.h"
#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_formula.h"

namespace qm::xlswriter::testing {
namespace {

// Each formula text is compiled to token bytes and decoded again along two paths, once as a shared
// formula and once as a cell's own formula. Decoded makes both trips, expects the two texts to
// agree and returns the second. The parameterized test compares that text with its parameter, and
// the last test feeds the compiler texts that are not yet in normal form. Compiler and decoder
// work on the same link table from the base fixture, so sheets and names mean the same to both.
class FormulaRoundTrip : public FormulaTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Decoded(const std::string& AFormula, uint16_t ARow = 0, uint8_t AColumn = 0) {
    TXLSFormulaParser Compiler(LinkTable);
    TPtgParser Decoder(LinkTable);
    const std::string Bytes = Compiler.ParseForSharedFormula(AFormula, ARow, AColumn);
    // The shared formula covers a single cell: first and last row are equal, and so are first and
    // last column. For row 7, column 3 the head is 7, 7, 3, 3 and four zero bytes, then the
    // tokens.
    Decoder.SharedFormulas().AddSharedFormula(0, U16(ARow) + U16(ARow) + U8(AColumn) + U8(AColumn) +
                                                     std::string(4, '\0') + Bytes);
    EXPECT_EQ(Decoder.Parse(0, ARow, AColumn, 0x0008, ""), TPtgParser::kParsed) << AFormula;
    // Kept in its own string, because the same decoder parses the plain form next.
    const std::string Shared = Decoder.Expression();
    EXPECT_EQ(Decoder.Parse(0, 0, 0, 0, Compiler.Parse(AFormula)), TPtgParser::kParsed) << AFormula;
    EXPECT_EQ(Decoder.Expression(), Shared) << "shared form at R" << ARow << "C" << int(AColumn);
    return Decoder.Expression();
  }
};

TEST_P(FormulaRoundTrip, NormalFormComesBack) {
  EXPECT_EQ(Decoded(GetParam()), GetParam());
  // Away from the first cell, relative references have to be reckoned from row 7, column 3: A1
  // then lies seven rows up and three columns left, and must still come back as A1.
  EXPECT_EQ(Decoded(std::string("=") + GetParam(), 7, 3), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormulaRoundTrip,
    ::testing::Values("SUM(A1:B2)", "SUM($A$1:B$2)", "NOW()", "IF(A1,1,)", "IF(A1>0,\"yes\",\"no\")", "-A1",
                      "2*-3", "(1+2)*3", "A1&B1+C1", "(A1&B1)+C1", "-2^2", "-(2^2)", "2^3%", "50%-1",
                      "1<2=TRUE", "A1<>B1", "A1<=B1", "A1>=B1", "ROUND(A1/3,2)", "SUM(1,)", "MYFUNC(1)",
                      "MYFUNC()", "'Sheet2'!A1", "'My Sheet'!$A$1", "'Sheet1:Sheet3'!B2",
                      "SUM('Sheet1'!$A$1:B2)", "'[Book1.xls]Sheet1'!A1", "'C:\\dir\\[book.xls]Data'!C3:D4",
                      "'Book1.xls'!Rate", "Total*2", "\"\"", "\"a\"&\"b\"", "0.1", "1E20", "1.5E-6",
                      "123456789012345", "SUM((A1):B2)", "FALSE", "CONCATENATE(\"x\",LEFT(A1,2),IV65536)"));

TEST_F(FormulaTest, OtherTextsComeBackInNormalForm) {
  struct {
    const char* Text;
    const char* Normal;
  } const Cases[] = {
      {"=sum( a1 , b$2 )", "SUM(A1,B$2)"}, {" = 1 + 2 ", "1+2"}, {"=true", "TRUE"},
      {"=1.50", "1.5"}, {"=2e3", "2000"}, {"=.5", "0.5"}, {"=A1:A1", "A1"},
  };
  TXLSFormulaParser Compiler(LinkTable);
  TPtgParser Decoder(LinkTable);
  for (const auto& Case : Cases) {
    ASSERT_EQ(Decoder.Parse(0, 0, 0, 0, Compiler.Parse(Case.Text)), TPtgParser::kParsed) << Case.Text;
    EXPECT_EQ(Decoder.Expression(), Case.Normal) << Case.Text;
  }
}

}  // namespace
}  // namespace qm::xlswriter::testing
