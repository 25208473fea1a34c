// The real `keywords` program run by the script driver, without a
// screen, in a test's folder: the fixture word lists of the batch tests,
// a script and answers of the test's, and what the program said.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/rt/utf.h"
#include "tests/app/batch_test_support.h"
#include "tests/test_event_waits.h"

namespace qm::app::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A UTF-16 little-endian file, with its byte-order mark (the program's
// text exports), as UTF-8.
inline std::string Utf16FileAsUtf8(const std::filesystem::path& path) {
  const std::string bytes = ReadFile(path);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  return platform::Utf16ToUtf8(text);
}

// What an outside reader of workbooks prints about one: the code, run on
// the workbook b (its path in sys.argv[1]), prints it.
inline std::string XlrdSays(const std::string& code, const std::filesystem::path& workbook) {
  const std::string command = "/usr/bin/python3 -c \"import sys, xlrd; b = xlrd.open_workbook(sys.argv[1]); " + code +
                              "\" '" + workbook.string() + "' 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// The values of the first sheet's cells, row by row.
inline std::string WorkbookCells(const std::filesystem::path& workbook) {
  return XlrdSays("s = b.sheet_by_index(0); print([s.cell_value(r, c) for r in range(s.nrows) for c in range(s.ncols)])",
                  workbook);
}

// A word list of count words, saved in file: a thousand make the
// comparison look them up on several threads, over 2048 make the list
// order them by frequency with its progress shown.
inline void SaveWordListOfNWords(const std::string& file, int count) {
  keywords::testing::TWordListFixture text{{}, 0, {u"/texts/speech.txt"}};
  for (int i = 0; i < count; ++i) {
    std::u16string word = u"W";
    for (int n = i; n > 0; n /= 26) word += static_cast<char16_t>(u'A' + n % 26);
    text.words.push_back({word, 2 + i % 7, 1});
    text.tokens += 2 + i % 7;
  }
  keywords::testing::SavedWordList(text, file);
}

// The key words of the fixture word lists made through the wizard.
inline constexpr std::string_view kMakeKeyWords = R"(command 8
set TFormStartWizardK.ElFileNameEditTexts @OUT@/speech.lst
set TFormStartWizardK.ElFileNameEditRefCorpus @OUT@/corpus.lst
click TFormStartWizardK.Make1Button
wait-idle
expect [0-9]+ entries
)";

// The key words of other word lists (names below @OUT@) made through the
// wizard.
inline std::string MakeKeyWordsOf(const std::string& texts, const std::string& reference = "corpus.lst") {
  return "command 8\nset TFormStartWizardK.ElFileNameEditTexts @OUT@/" + texts +
         "\nset TFormStartWizardK.ElFileNameEditRefCorpus @OUT@/" + reference +
         "\nclick TFormStartWizardK.Make1Button\nwait-idle\nexpect [0-9]+ entries\n";
}

// A batch of key-word lists made through the wizard into a folder below
// @OUT@, its archive made or not; the answers it asks for keep the
// workbooks and the batch window out.
inline std::string MakeBatchOf(const std::string& texts, const std::string& reference, const std::string& folder,
                               bool zip_too) {
  return "command 8\nset TFormStartWizardK.ElFileNameEditTexts " + texts +
         "\nset TFormStartWizardK.ElFileNameEditRefCorpus " + reference +
         "\nclick TFormStartWizardK.MakeBatchButton\nwait-idle\nset TFormBatchProcessSetup.ElFolderNameEditBatch @OUT@/" +
         folder + "\ncheck TFormBatchProcessSetup.CheckBoxZipToo " + (zip_too ? "1" : "0") + "\n";
}
inline constexpr std::string_view kBatchAnswers =
    "_QMCopyResultsToExcelToo no\n_QMDoYouWantToOpenBatchFileToSeeIndividualLists no\n";

class ProgramScriptTest : public BatchTest {
protected:
  // Runs the program with the script and answers (their @OUT@ replaced by
  // the test's folder); its exit status. Another program (an installed
  // one) may be run, with arguments, from another folder.
  int RunProgram(std::string script, std::string answers, const std::string& program = QM_KEYWORDS_PROGRAM,
                 const std::string& arguments = "", const std::filesystem::path& folder = {}) {
    for (std::string* text : {&script, &answers})
      for (std::size_t at; (at = text->find("@OUT@")) != std::string::npos;) text->replace(at, 5, fFolder.string());
    std::ofstream(PathOf("run.qmscript")) << script;
    std::ofstream(PathOf("run.answers")) << answers;
    // Programs the run starts (the desktop's opener) are looked for in
    // the test's bin folder first; its temporary files go to the test's
    // tmp folder, its settings to home and its word lists of texts to data.
    std::filesystem::create_directories(fFolder / "tmp");
    const std::string command = "cd '" + (folder.empty() ? fFolder : folder).string() + "' && " + fEnvironment +
                                " TMPDIR='" + PathOf("tmp") + "' PATH='" + PathOf("bin") +
                                ":'\"$PATH\" QM_PLATFORM=headless QM_HOME='" +
                                PathOf("home") + "' XDG_DATA_HOME='" + PathOf("data") + "' QM_SCRIPT='" + PathOf("run.qmscript") + "' QM_ANSWERS='" +
                                PathOf("run.answers") + "' QM_OUT='" + fFolder.string() +
                                "' QM_EXIT_WHEN_IDLE=1 timeout 600 '" + program + "' " + arguments + " > '" +
                                PathOf("program.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string ProgramSaid() { return ReadFile(fFolder / "program.txt"); }
  std::string Transcript() { return ReadFile(fFolder / "transcript.txt"); }

  // The settings file the next runs start from, holding lines.
  void WriteSettings(const std::string& lines) {
    std::filesystem::create_directories(fFolder / "home");
    std::ofstream(PathOf("home/settings.txt")) << lines;
  }

  // Key words of the fixture lists saved as made.qkw.
  void SaveKeyWords() {
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 1\nwait-idle\nquit\n",
                         "save @OUT@/made.qkw\n_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid();
    ASSERT_TRUE(std::filesystem::exists(PathOf("made.qkw"))) << ProgramSaid();
  }

  // The zip of a batch of the speech and address lists made through the
  // wizard in the folder batch; empty, the failure said, when none was made.
  std::filesystem::path MadeBatchZip() {
    EXPECT_EQ(RunProgram(MakeBatchOf("@OUT@/speech.lst;@OUT@/address.lst", "@OUT@/corpus.lst", "batch", true) +
                             "click TFormBatchProcessSetup.ButtonOK\nwait-idle\nquit\n",
                         std::string(kBatchAnswers)),
              0)
        << ProgramSaid();
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fFolder / "batch", missing))
      if (entry.path().extension() == ".zip") return entry.path();
    ADD_FAILURE() << "no batch zip was made; the program said: " << ProgramSaid();
    return {};
  }

  // Opens the text (a file below @OUT@), whose key words the program
  // makes, shows their plot page and exports it by the command (2 as
  // text, 28 as a workbook) into the file named, below @OUT@; the exit
  // status.
  int ExportPlotPageOf(const std::string& text, int command, const std::string& file) {
    return RunProgram("page plot\nwait-idle\ncommand " + std::to_string(command) +
                          "\nset TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/" + file +
                          "\nclick TSaveAsTxtDlgFeb2012.OKButton\nwait-idle\nquit\n",
                      "_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM, "'" + PathOf(text) + "'");
  }

  // NAME=value pairs every later run gets besides its own.
  std::string fEnvironment;
};

}  // namespace qm::app::testing
