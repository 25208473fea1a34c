// The real `keywords` program run without a screen by a script
// ($QM_SCRIPT), its dialogs answered from $QM_ANSWERS: the plot page of a
// list of several texts, a plot exported as a workbook, the comparison's
// progress, the workbook as shown, column totals in a workbook saved at
// once, letters typed on a grid and in the getting-started window's
// boxes, the colour-categories dialog's controls
// and the wizard's word lists kept from one run to the next, and the
// program as installed. The demo's own script runs in program_demo_test.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/utf.h"
#include "tests/app/program_script_support.h"
#include "views/my_ini_file.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// The rows the plot page's grid shows, as the snapshot's transcript line
// places them; empty when the line is missing.
std::string PlotRowsShown(const std::string& transcript) {
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("grid GvStringGridPlot ")) return line.substr(line.find("; rows"));
  return {};
}

// Key words of a word list of several texts have no plot: the plot page
// shows the same rows before the list is saved and once it is reopened.
TEST_F(ProgramScriptTest, AListOfSeveralTextsReopensWithThePlotPageItHad) {
  keywords::testing::TWordListFixture several = TextFixture(u"/texts/first.txt");
  several.texts.push_back(u"/texts/second.txt");
  keywords::testing::SavedWordList(several, PathOf("several.lst"));
  ASSERT_EQ(RunProgram(MakeKeyWordsOf("several.lst") + R"(page plot
wait-idle
snapshot REzuzOdeZadaz before.png
command 1
wait-idle
quit
)",
                       "save @OUT@/several.qkw\n"),
            0)
      << ProgramSaid();
  const std::string before = PlotRowsShown(ReadFile(fFolder / "transcript.txt"));
  ASSERT_FALSE(before.empty()) << ReadFile(fFolder / "transcript.txt");
  ASSERT_EQ(RunProgram("page plot\nwait-idle\nsnapshot REzuzOdeZadaz after.png\nquit\n", "", QM_KEYWORDS_PROGRAM,
                       "'" + PathOf("several.qkw") + "'"),
            0)
      << ProgramSaid();
  EXPECT_EQ(PlotRowsShown(ReadFile(fFolder / "transcript.txt")), before) << ReadFile(fFolder / "transcript.txt");
}

// The plot page of a text's key words exported as a workbook: a sheet of
// its own heads the plot's divisions level with the list's heading row (it
// was left empty, as no column of a plot list asked for those headings).
TEST_F(ProgramScriptTest, APlotExportedAsAWorkbookHeadsItsDivisions) {
  {
    std::ofstream text(PathOf("text.txt"));
    for (int i = 0; i < 300; ++i)
      text << (i % 3 == 0 ? "ALPHA" : i % 3 == 1 ? "GAMMA" : "OMEGA") << (i % 10 == 9 ? " .\n" : " ");
  }
  std::filesystem::create_directories(fFolder / "home");
  std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
  ASSERT_EQ(ExportPlotPageOf("text.txt", 28, "plot.xls"), 0) << ProgramSaid();
  // Row 2 is the heading row; the key words follow it.
  EXPECT_EQ(XlrdSays("l = b.sheet_by_index(0); d = b.sheet_by_index(1); print(b.sheet_names()); "
                     "print(l.row_values(2), [l.cell_value(r, 1) for r in range(3, l.nrows)]); "
                     "print(d.nrows, d.row_values(2))",
                     fFolder / "plot.xls"),
            "['Quillmark list key-word plot', 'Plot divisions']\n"
            "['N', 'Key word', 'Dispersion', 'Keyness', 'Links', 'Hits', 'Plot'] "
            "['Overall', 'OMEGA', 'GAMMA', 'ALPHA']\n"
            "3 ['Divisions', '1/8', '2/8', '3/8', '4/8', '5/8', '6/8', '7/8', '8/8', '', 'First plot position']\n");
}

