// The dialogs of the real program on a (virtual) screen, driven by its
// script: each dialog the menus open is opened by its command and pictured,
// and each picture is at least as large as the dialog's controls reach; the grid is exported as
// text, XML, workbook and RTF through the save-as dialog, and each file is
// read back; the save-as dialog's window on the screen is as large as the
// form it shows, and each time it shows a name typed lands in its file
// box; a form whose window the desktop destroys closes, and the
// next commands work; the search statistics' counts stand right-aligned.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/ink_rows.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// The dialogs the program shows as it makes its key words, asks before
// listing texts and closes with unsaved results, answered as a person would.
constexpr const char* kAnswers = R"(_QMWordsCanBeIgnoredforConsistency ok
_QMNoTextsChosenSoUseTheseXY yes
_QMDoYouWantToSaveXY no
_QMViewFileNow no
_QMViewFileNow no
_QMViewFileNow no
_QMViewFileNow no
)";

// The key words made in the wizard from the fixture's word lists.
constexpr const char* kMakeKeyWords = R"(command 8
set TFormStartWizardK.ElFileNameEditTexts @DIR@/address.lst
set TFormStartWizardK.ElFileNameEditRefCorpus @DIR@/corpus.lst
snapshot TFormStartWizardK wizard.png
click TFormStartWizardK.Make1Button
wait-idle
)";

// From the main window's top left: the Compute menu's Clusters item, as
// the menu stands on the key-word page; and what the transcript says once
// the clusters are shown.
constexpr int kClustersItemX = 140, kClustersItemY = 72, kClustersItemWidth = 40, kClustersItemHeight = 12;
constexpr const char* kClustersShown = "panel 8: \"Cluster\"";

// A menu command, the dialog it opens, and the script lines that close the
// dialog after its picture (none for a window that stays open).
struct TDialogRoad {
  int command;
  const char* form;
  const char* picture;
  const char* closing;
};

const TDialogRoad kRoads[] = {
    {2, "TSaveAsTxtDlgFeb2012", "save-as-text",
     "set TSaveAsTxtDlgFeb2012.FileNameEdit @DIR@/kws.txt\nclick TSaveAsTxtDlgFeb2012.OKButton\n"},
    {24, "TSaveAsTxtDlgFeb2012", "save-as-xml",
     "set TSaveAsTxtDlgFeb2012.FileNameEdit @DIR@/kws.xml\nclick TSaveAsTxtDlgFeb2012.OKButton\n"},
    {28, "TSaveAsTxtDlgFeb2012", "save-as-workbook",
     "set TSaveAsTxtDlgFeb2012.FileNameEdit @DIR@/kws.xls\ncheck TSaveAsTxtDlgFeb2012.IncludeHeadings 1\n"
     "click TSaveAsTxtDlgFeb2012.OKButton\n"},
    {184, "TSaveAsTxtDlgFeb2012", "save-as-rtf",
     "set TSaveAsTxtDlgFeb2012.FileNameEdit @DIR@/kws.rtf\nclick TSaveAsTxtDlgFeb2012.OKButton\n"},
    {85, "TFormDeleteIf", "delete-if", "set TFormDeleteIf.EditContains ZZZ\nclick TFormDeleteIf.ButtonOK\n"},
    {180, "TFormSetColumnEdit", "set-column", "click TFormSetColumnEdit.Cancel\n"},
    {6, "TFormExtraDetails", "extra-details", ""},
    {29, "TFormColumns", "columns", "click TFormColumns.OKButton\n"},
    {52, "TFormColumns", "new-column",
     "set TFormColumns.ElComboBoxCalculator \"\\\"Freq.\\\"*2\"\nclick TFormColumns.ComputeOKButton\n"},
    {37, "TFormSummaryStats", "summary-statistics", ""},
    {194, "TFormColourCategories", "colour-categories", ""},
    {17, "TSearchReplaceDlg", "search-replace", ""},
    {5, "TQMFormPrintPreview", "print-preview", ""},
    {164, "TFormLangChange", "change-language", ""},
};

