// A batch zip opened through the real `keywords` program, driven by script
// without a screen, by every road a person takes to it, and saves after it:
// the zip stays whole. The results shown before go as it opens; the list
// chosen from it has no file of its own, and is never saved over the zip.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <string>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kListsQuestion = "_QMDoYouWantToOpenBatchFileToSeeIndividualLists";

class ProgramBatchZipKeptTest : public ProgramScriptTest {
protected:
  // What the system's unzip says testing the archive.
  static std::string UnzipTests(const fs::path& zip) {
    std::string said;
    if (FILE* pipe = ::popen(("unzip -tq '" + zip.string() + "' 2>&1").c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
      ::pclose(pipe);
    }
    return said;
  }
};

// Each road opens the zip, with key words shown (made in the wizard and
// not saved), but for the command line's, which starts with none. Save,
// right after, finds no results to write; a list chosen from the zip is
// then saved (File > Save, then Save As) under the zip's own name, which
// is refused, saying why. The zip is as it was, to the byte.
TEST_F(ProgramBatchZipKeptTest, EveryRoadToABatchZipLeavesItWholeWhateverIsSaved) {
  if (std::system("command -v unzip > /dev/null") != 0) GTEST_SKIP() << "unzip is not installed";
  const fs::path zip = MadeBatchZip();
  ASSERT_FALSE(zip.empty());
  const std::string before = ReadFile(zip);
  struct TRoad {
    const char* name;
    std::string script;
    std::string answers;
    std::string settings;
    std::string arguments;
  };
  const std::string shown = std::string(kMakeKeyWords);
  const TRoad roads[] = {
      {"File > Open", shown + "command 3\n", "open " + zip.string() + "\n", "", ""},
      {"the last file", shown + "command 161\n", "", "LastFileName.tool2=" + zip.string() + "\n", ""},
      {"a drop", shown + "drop " + zip.string() + "\n", "", "", ""},
      {"the command line", "", "", "", "'" + zip.string() + "'"},
  };
  for (const TRoad& road : roads) {
    SCOPED_TRACE(road.name);
    fs::remove_all(fFolder / "home");
    WriteSettings(road.settings);
    const std::string saves =
        "wait-idle\ncommand 1\nwait-idle\nchoose 1\nwait-idle\nexpect [0-9]+ entries\ncommand 1\nwait-idle\n"
        "command 79\nwait-idle\nquit\n";
    const int status = RunProgram(road.script + saves,
                                  road.answers + std::string(kListsQuestion) + " yes\nsave " + zip.string() +
                                      "\nsave " + zip.string() +
                                      "\n_QMFileExistsReplaceQ yes\n_QMFileExistsReplaceQ yes\n"
                                      "_QMDoYouWantToSaveXY no\n_QMDoYouWantToSaveXY no\n",
                                  QM_KEYWORDS_PROGRAM, road.arguments);
    EXPECT_EQ(status, 0) << ProgramSaid() << Transcript();
    const std::string transcript = Transcript();
    EXPECT_NE(transcript.find(kListsQuestion), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("Saved OK"), std::string::npos) << transcript;
    // Refused twice, the list's Save and Save As: the first Save had no
    // results to save.
    const std::string refused = "it is a zip archive, such as a batch's lists";
    int refusals = 0;
    for (std::size_t at = transcript.find(refused); at != std::string::npos; at = transcript.find(refused, at + 1))
      ++refusals;
    EXPECT_EQ(refusals, 2) << transcript;
    EXPECT_TRUE(ReadFile(zip) == before) << "the zip was changed";
    EXPECT_NE(UnzipTests(zip).find("No errors detected"), std::string::npos) << UnzipTests(zip);
  }
}

// A batch zip of 65,535 members (its count, 0xFFFF, in the end record
// alone, as other programs write it): the first a saved key-word list, the
// rest a byte each. Named on the command line and chosen with File > Open,
// its lists are offered, all of them, and the first opens.
TEST_F(ProgramBatchZipKeptTest, AZipOf65535MembersIsOfferedWhole) {
  SaveKeyWords();
  const std::string list = ReadFile(PathOf("made.qkw"));
  const std::string zip = PathOf("many.zip");
  zipFile raw = zipOpen64(zip.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(raw, nullptr);
  for (int k = 0; k < 0xFFFF; ++k) {
    zip_fileinfo info{};
    const std::string name = k == 0 ? std::string("made.qkw") : "m" + std::to_string(k);
    ASSERT_EQ(zipOpenNewFileInZip64(raw, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZIP_OK);
    const std::string data = k == 0 ? list : std::string("x");
    ASSERT_EQ(zipWriteInFileInZip(raw, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(raw), ZIP_OK);
  }
  ASSERT_EQ(zipClose(raw, nullptr), ZIP_OK);
  ASSERT_NE(UnzipTests(zip).find("No errors detected"), std::string::npos) << UnzipTests(zip);

  const std::string chosen =
      "snapshot TFormBatchChoose chooser.png\nchoose 0\nwait-idle\nexpect [0-9]+ entries\nquit\n";
  const std::string answers = std::string(kListsQuestion) + " yes\n_QMDoYouWantToSaveXY no\n";
  EXPECT_EQ(RunProgram("wait-idle\n" + chosen, answers, QM_KEYWORDS_PROGRAM, "'" + zip + "'"), 0)
      << ProgramSaid() << Transcript();
  EXPECT_EQ(Transcript().find("damaged"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find(": 65535 items"), std::string::npos) << Transcript();
  EXPECT_EQ(RunProgram("command 3\nwait-idle\n" + chosen, "open " + zip + "\n" + answers), 0)
      << ProgramSaid() << Transcript();
  EXPECT_EQ(Transcript().find("damaged"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find(": 65535 items"), std::string::npos) << Transcript();
}

}  // namespace
}  // namespace qm::app::testing