// A script's transcript begins before the program opens the text its
// command line names: it tells the status bar counting the text's types as
// its word list is made (where the count began and where it ended, the
// text's own number of them) and then the key words' entries.
TEST_F(ProgramScriptTest, TheTranscriptOfATextsRunTellsItsTypesCountedThenTheEntries) {
  // Some 600 kB; three words the reference lacks, again and again.
  constexpr int kNewWords = 100000;
  WriteTextOfNewWords(PathOf("types.txt"), kNewWords, "alpha zeta omega");
  std::filesystem::create_directories(fFolder / "home");
  std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
  ASSERT_EQ(RunProgram("wait-idle\nexpect [0-9]+ entries\nquit\n", "_QMDoYouWantToSaveXY no\n",
                       QM_KEYWORDS_PROGRAM, "'" + PathOf("types.txt") + "'"),
            0)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  const std::regex count(R"re(status REzuzOdeZadaz panel 0: "([0-9]+)")re");
  const std::regex entries(R"re(status REzuzOdeZadaz panel 0: "[0-9]+ entries")re");
  std::vector<int> counts;
  std::istringstream lines(transcript);
  bool entries_shown = false;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, count)) {
      EXPECT_FALSE(entries_shown) << "a count of types told after the entries: " << line;
      counts.push_back(std::stoi(match[1]));
    }
    entries_shown = entries_shown || std::regex_match(line, entries);
  }
  ASSERT_EQ(counts.size(), 2u) << transcript;
  EXPECT_LT(counts.front(), counts.back());
  EXPECT_EQ(counts.back(), kNewWords + 3);
  EXPECT_TRUE(entries_shown) << transcript;
}

// The comparison's percentages on the status bar, 1% to 99% in order.
std::string EveryPercentInOrder() {
  std::string percents;
  for (int percent = 1; percent < 100; ++percent)
    percents += "status REzuzOdeZadaz panel 0: \"" + std::to_string(percent) + "%\"\n";
  return percents;
}

// A text of several hundred words: the comparison, which looks its words
// up on several threads, shows the progress of every word, in order, as
// it showed one word after another.
TEST_F(ProgramScriptTest, TheComparisonShowsEveryPercentInOrder) {
  SaveWordListOfNWords(PathOf("speech.lst"), 1000);
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "quit\n", ""), 0) << ProgramSaid();
  EXPECT_NE(ReadFile(fFolder / "transcript.txt").find(EveryPercentInOrder()), std::string::npos);
}

// The key words made again after File > Close, in the same run of the
// program: the second job shows its progress as the first did (the first
// job's end hid the display until a job shows it again).
TEST_F(ProgramScriptTest, EveryKeyWordJobShowsItsProgressNotTheFirstAlone) {
  SaveWordListOfNWords(PathOf("speech.lst"), 1000);
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 26\nwait-idle\n" + std::string(kMakeKeyWords) + "quit\n",
                       "_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  const std::string made = "click TFormStartWizardK.Make1Button";
  const std::size_t second = transcript.find(made, transcript.find(made) + made.size());
  ASSERT_NE(second, std::string::npos) << transcript;
  EXPECT_NE(transcript.find(EveryPercentInOrder(), second), std::string::npos) << transcript.substr(second);
}

// File > Save As > "Excel spreadsheet, as shown": the grid's own workbook,
// its key words under the heading row when the dialog's "include headings"
// is ticked and without it when not. The person is asked "View the file
// now?" as after every export; a run without a screen then opens nothing
// on the desktop: it names the workbook in its transcript.
TEST_F(ProgramScriptTest, TheWorkbookAsShownHoldsTheGridWithTheHeadingsChosenAndOpensNothingWithoutAScreen) {
  fs::create_directories(fFolder / "bin");
  const fs::path opener = fFolder / "bin" / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > '" << PathOf("opened.txt") << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  for (const bool headings : {true, false}) {
    SCOPED_TRACE(headings ? "headings ticked" : "headings not ticked");
    const std::string workbook = headings ? "with-headings.xls" : "without-headings.xls";
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 199\nset TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/" +
                             workbook + "\ncheck TSaveAsTxtDlgFeb2012.IncludeHeadings " + (headings ? "1" : "0") +
                             "\nclick TSaveAsTxtDlgFeb2012.OKButton\nwait-idle\nquit\n",
                         "_QMViewFileNow yes\n_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid();

    const std::string cells = WorkbookCells(fFolder / workbook);
    EXPECT_EQ(cells.find("'Key word'") != std::string::npos, headings) << "the heading row: " << cells;
    EXPECT_NE(cells.find("'ALPHA'"), std::string::npos) << cells;
    EXPECT_NE(cells.find("'GAMMA'"), std::string::npos) << cells;
    const std::string transcript = ReadFile(fFolder / "transcript.txt");
    const std::size_t asked = transcript.find("dialog _QMViewFileNow");
    EXPECT_NE(asked, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("saved file: with a screen, " + PathOf(workbook) + " would be opened on the desktop",
                              asked == std::string::npos ? 0 : asked),
              std::string::npos)
        << transcript;
    EXPECT_FALSE(fs::exists(fFolder / "opened.txt"));
  }
}