std::string Replaced(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("@DIR@")) != std::string::npos;) text.replace(at, 5, folder);
  return text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a command of the desktop's Python prints (Debian's, which sees
// Debian's readers of workbooks), its errors included.
std::string PythonSays(const TVirtualScreen& screen, const std::string& program, const fs::path& file) {
  return screen.Run("/usr/bin/python3 -c \"" + program + "\" '" + file.string() + "' 2>&1").value_or("python3 failed");
}

// The picture the transcript names for the form holds the form's controls:
// it is at least as large as they reach, of a usable size, and shows them.
void ExpectHoldsItsControls(const std::string& transcript, const std::string& form, const fs::path& png) {
  SCOPED_TRACE(png.filename().string());
  const std::regex line("snapshot of " + form + " -> .*" + png.filename().string() +
                        R"( \((\d+)x(\d+); its controls reach (\d+)x(\d+)\))");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(transcript, found, line)) << "no picture of " << form;
  const int width = std::stoi(found[1]), height = std::stoi(found[2]);
  EXPECT_GE(width, std::stoi(found[3]));
  EXPECT_GE(height, std::stoi(found[4]));
  EXPECT_GE(width, 200);
  EXPECT_GE(height, 70);
  const TBitmap picture = ReadPng(png.string());
  ASSERT_EQ(picture.Width(), width);
  ASSERT_EQ(picture.Height(), height);
  const TColor background = picture.Pixel(0, 0);
  int32_t drawn = 0;
  for (int32_t y = 0; y < height; y += 2)
    for (int32_t x = 0; x < width; x += 2) drawn += picture.Pixel(x, y) != background;
  EXPECT_GT(drawn, 100) << "the picture shows no controls";
}

// A list where the snapshot's transcript places it on its form, and how
// many items it holds.
struct TListPlace {
  std::string name;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t items = 0;
};

// The lists (or memos, the kind "memo") the transcript places on the form
// of that picture, with how many items or lines each holds.
std::vector<TListPlace> ListsInSnapshot(const std::string& transcript, const std::string& picture,
                                        const std::string& kind = "list") {
  const std::regex place(kind + R"( (\S+) at (\d+),(\d+) (\d+)x(\d+): (\d+) (items|lines))");
  std::vector<TListPlace> lists;
  bool after = false;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("snapshot of ")) after = line.find(picture) != std::string::npos;
    std::smatch found;
    if (after && std::regex_match(line, found, place))
      lists.push_back({found[1], std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4]), std::stoi(found[5]),
                       std::stoi(found[6])});
  }
  return lists;
}

// The colour counted most often.
TColor Commonest(const std::map<TColor, int32_t>& counts) {
  return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The lines of text a list shows in the picture: the runs of pixel rows
// inside its border where something differs from the list's background
// (its commonest colour), a row's text or a chosen row's bar.
int32_t ShownLines(const TBitmap& picture, const TListPlace& list) {
  constexpr int32_t kBorder = 3;
  const int32_t left = list.x + kBorder, right = std::min(list.x + list.width - kBorder, picture.Width());
  const int32_t top = list.y + kBorder, bottom = std::min(list.y + list.height - kBorder, picture.Height());
  std::map<TColor, int32_t> counts;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) ++counts[picture.Pixel(x, y)];
  if (counts.empty()) return 0;
  const TColor background = Commonest(counts);
  int32_t lines = 0;
  bool in_line = false;
  for (int32_t y = top; y < bottom; ++y) {
    bool inked = false;
    for (int32_t x = left; x < right && !inked; ++x) inked = picture.Pixel(x, y) != background;
    if (inked && !in_line) ++lines;
    in_line = inked;
  }
  return lines;
}

// What a list shows down its left edge, just inside its border: how high
// the area inside the border is, and how high the bar of its chosen row
// (the longest run of a colour other than the list's own); 0 when none.
struct TListRows {
  int32_t inside = 0;
  int32_t chosen = 0;
};

