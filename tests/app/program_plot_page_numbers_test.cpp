// The plot page's numbers through the real program without a screen: its
// overall row shows no dispersion or keyness (a key word's), and its column
// totals, saved in a workbook, are those of the key words alone: the
// overall row was counted as a key word and the last key word left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

class ProgramPlotPageNumbersTest : public ProgramScriptTest {
protected:
  // A text whose key words stand 80, 24 and 20 times (and the reference
  // corpus of the fixtures), its key words made from the command line.
  void SetUp() override {
    ProgramScriptTest::SetUp();
    std::ofstream text(PathOf("text.txt"));
    for (int i = 0; i < 120; ++i)
      text << (i % 2 == 0 ? "ALPHA" : i % 6 == 1 ? "OMEGA" : i % 6 == 3 ? "GAMMA" : "ALPHA") << (i % 10 == 9 ? " .\n" : " ");
    text << "OMEGA OMEGA OMEGA OMEGA .\n";
    std::filesystem::create_directories(fFolder / "home");
    std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
  }
};

// Compute > Column totals on the plot page, then Save As > Excel: the
// Hits and Keyness columns' Sum, Maximum and Minimum are those of the key
// words' rows; the overall row's Dispersion and Keyness cells are empty.
TEST_F(ProgramPlotPageNumbersTest, ColumnTotalsAreThoseOfTheKeyWordsAndTheOverallRowHasNoKeyness) {
  ASSERT_EQ(RunProgram("page plot\nwait-idle\ncommand 114\nwait-idle\ncommand 28\n"
                       "set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/plot.xls\n"
                       "click TSaveAsTxtDlgFeb2012.OKButton\nwait-idle\nquit\n",
                       "_QMOKToDoXQ yes\n_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM,
                       "'" + PathOf("text.txt") + "'"),
            0)
      << ProgramSaid();
  // The key words' and the overall rows counted; whether the statistics
  // are those worked out; the overall row's two cells. Then the figures.
  const std::string read = XlrdSays(
      "s = b.sheet_by_index(0); "
      "h = next(r for r in range(s.nrows) if 'Key word' in s.row_values(r)); "
      "heads = s.row_values(h); w = heads.index('Key word'); "
      "rows = [s.row_values(r) for r in range(h + 1, s.nrows) if s.cell_value(r, w) != '']; "
      "kws = [r for r in rows if r[w] != 'Overall']; "
      "over = [[r[heads.index(c)] for c in ('Dispersion', 'Keyness')] for r in rows if r[w] == 'Overall']; "
      "stats = lambda c: [round(s.cell_value(r, heads.index(c)), 2) for r in range(2, 5)]; "
      "worked = lambda c: [round(f(r[heads.index(c)] for r in kws), 2) for f in (sum, max, min)]; "
      "print(len(kws), len(over), stats('Hits') == worked('Hits'), stats('Keyness') == worked('Keyness'), over); "
      "print(stats('Hits'), worked('Hits'), stats('Keyness'), worked('Keyness'))",
      fFolder / "plot.xls");
  EXPECT_EQ(read.substr(0, read.find('\n')), "3 1 True True [['', '']]") << read;
}

}  // namespace
}  // namespace qm::app::testing