// The same with rows 1 to 3 of the key-word column selected: the dialog
// ticks "selection only" and names the heading row and those rows, the
// row numbers and that column; the workbook holds those and nothing else.
TEST_F(ProgramScriptTest, TheWorkbookAsShownHoldsTheRowsAndColumnsChosen) {
  SaveWordListOfNWords(PathOf("speech.lst"), 10);
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "grid KWs select 1 1 1 3\ncommand 199\n"
                                                    "set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/chosen.xls\n"
                                                    "click TSaveAsTxtDlgFeb2012.OKButton\nwait-idle\nquit\n",
                       "_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  // The cells that hold something, row by row: the heading row, then the
  // first three rows, the key words of highest keyness.
  EXPECT_EQ(XlrdSays("s = b.sheet_by_index(0); "
                     "print([[v for v in s.row_values(r) if v != ''] for r in range(s.nrows) if any(s.row_values(r))])",
                     fFolder / "chosen.xls"),
            "[['N', 'Key word'], [1.0, 'WG'], [2.0, 'WF'], [3.0, 'WE']]\n")
      << ProgramSaid();
}

// Compute > Column totals, then Save As > Excel at once: the workbook's
// statistics are those of the list's rows (they were 0 while the export
// read the headings the grid had copied before the totals were computed).
TEST_F(ProgramScriptTest, ColumnTotalsJustComputedAreTheWorkbooksStatistics) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) +
                           "command 114\nwait-idle\ncommand 28\nset TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/totals.xls\n"
                           "click TSaveAsTxtDlgFeb2012.OKButton\nwait-idle\nquit\n",
                       "_QMOKToDoXQ yes\n_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  // The Freq. column's Sum, Max, Min and Mean, then the same worked out
  // from its cells below the heading row.
  const std::string read = XlrdSays(
      "s = b.sheet_by_index(0); "
      "h = next(r for r in range(s.nrows) if 'Key word' in s.row_values(r)); "
      "f = s.row_values(h).index('Freq.'); "
      "v = [x for x in s.col_values(f, h + 1) if x != '']; "
      "print(s.cell_value(1, 0), [s.cell_value(r, 0) for r in range(2, 6)]); "
      "print([round(s.cell_value(r, f), 2) for r in range(2, 6)]); "
      "print([round(x, 2) for x in (sum(v), max(v), min(v), sum(v) / len(v))])",
      fFolder / "totals.xls");
  std::istringstream lines(read);
  std::string labels, statistics, worked_out;
  std::getline(lines, labels);
  std::getline(lines, statistics);
  std::getline(lines, worked_out);
  EXPECT_EQ(labels, "Basic statistics ['Sum', 'Maximum', 'Minimum', 'Mean']") << read;
  EXPECT_EQ(statistics, worked_out) << read;
  EXPECT_NE(statistics, "[0.0, 0.0, 0.0, 0.0]") << read;
}

// Letters a script types on the key-word grid choose the row whose word
// they begin, as a person's typing does on the screen (the grid acts on
// the keys, not on the characters the script alone used to send).
TEST_F(ProgramScriptTest, LettersTypedOnTheKeyWordGridChooseTheirRow) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) +
                           "type REzuzOdeZadaz.GvStringGridKWs gam\nwait-idle\ncommand 22\nwait-idle\nquit\n",
                       "_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  const std::size_t typed = transcript.find("type REzuzOdeZadaz.GvStringGridKWs gam");
  ASSERT_NE(typed, std::string::npos) << transcript;
  EXPECT_NE(transcript.find("panel 8: \"GAMMA\"", typed), std::string::npos) << transcript.substr(typed);
  EXPECT_NE(ReadFile(fFolder / "clipboard-1.txt").find("\tGAMMA"), std::string::npos) << transcript.substr(typed);
}

// The getting-started window's boxes of word lists take what a script
// types there, as a person's typing: the key words are made of the lists
// typed. Typing there once the window is hidden (the job begun) stops the
// script saying so.
TEST_F(ProgramScriptTest, NamesTypedInTheGettingStartedBoxesAreTakenAndAHiddenWindowIsSaid) {
  ASSERT_EQ(RunProgram("command 8\nwait-idle\ntype TFormStartWizardK.ElFileNameEditTexts @OUT@/speech.lst\n"
                       "type TFormStartWizardK.ElFileNameEditRefCorpus @OUT@/corpus.lst\n"
                       "click TFormStartWizardK.Make1Button\nwait-idle\nexpect [0-9]+ entries\n"
                       "type TFormStartWizardK.ElFileNameEditTexts xyz\nquit\n",
                       "_QMDoYouWantToSaveXY no\n"),
            3)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  EXPECT_NE(transcript.find("type TFormStartWizardK.ElFileNameEditTexts xyz: ElFileNameEditTexts is on the window "
                            "TFormStartWizardK, which is hidden"),
            std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("took none of the keys typed"), std::string::npos) << transcript;
}