TListRows RowsShown(const TBitmap& picture, const TListPlace& list) {
  const int32_t x = list.x + 2;
  const TColor border = picture.Pixel(x, list.y);
  int32_t bottom = list.y + 1;
  while (bottom < std::min(list.y + list.height, picture.Height()) && picture.Pixel(x, bottom) != border) ++bottom;
  TListRows rows;
  rows.inside = bottom - list.y - 1;
  std::map<TColor, int32_t> counts;
  for (int32_t y = list.y + 1; y < bottom; ++y) ++counts[picture.Pixel(x, y)];
  if (counts.empty()) return rows;
  const TColor background = Commonest(counts);
  for (int32_t y = list.y + 1, run = 0; y < bottom; ++y) {
    run = picture.Pixel(x, y) != background && (run == 0 || picture.Pixel(x, y) == picture.Pixel(x, y - 1)) ? run + 1 : 0;
    rows.chosen = std::max(rows.chosen, run);
  }
  return rows;
}

class DialogsOnScreen : public ProgramOnScreen {
protected:
  void SetUp() override {
    ProgramOnScreen::SetUp();
    if (IsSkipped()) return;
    const fs::path text = fFolder / "address.txt";
    std::ofstream(text) << "ALPHA and BETA came to GAMMA . The end of ALPHA was near the GAMMA of BETA .\n";
    SavedStudyWordList(fFolder / "address.lst", Utf8ToUtf16(text.string()));
    SavedReferenceWordList(fFolder / "corpus.lst");
    fs::create_directories(Pictures());
    std::ofstream(fFolder / "run.answers") << kAnswers;
  }

  fs::path Pictures() const { return fFolder / "pictures"; }

  // The program on the screen, driven by the script; its dialogs answered.
  std::vector<std::pair<std::string, std::string>> Driving(const std::string& script, bool exit_when_done) {
    std::ofstream(fFolder / "run.qmscript") << Replaced(script, fFolder.string());
    return {{"QM_SCRIPT", (fFolder / "run.qmscript").string()},
            {"QM_ANSWERS", (fFolder / "run.answers").string()},
            {"QM_OUT", Pictures().string()},
            {"QM_EXIT_WHEN_IDLE", exit_when_done ? "1" : ""}};
  }

  // The columns form the command opens, pictured on the screen once it has
  // settled, and the lists its snapshot's transcript places on it, which
  // must be those named. The script's wait-idle before the snapshot goes on
  // only with the screen at rest: the colour lists slid to their chosen
  // rows and their scroll bars faded (pictured as soon as the form was
  // drawn, the back-colour list stood halfway through its slide, its chosen
  // row cut at the bottom).
  struct TColumnsFormOnScreen {
    TBitmap picture;
    std::vector<TListPlace> lists;
  };
  TColumnsFormOnScreen ColumnsFormOnScreen(int command, const std::string& name, const std::vector<std::string>& lists) {
    const std::string snapshot = name + ".png";
    TProgramRun program(fScreen, fFolder, {},
                        Driving(std::string(kMakeKeyWords) + "command " + std::to_string(command) +
                                    "\nwait-idle\nsnapshot TFormColumns " + snapshot + "\n",
                                false));
    TColumnsFormOnScreen shown;
    const std::string form = fScreen.WaitForWindow("^Columns", kWindowMs);
    EXPECT_FALSE(form.empty()) << "no columns form; the program said: " << program.Errors();
    if (form.empty() || !fScreen.WaitForFile(Pictures() / snapshot, kWindowMs)) return shown;
    // The transcript names the lists after the picture is written.
    if (!lists.empty()) {
      EXPECT_TRUE(program.WaitForErrors("list " + lists.back() + " at", kWindowMs));
    }
    shown.lists = ListsInSnapshot(program.Errors(), snapshot);
    std::vector<std::string> names;
    for (const TListPlace& list : shown.lists) names.push_back(list.name);
    EXPECT_EQ(names, lists) << program.Errors();
    const auto size = fScreen.WindowSize(form);
    EXPECT_TRUE(size.has_value());
    if (!size || !fScreen.WaitForDrawing(form, 0, 0, size->first, size->second, kWindowMs)) return shown;
    const fs::path png = fFolder / (name + "-on-screen.png");
    EXPECT_TRUE(fScreen.WindowPicture(form, png));
    KeepPicture(png);
    shown.picture = ReadPng(png.string());
    // The program, its form still open, is ended with the run.
    return shown;
  }
};

