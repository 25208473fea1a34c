// Every text of up to three characters from the characters that matter to
// the tokenizer: the compiler either refuses it with its error or gives
// bytes that the decoder reads back to a text compiling to the same bytes.
// Nothing else may come out of either side.
#include <gtest/gtest.h>

#include "formula_test_support.h"
#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_formula.h"

namespace qm::xlswriter::testing {
namespace {

TEST_F(FormulaTest, EveryShortTextCompilesAndDecodesConsistentlyOrIsRefused) {
  constexpr std::string_view kAlphabet = "A1$(),+-*%^:&<=>'\"!E. ";
  std::vector<std::string> Texts = {""};
  for (size_t Length = 1, From = 0; Length <= 3; ++Length) {
    const size_t To = Texts.size();
    for (size_t I = From; I < To; ++I)
      for (char C : kAlphabet) Texts.push_back(Texts[I] + C);
    From = To;
  }
  TXLSFormulaParser Compiler(LinkTable);
  TPtgParser Decoder(LinkTable);
  int Compiled = 0;
  for (const std::string& Text : Texts) {
    std::string Bytes;
    try {
      Bytes = Compiler.Parse(Text);
    } catch (const EXLSError& Error) {
      ASSERT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_BADFORMULA) << Text;
      continue;
    }
    if (Bytes.empty()) continue;
    ++Compiled;
    ASSERT_EQ(Decoder.Parse(0, 0, 0, 0, Bytes), TPtgParser::kParsed) << Text << ": " << Hex(Bytes);
    EXPECT_EQ(Hex(Compiler.Parse(Decoder.Expression())), Hex(Bytes)) << Text << " -> " << Decoder.Expression();
  }
  EXPECT_GT(Compiled, 100);
}

}  // namespace
}  // namespace qm::xlswriter::testing