// Help (F1) in a run without a screen opens nothing on the desktop, as a
// saved file is not opened: the transcript names the page instead.
TEST_F(ProgramScriptTest, HelpOpensNothingWithoutAScreen) {
  fs::create_directories(fFolder / "bin");
  const fs::path opener = fFolder / "bin" / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > '" << PathOf("opened.txt") << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  ASSERT_EQ(RunProgram("command 144\nwait-idle\nquit\n", ""), 0) << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  const std::size_t named = transcript.find("document: with a screen, ");
  ASSERT_NE(named, std::string::npos) << transcript;
  EXPECT_NE(transcript.find(".htm would be opened on the desktop", named), std::string::npos) << transcript;
  EXPECT_FALSE(fs::exists(fFolder / "opened.txt"));
}

// About names the program's version, as its crash reports do.
TEST_F(ProgramScriptTest, AboutNamesTheProgramsVersion) {
  ASSERT_EQ(RunProgram("command 145\nwait-idle\nquit\n", ""), 0) << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  EXPECT_NE(transcript.find(std::string("for Linux, version ") + QM_PROGRAM_VERSION), std::string::npos)
      << transcript;
}

TEST_F(ProgramScriptTest, TheColourCategoriesDialogKeepsItsControlsFromOneRunToTheNext) {
  const std::string kept = PathOf("home/recent_colour_categories.ini");
  fs::create_directories(fFolder / "home");
  {
    // What an earlier run left.
    views::TMyIniFile file(kept);
    file.WriteMultiString(u"ElCombo1", {u"ing", u"ed"});
    file.WriteInteger(u"ElCombo1", u"i", 0);
    file.WriteInteger(u"GvSpinEdit2", u"value", 9);
    file.WriteInteger(u"GvOfficeRadioGroup1", u"i", 2);
    ASSERT_TRUE(file.UpdateFile());
  }
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(command 194
wait-idle
set TFormColourCategories.ElCombo2 dog
quit
)",
                       ""),
            0)
      << ProgramSaid();

  // The states the dialog was given when it opened, with the user's change.
  const views::TMyIniFile file(kept);
  EXPECT_EQ(file.ReadMultiString(u"ElCombo1"), (std::vector<std::u16string>{u"ing", u"ed"}));
  EXPECT_EQ(file.ReadInteger(u"ElCombo1", u"i", -1), 0);
  EXPECT_EQ(file.ReadMultiString(u"ElCombo2"), std::vector<std::u16string>{u"dog"});
  EXPECT_EQ(file.ReadInteger(u"GvSpinEdit1", u"value", 0), 1);
  EXPECT_EQ(file.ReadInteger(u"GvSpinEdit2", u"value", 0), 9);
  EXPECT_EQ(file.ReadInteger(u"GvOfficeRadioGroup1", u"i", -1), 2);
}

// A place file damaged by hand or by another program: the preview still
// opens on the (headless) screen of 1920 x 1080, no larger than it, and is
// pictured.
TEST_F(ProgramScriptTest, ThePrintPreviewOpensOnTheScreenWhateverItsKeptPlace) {
  for (const char* kept : {"Left=2147483647\nTop=0\nWidth=1\nHeight=1\n", "Left=0\nTop=0\nWidth=32767\nHeight=32767\n",
                           "Left=100\nTop=50\nWidth=40000\nHeight=900\n"}) {
    SCOPED_TRACE(kept);
    fs::create_directories(fFolder / "home");
    std::ofstream(PathOf("home/print preview.ini")) << "[PrintPreview]\n" << kept;
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 5\nwait-idle\nsnapshot TQMFormPrintPreview preview.png\nquit\n",
                         ""),
              0)
        << ProgramSaid();
    const std::string transcript = ReadFile(fFolder / "transcript.txt");
    std::smatch size;
    ASSERT_TRUE(std::regex_search(transcript, size, std::regex(R"(snapshot of TQMFormPrintPreview -> .* \((\d+)x(\d+);)")))
        << transcript;
    EXPECT_LE(std::stoi(size[1]), 1920);
    EXPECT_LE(std::stoi(size[2]), 1080);
  }
}

