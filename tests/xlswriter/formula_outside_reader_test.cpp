// Compiled formulas read by the formula decompiler of the Debian system's
// xlrd module, which shares no code with ours. It puts parentheses where
// the token tree needs them, so its text shows how our operators bound.
// Tests skip when /usr/bin/python3 cannot import xlrd.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formula_test_support.h"
#include "xlswriter/xls_formula.h"
#include "python_path.h"

namespace qm::xlswriter::testing {
namespace {


constexpr const char* kScript = R"(import os, sys
from xlrd import formula
class Book: pass
book = Book()
book.biff_version = 80
book.logfile = open(os.devnull, 'w')
book.encoding = 'cp1252'
book._sheet_names = ['Sheet1']
book.name_obj_list = []
book.addin_func_names = []
book._externsheet_type_b57 = []
for line in open(sys.argv[1]):
    tokens = bytes.fromhex(line.strip())
    try:
        print(formula.decompile_formula(book, tokens, len(tokens), formula.FMLA_TYPE_CELL, 0, 0))
    except Exception as error:
        print('failed:', error)
)";

std::string PlainHex(const std::string& ABytes) {
  std::string Text = Hex(ABytes);
  std::erase(Text, ' ');
  return Text;
}

std::string Output(const std::string& ACommand) {
  std::string Text;
  if (FILE* Pipe = popen(ACommand.c_str(), "r")) {
    for (int C; (C = std::fgetc(Pipe)) != EOF;) Text += static_cast<char>(C);
    pclose(Pipe);
  }
  return Text;
}

// One decompiled text per token string; empty when the reader did not run.
std::vector<std::string> XlrdDecompile(const std::vector<std::string>& ATokens) {
  char FolderTemplate[] = "/tmp/qm_formula_xlrd_XXXXXX";
  if (mkdtemp(FolderTemplate) == nullptr) return {};
  const std::filesystem::path Folder(FolderTemplate);
  std::ofstream(Folder / "decompile.py") << kScript;
  {
    std::ofstream Data(Folder / "tokens.txt");
    for (const std::string& Tokens : ATokens) Data << PlainHex(Tokens) << '\n';
  }
  const std::string Text = Output(std::string(kPython) + " " + (Folder / "decompile.py").string() + " " +
                                  (Folder / "tokens.txt").string() + " 2>/dev/null");
  std::filesystem::remove_all(Folder);
  std::vector<std::string> Lines;
  size_t Start = 0;
  for (size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
    Lines.push_back(Text.substr(Start, End - Start));
  return Lines;
}

bool XlrdAvailable() {
  return Output(std::string(kPython) + " -c 'import xlrd.formula; print(1)' 2>/dev/null") == "1\n";
}

TEST_F(FormulaTest, OutsideReaderSeesTheTreeOfEachFormula) {
  if (!XlrdAvailable()) GTEST_SKIP() << kPython << " cannot import xlrd (Debian package python3-xlrd)";
  struct {
    const char* Formula;
    const char* ReadBack;
  } const Cases[] = {
      {"=SUM(A1:B2)", "SUM(A1:B2)"},
      // (-2)^2: the sign binds first
      {"=-2^2", "-2.0^2.0"},
      {"=2^-2", "2.0^-2.0"},
      {"=-(2^2)", "-(2.0^2.0)"},
      {"=2*-3", "2.0*-3.0"},
      // A1&(B1+C1): "+" binds tighter than "&"
      {"=A1&B1+C1", "A1&B1+C1"},
      {"=(A1&B1)+C1", "(A1&B1)+C1"},
      {"=1&2=3&4", "1.0&2.0=3.0&4.0"},
      {"=1+2*3", "1.0+2.0*3.0"},
      {"=(1+2)*3", "(1.0+2.0)*3.0"},
      {"=50%", "50.0%"},
      {"=2^3%", "2.0^3.0%"},
      {"=-2%", "-2.0%"},
      {"=IF(A1,1,)", "IF(A1,1.0,)"},
      {"=NOW()", "NOW()"},
      {"=ROUND(1+2,3*4)", "ROUND(1.0+2.0,3.0*4.0)"},
      {"=\"ab\"&TRUE", "\"ab\"&TRUE"},
      {"=$A$1+B$2", "$A$1+B$2"},
      // the memory-function token is skipped as a reader should
      {"=SUM((A1):B2)", "SUM(A1:B2)"},
  };
  TXLSFormulaParser Parser(LinkTable);
  std::vector<std::string> Tokens;
  for (const auto& Case : Cases) Tokens.push_back(Parser.Parse(Case.Formula));
  const std::vector<std::string> Read = XlrdDecompile(Tokens);
  ASSERT_EQ(Read.size(), std::size(Cases));
  for (size_t I = 0; I < Read.size(); ++I) EXPECT_EQ(Read[I], Cases[I].ReadBack) << Cases[I].Formula;
}

}  // namespace
}  // namespace qm::xlswriter::testing