TEST_F(DialogsOnScreen, EachDialogOfTheMenusShowsAllItsControlsAndTheExportsAreWritten) {
  std::string script = kMakeKeyWords;
  for (const TDialogRoad& road : kRoads) {
    script += "command " + std::to_string(road.command) + "\nwait-idle\n";
    script += "snapshot " + std::string(road.form) + " " + road.picture + ".png\n";
    script += road.closing;
    script += "wait-idle\n";
  }
  script += "quit\n";
  TProgramRun program(fScreen, fFolder, {}, Driving(script, true));
  ExpectEnded(program);
  const std::string transcript = program.Errors();
  ExpectHoldsItsControls(transcript, "TFormStartWizardK", Pictures() / "wizard.png");
  for (const TDialogRoad& road : kRoads) {
    SCOPED_TRACE("command " + std::to_string(road.command));
    const fs::path picture = Pictures() / (std::string(road.picture) + ".png");
    ExpectHoldsItsControls(transcript, road.form, picture);
    if (fs::exists(picture)) KeepPicture(picture);
  }

  // Each export read back: the key words of the fixture are in it.
  std::string text = ReadFile(fFolder / "kws.txt");
  std::erase(text, '\0');
  EXPECT_NE(text.find("ALPHA"), std::string::npos) << text;
  EXPECT_NE(text.find("Key word"), std::string::npos) << "the heading row";
  EXPECT_EQ(PythonSays(fScreen, "import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); "
                       "print(int('ALPHA' in d.documentElement.toxml()))",
                       fFolder / "kws.xml"),
            "1\n")
      << ReadFile(fFolder / "kws.xml");
  const std::string cells = PythonSays(fScreen, "import sys, xlrd; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                                       "print([s.cell_value(r, c) for r in range(s.nrows) for c in range(s.ncols)])",
                                       fFolder / "kws.xls");
  EXPECT_NE(cells.find("'ALPHA'"), std::string::npos) << cells;
  EXPECT_NE(cells.find("'Key word'"), std::string::npos) << cells;
  const std::string rtf = ReadFile(fFolder / "kws.rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf.substr(0, 100);
  EXPECT_NE(rtf.find("ALPHA"), std::string::npos);
  // Nothing was deleted: no row holds ZZZ.
  EXPECT_NE(text.find("GAMMA"), std::string::npos);
}

TEST_F(DialogsOnScreen, TheSaveAsDialogsWindowIsAsLargeAsTheFormItShows) {
  const std::string script = std::string(kMakeKeyWords) + "command 2\nsnapshot TSaveAsTxtDlgFeb2012 save-as.png\n";
  TProgramRun program(fScreen, fFolder, {}, Driving(script, false));
  const std::string dialog = fScreen.WaitForWindow("^Save as", kWindowMs);
  ASSERT_FALSE(dialog.empty()) << "no save-as dialog; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForFile(Pictures() / "save-as.png", kWindowMs));
  const TBitmap form = ReadPng((Pictures() / "save-as.png").string());
  const auto shell = fScreen.Run("xdotool getwindowgeometry --shell " + dialog);
  ASSERT_TRUE(shell.has_value());
  const auto value = [&](const std::string& name) {
    const std::size_t at = shell->find(name + "=");
    return at == std::string::npos ? 0 : std::stoi(shell->substr(at + name.size() + 1));
  };
  EXPECT_GE(value("WIDTH"), form.Width()) << *shell;
  EXPECT_GE(value("HEIGHT"), form.Height()) << *shell;
  ExpectPicture("save-as-on-screen");
}

// From the save-as dialog's bottom left: its OK button.
constexpr int kSaveAsOKX = 35, kSaveAsOKFromBottom = 22;

// A person exports three times in a run, typing each file's name over
// the name the dialog proposes: the first dialog ended by a click on OK,
// which took the focus, the second starts in its file box all the same,
// and the name typed lands there (it went nowhere, and OK asked for a file
// name); the second ended by Return in its file box, the third opens with
// the name it proposes selected, and the name typed replaces it (it went
// in front of it, and the export failed).
TEST_F(DialogsOnScreen, EverySaveAsTakesTheNameTypedInItsFileBox) {
  // A saved list: each dialog proposes a name of its own (whales.txt ...).
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")}, Driving("command 2\n", false));
  const std::string main = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(main.empty()) << "no main window; the program said: " << program.Errors();
  const std::string first = fScreen.WaitForWindow("^Save as plain text$", kWindowMs);
  ASSERT_FALSE(first.empty()) << "no save-as dialog; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.Type(first, (fFolder / "first.txt").string()));
  ASSERT_TRUE(fScreen.AnswerUntilGone(first, [&] { return fScreen.Click(first, kSaveAsOKX, kSaveAsOKFromBottom, true); },
                                      kWindowMs));
  ASSERT_TRUE(fScreen.WaitForFile(fFolder / "first.txt", kWindowMs)) << program.Errors();

  // File > Save As > the item the keys choose, from the keyboard; the name
  // typed in the file box and Return pressed there.
  const auto export_by_return = [&](const std::string& keys, const std::string& title, const std::string& name) {
    ASSERT_TRUE(fScreen.PressKeys(main, keys));
    const std::string dialog = fScreen.WaitForWindow(title, kWindowMs);
    ASSERT_FALSE(dialog.empty()) << "no dialog " << title << "; the program said: " << program.Errors();
    ASSERT_TRUE(fScreen.Type(dialog, (fFolder / name).string()));
    // A dialog asking for a file name would fail the wait, named.
    ASSERT_TRUE(fScreen.AnswerUntilGone(dialog, [&] { return fScreen.PressKeys(dialog, "Return"); }, kWindowMs));
    // What the export then says, saved or not, names the file.
    ASSERT_TRUE(program.WaitForErrors(name, kWindowMs)) << program.Errors();
    EXPECT_EQ(program.Errors().find("Cannot write"), std::string::npos) << "the name typed went beside the proposed one";
    EXPECT_TRUE(fScreen.WaitForFile(fFolder / name, kWindowMs)) << program.Errors();
  };
  export_by_return("alt+f a Down Return", "^Save as XML$", "second.xml");
  ASSERT_FALSE(HasFatalFailure());
  export_by_return("alt+f a Return", "^Save as plain text$", "third.txt");
  ASSERT_FALSE(HasFatalFailure());
  ExpectCleanExit(program, main);
}

// The script's end closes the program, and the question about the unsaved
// key words is one its answers leave to the person: asked once on the
// screen, answered there, and the program ends (the question's own idle
// moments used to close the main form again and again until the stack ran
// out).
TEST_F(DialogsOnScreen, AQuestionTheAnswersLeaveOpenAtTheScriptsEndIsAskedOfThePersonOnce) {
  for (const char* ending : {"quit\n", ""}) {
    SCOPED_TRACE(*ending ? "the script quits" : "the script ends");
    std::ofstream(fFolder / "run.answers") << "_QMWordsCanBeIgnoredforConsistency ok\n";
    TProgramRun program(fScreen, fFolder, {}, Driving(std::string(kMakeKeyWords) + ending, true));
    const std::string question = fScreen.WaitForWindow("^Confirm", kWindowMs);
    ASSERT_FALSE(question.empty()) << "no question; the program said: " << program.Errors();
    ASSERT_TRUE(fScreen.PressKeys(question, "alt+n"));
    ExpectEnded(program);
    const std::string transcript = program.Errors();
    EXPECT_NE(transcript.find("(by the user)"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("\" has changes"), std::string::npos) << "a question naming nothing: " << transcript;
    const std::string asked = "dialog _QMDoYouWantToSaveXY";
    EXPECT_EQ(transcript.find(asked, transcript.find(asked) + 1), std::string::npos)
        << "asked more than once: " << transcript;
  }
}

// A dialog the answers leave to the person holds the script: its next
// line runs once the person has answered, not while the dialog is up (the
// dialog's own loop has idle moments, which are not the program's).
TEST_F(DialogsOnScreen, TheScriptWaitsForTheDialogThePersonAnswers) {
  std::ofstream(fFolder / "run.answers") << "_QMWordsCanBeIgnoredforConsistency ok\nsave "
                                         << (fFolder / "made.qkw").string() << "\n_QMDoYouWantToSaveXY no\n";
  TProgramRun program(fScreen, fFolder, {},
                      Driving(std::string(kMakeKeyWords) + "command 1\nwait-idle\nexpect _QMSavedOK.*by.the.user\nquit\n",
                              true));
  ASSERT_NO_FATAL_FAILURE(AnswerDialogs(
      "^Information", 1, [this](const std::string& saved) { return fScreen.PressKeys(saved, "Return"); }));
  ExpectEnded(program);
  EXPECT_NE(program.Errors().find("quit: the main form closes"), std::string::npos) << program.Errors();
}

// Escape on a Yes-or-No question whose default is Yes declines it: the
// offer to view a file just saved, pressed away, opens nothing.
TEST_F(DialogsOnScreen, EscapeOnTheOfferToViewASavedFileIsNo) {
  std::ofstream(fFolder / "run.answers") << "_QMWordsCanBeIgnoredforConsistency ok\n_QMDoYouWantToSaveXY no\n";
  // The script ends with the question open (its later lines would run
  // while the question waits); the person presses Escape, then ends the
  // program.
  TProgramRun program(fScreen, fFolder, {},
                      Driving(std::string(kMakeKeyWords) + "command 2\n" + kRoads[0].closing, false));
  const std::string question = fScreen.WaitForWindow("^Confirm", kWindowMs);
  ASSERT_FALSE(question.empty()) << "no question; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(question, "Escape"));
  ASSERT_TRUE(fScreen.WaitForWindowGone(question, kWindowMs));
  ExpectCleanExit(program, fScreen.WaitForWindow(kMainWindow, kWindowMs));
  const std::string transcript = program.Errors();
  const std::size_t asked = transcript.find("dialog _QMViewFileNow");
  ASSERT_NE(asked, std::string::npos) << transcript;
  const std::string line = transcript.substr(asked, transcript.find('\n', asked) - asked);
  EXPECT_TRUE(line.ends_with("-> no (by the user)")) << line;
}


// The lists of the columns form, on its own page and inside its groups,
// show their items on the screen (the page under them used to paint over
// them, leaving white areas): each shows as many lines of text as it has
// items, or as fit in it.
TEST_F(DialogsOnScreen, EachListOfTheColumnsFormShowsItsItemsOnTheScreen) {
  // Rows on the screen are no taller than this at the desktop's font.
  constexpr int32_t kTallestRow = 30;
  struct TListsRoad {
    int command;
    const char* picture;
    std::vector<std::string> lists;
  };
  const TListsRoad roads[] = {
      {52, "new-column", {"StandardFunctions", "ListBoxCalculatorHeadings"}},
      {29, "columns", {"ListBoxHeadings", "TextColours", "BackColours"}},
  };
  for (const TListsRoad& road : roads) {
    SCOPED_TRACE(road.picture);
    const TColumnsFormOnScreen shown = ColumnsFormOnScreen(road.command, road.picture, road.lists);
    if (HasFailure()) return;
    for (const TListPlace& list : shown.lists) {
      SCOPED_TRACE(list.name);
      ASSERT_GT(list.items, 0);
      EXPECT_GE(ShownLines(shown.picture, list), std::min(list.items, list.height / kTallestRow));
    }
  }
}

// A list shows whole rows: the rows are as tall as the desktop's font makes
// them, the form's design gave the list its height, and the list is no
// taller than its whole rows. And each colour list shows its chosen colour
// (the back colour's, white, is the last item).
TEST_F(DialogsOnScreen, ListsOfTheColumnsFormShowWholeRowsAndTheirChosenRows) {
  const TColumnsFormOnScreen shown = ColumnsFormOnScreen(29, "columns", {"ListBoxHeadings", "TextColours", "BackColours"});
  ASSERT_FALSE(HasFailure());
  std::vector<TListRows> rows;
  for (const TListPlace& list : shown.lists) rows.push_back(RowsShown(shown.picture, list));
  // Every row of a form is as tall as the others: the tallest chosen row.
  int32_t row_height = 0;
  for (const TListRows& list : rows) row_height = std::max(row_height, list.chosen);
  ASSERT_GT(row_height, 10);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(shown.lists[i].name);
    EXPECT_EQ(rows[i].chosen, row_height) << "the chosen row is not shown whole";
    EXPECT_GE(rows[i].inside, row_height);
    EXPECT_EQ(rows[i].inside % row_height, 0) << rows[i].inside << " pixels inside the list's border";
  }
}

TEST_F(DialogsOnScreen, AFormWhoseWindowTheDesktopDestroysClosesAndTheNextCommandsWork) {
  TProgramRun program(fScreen, fFolder, {},
                      Driving(std::string(kMakeKeyWords) + "command 52\nwait-idle\nsnapshot TFormColumns shown.png\n",
                              false));
  const std::string form = fScreen.WaitForWindow("^Columns", kWindowMs);
  ASSERT_FALSE(form.empty()) << "no New column form; the program said: " << program.Errors();
  const std::string main = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(main.empty()) << program.Errors();
  // Closed once the screen is at rest (the script's snapshot follows its
  // wait for that), not merely once something of the form is drawn: GTK
  // goes on painting it, frame by frame, while its lists slide to their
  // chosen rows. A window destroyed while GTK paints it is the case of
  // DestroyedElsewhere's AsPainted moment.
  ASSERT_TRUE(fScreen.WaitForFile(Pictures() / "shown.png", kWindowMs)) << program.Errors();
  ASSERT_TRUE(fScreen.Run("xdotool windowclose " + form).has_value());
  ASSERT_TRUE(fScreen.WaitForWindowGone(form, kWindowMs));

  // Compute > Clusters. A click that comes while the closed form still
  // holds the main window's input is lost, so the menu's title is clicked
  // again until the menu shows.
  const auto place = fScreen.WindowPlace(main);
  ASSERT_TRUE(place.has_value());
  const int item_x = place->first + kClustersItemX, item_y = place->second + kClustersItemY;
  const auto closed_menu = fScreen.MeasureArea("root", item_x, item_y, kClustersItemWidth, kClustersItemHeight);
  ASSERT_TRUE(closed_menu.has_value());
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowMs);
  bool menu_shown = false;
  while (!menu_shown && std::chrono::steady_clock::now() < end && !program.WaitForExit(0)) {
    fScreen.Click(main, kComputeMenuX, kComputeMenuY, false);
    menu_shown = fScreen.WaitForDrawing("root", item_x, item_y, kClustersItemWidth, kClustersItemHeight, 1000,
                                        closed_menu);
  }
  ASSERT_TRUE(menu_shown) << "the Compute menu did not open; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.Click(main, kClustersItemX + kClustersItemWidth / 2, kClustersItemY + kClustersItemHeight / 2,
                            false));
  ASSERT_TRUE(program.WaitForErrors(kClustersShown, kWindowMs)) << "no clusters; the program said: " << program.Errors();

  // The layout command opens the same form; pressed again until it shows,
  // as above.
  std::string again;
  while (again.empty() && std::chrono::steady_clock::now() < end && !program.WaitForExit(0)) {
    fScreen.PressKeys(main, "ctrl+l");
    again = fScreen.WaitForWindow("^Columns", 1000);
  }
  ASSERT_FALSE(again.empty()) << "the program said: " << program.Errors();
  EXPECT_NE(again, form);
  ExpectPicture("columns-after-forced-close");
  ExpectCleanExit(program, main);
  EXPECT_EQ(program.Errors().find("X Window System error"), std::string::npos) << program.Errors();
  // Nor did GTK complain as it took the window down.
  for (const char* complaint : kToolkitComplaints)
    EXPECT_EQ(program.Errors().find(complaint), std::string::npos) << complaint << " in " << program.Errors();
}