// The word lists chosen in the wizard are there again when it opens in the
// next run: the reference corpus kept in the key-word settings, the texts'
// list as the word-list tool's last file. A person's own lines and
// comments in those files stay.
TEST_F(ProgramScriptTest, TheWizardsChoicesAreKeptForTheNextRun) {
  fs::create_directories(fFolder / "home");
  const std::string own_keywords = "# my settings for the 1990s texts\nmin_frequency = 4\n";
  const std::string own_scalars = "# kept by hand\nRandomRange=70\n";
  std::ofstream(PathOf("home/keywords_settings.txt")) << own_keywords;
  std::ofstream(PathOf("home/settings.txt")) << own_scalars;
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "quit\n", ""), 0) << ProgramSaid();

  const std::string keywords_settings = ReadFile(fFolder / "home/keywords_settings.txt");
  EXPECT_EQ(keywords_settings, own_keywords + "\n# The reference corpus: a word-list file the texts' words are compared "
                                              "with. Empty: none chosen yet (key words cannot be made from a text "
                                              "without one). Default: \"\"\nreference_corpus = \"" +
                                   PathOf("corpus.lst") + "\"\n");
  // The key words saved are this tool's last file, kept as they were saved.
  EXPECT_EQ(ReadFile(fFolder / "home/settings.txt"), own_scalars + "LastFileName.tool0=" + PathOf("speech.lst") +
                                                         "\nLastFileName.tool2=" + PathOf("speech.qkw") + "\n");

  // The next run: the wizard opens with both lists and makes the key words
  // at once.
  ASSERT_EQ(RunProgram(R"(command 8
click TFormStartWizardK.Make1Button
wait-idle
expect [0-9]+ entries
quit
)",
                       ""),
            0)
      << ProgramSaid();
  EXPECT_EQ(ReadFile(fFolder / "home/keywords_settings.txt"), keywords_settings) << "a choice made again is one line";
}

// The program as `make install` puts it under a scratch root: the files a
// desktop needs, each accepted by the desktop's own checker, and a manual
// page that renders.
class InstalledProgramTest : public ProgramScriptTest {
protected:
  void SetUp() override {
    ProgramScriptTest::SetUp();
    const std::string command = "DESTDIR='" + PathOf("root") + "' cmake --install '" QM_BUILD_DIR
                                "' --prefix /usr > '" + PathOf("install.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(fFolder / "install.txt");
  }

  fs::path Installed(const std::string& path) const { return fFolder / "root/usr" / path; }

  // Runs command, its output in checker.txt; true when it succeeds.
  bool Checks(const std::string& command) {
    return std::system((command + " > '" + PathOf("checker.txt") + "' 2>&1").c_str()) == 0;
  }
  std::string CheckerSaid() { return ReadFile(fFolder / "checker.txt"); }
};

TEST_F(InstalledProgramTest, EveryFileOfTheDesktopIsInstalledAndPassesItsChecker) {
  for (const char* path :
       {"bin/keywords", "share/applications/org.quillmark.Keywords.desktop",
        "share/metainfo/org.quillmark.Keywords.metainfo.xml", "share/mime/packages/org.quillmark.Keywords.xml",
        "share/icons/hicolor/scalable/apps/org.quillmark.Keywords.svg",
        "share/icons/hicolor/48x48/apps/org.quillmark.Keywords.png", "share/man/man1/keywords.1",
        "share/quillmark-keywords/help/getting_started.htm",
        "share/quillmark-keywords/help/default-settings/keywords_settings.txt"})
    EXPECT_TRUE(fs::exists(Installed(path))) << path;

  EXPECT_TRUE(Checks("desktop-file-validate '" + Installed("share/applications/org.quillmark.Keywords.desktop").string() +
                     "'"))
      << CheckerSaid();
  EXPECT_TRUE(Checks("appstreamcli validate --no-net '" +
                     Installed("share/metainfo/org.quillmark.Keywords.metainfo.xml").string() + "'"))
      << CheckerSaid();
  // The file types go into a MIME database of their own: a .qkw is known.
  ASSERT_TRUE(Checks("update-mime-database '" + Installed("share/mime").string() + "'")) << CheckerSaid();
  EXPECT_NE(ReadFile(Installed("share/mime/globs2")).find("application/x-quillmark-keywords:*.qkw"),
            std::string::npos);
  // The manual page renders without a warning and carries the usage.
  ASSERT_TRUE(Checks("MANWIDTH=80 man --warnings -l '" + Installed("share/man/man1/keywords.1").string() + "'"))
      << CheckerSaid();
  const std::string page = CheckerSaid();
  EXPECT_EQ(page.find("warning"), std::string::npos) << page;
  for (const char* part : {"SYNOPSIS", "keywords [/log [log file]]", "ENVIRONMENT", "QM_SCRIPT", "keywords.clf"})
    EXPECT_NE(page.find(part), std::string::npos) << part << " in\n" << page;
}

// Started from another folder with a saved list's path, the installed
// program opens the list and its Help command finds the installed page
// (without a screen the transcript names the page it would open). Where
// no page is installed, the user is told so in a message.
TEST_F(InstalledProgramTest, TheInstalledProgramOpensASavedListFromAnotherFolderAndFindsItsHelp) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 1\nwait-idle\nquit\n", "save @OUT@/speech.qkw\n"), 0)
      << ProgramSaid();
  fs::create_directories(fFolder / "elsewhere");

  const std::string program = Installed("bin/keywords").string();
  ASSERT_EQ(RunProgram("command 144\nwait-idle\nquit\n", "", program, "../speech.qkw", fFolder / "elsewhere"), 0)
      << ProgramSaid();
  EXPECT_NE(ProgramSaid().find("../speech.qkw: 3 key words"), std::string::npos) << ProgramSaid();
  EXPECT_EQ(ProgramSaid().find("cannot be opened"), std::string::npos) << ProgramSaid();
  EXPECT_NE(ProgramSaid().find("document: with a screen, " +
                               Installed("share/quillmark-keywords/help/KeyWords_info.htm").string() +
                               " would be opened on the desktop"),
            std::string::npos)
      << ProgramSaid();

  fs::remove_all(Installed("share/quillmark-keywords"));
  ASSERT_EQ(RunProgram("command 144\nwait-idle\nquit\n", "", program, "../speech.qkw", fFolder / "elsewhere"), 0)
      << ProgramSaid();
  EXPECT_NE(ProgramSaid().find("KeyWords_info.htm cannot be opened"), std::string::npos) << ProgramSaid();
}

// Edit > Reduce to N asks how many entries to keep in a one-line box
// offering them all; a number below the count, confirmed, keeps that
// many. Any other answer keeps every one, and the user is told why.
TEST_F(ProgramScriptTest, ReduceToNKeepsTheNumberTypedWhenItIsBelowTheCountOrSaysWhyNot) {
  const std::string out_of_range = "Nothing was reduced: the list has 3 entries; the number to keep must be from 1 to 2, not ";
  struct TCase {
    const char* typed;
    const char* kept;
    std::string said;  // why nothing was reduced; empty when reduced
  };
  const TCase cases[] = {
      {"2", "2 entries", ""},
      {" 2 ", "2 entries", ""},
      {"0", "3 entries", out_of_range + "0."},
      {"3", "3 entries", out_of_range + "3."},
      {"-1", "3 entries", out_of_range + "-1."},
      {"2147483647", "3 entries", out_of_range + "2147483647."},
      {"99999999999", "3 entries", out_of_range + "99999999999."},
      {"1e3", "3 entries",
       "Nothing was reduced: \"1e3\" is not a whole number. Type how many entries to keep, from 1 to 2."},
      {"", "3 entries", "Nothing was reduced: no number was typed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "expect 3 entries\ncommand 21\nset TInputQueryDialog.ValueEdit \"" +
                             c.typed + "\"\nclick TInputQueryDialog.OKButton\nwait-idle\nquit\n",
                         "ReduceDataOK ok\n_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid();
    const std::string transcript = ReadFile(PathOf("transcript.txt"));
    const std::size_t said = transcript.rfind("status REzuzOdeZadaz panel 0: ");
    ASSERT_NE(said, std::string::npos) << transcript;
    EXPECT_EQ(transcript.substr(said, transcript.find('\n', said) - said),
              std::string("status REzuzOdeZadaz panel 0: \"") + c.kept + "\"");
    const std::size_t refused = transcript.find("dialog ReduceDataRefused ");
    if (c.said.empty()) {
      EXPECT_EQ(refused, std::string::npos) << transcript;
      continue;
    }
    ASSERT_NE(refused, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"" + c.said + "\"", refused), std::string::npos) << transcript.substr(refused);
  }
}

}  // namespace
}  // namespace qm::app::testing