// The rows of text inside a memo's border in a picture, on its commonest
// colour.
std::vector<TInkRow> InkRows(const TBitmap& picture, const TListPlace& memo) {
  constexpr int32_t kBorder = 3;
  const TRect inside{memo.x + kBorder, memo.y + kBorder, memo.x + memo.width - kBorder, memo.y + memo.height - kBorder};
  std::map<TColor, int32_t> counts;
  for (int32_t y = inside.Top; y < std::min(inside.Bottom, picture.Height()); ++y)
    for (int32_t x = inside.Left; x < std::min(inside.Right, picture.Width()); ++x) ++counts[picture.Pixel(x, y)];
  if (counts.empty()) return {};
  return qm::platform::testing::InkRows(picture, inside, Commonest(counts));
}

// Counts loaded from a file of searches, added up over the frequency
// column: the results memo shows one line per search, each ending at the
// memo's right edge, in the program's own picture of the form and on the
// screen alike; a count of one digit starts further right than a longer.
TEST_F(DialogsOnScreen, TheSearchStatisticsCountsStandRightAlignedInTheResults) {
  std::ofstream(fFolder / "searches.txt") << "ALPHA\nBETA\nZZZ\n";
  std::ofstream(fFolder / "run.answers", std::ios::app) << "open " << (fFolder / "searches.txt").string() << "\n";
  const std::string script = std::string(kMakeKeyWords) +
                             "command 37\n"
                             "wait-idle\n"
                             "click TFormSummaryStats.ButtonLoad\n"
                             "check TFormSummaryStats.CheckBoxCumulative 1\n"
                             "select TFormSummaryStats.ComboBoxCumulative 0\n"
                             "click TFormSummaryStats.ButtonSearch\n"
                             "wait-idle\n"
                             "snapshot TFormSummaryStats summary.png\n";
  TProgramRun program(fScreen, fFolder, {}, Driving(script, false));
  const std::string form = fScreen.WaitForWindow("^Search Statistics$", kWindowMs);
  ASSERT_FALSE(form.empty()) << "no search statistics window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForFile(Pictures() / "summary.png", kWindowMs)) << program.Errors();
  ASSERT_TRUE(program.WaitForErrors("memo ElMemoResults at", kWindowMs)) << program.Errors();
  const std::vector<TListPlace> memos = ListsInSnapshot(program.Errors(), "summary.png", "memo");
  const auto results = std::find_if(memos.begin(), memos.end(), [](const TListPlace& m) { return m.name == "ElMemoResults"; });
  ASSERT_NE(results, memos.end()) << program.Errors();
  ASSERT_EQ(results->items, 3) << "a line per search";
  KeepPicture(Pictures() / "summary.png");

  // How far in from the memo's right edge a row may end: its border and the
  // gap before the text (and, on the screen, the text view's own margin).
  constexpr int32_t kRightInset = 12;
  const auto expect_right_aligned = [&](const TBitmap& picture, const std::string& where) {
    SCOPED_TRACE(where);
    const std::vector<TInkRow> rows = InkRows(picture, *results);
    ASSERT_EQ(rows.size(), 3U) << "a row per search";
    const int32_t edge = results->x + results->width;
    for (const TInkRow& row : rows) {
      EXPECT_LE(edge - row.right, kRightInset) << "a row ends short of the right edge";
      EXPECT_LE(std::abs(row.right - rows[0].right), 2) << "the rows end at different places";
    }
    // 1 (9) and 0 (0) against 1 (153): the shorter starts further in.
    EXPECT_GT(rows[1].left, rows[0].left);
    EXPECT_GT(rows[2].left, rows[0].left);
  };
  expect_right_aligned(ReadPng((Pictures() / "summary.png").string()), "the program's picture");
  const fs::path png = fFolder / "summary-on-screen.png";
  bool drawn = false;
  fScreen.WaitForPicture(
      png,
      [&](const fs::path& picture) {
        return fScreen.WindowPicture(form, picture) && (drawn = InkRows(ReadPng(picture.string()), *results).size() == 3);
      },
      kWindowMs);
  KeepPicture(png);
  ASSERT_TRUE(drawn) << "the results are not drawn on the screen";
  expect_right_aligned(ReadPng(png.string()), "the screen");
}

}  // namespace
}  // namespace qm::platform::testing
