// Cells and texts through the real program without a screen: the current
// cell spoken (View > Play) into a WAV file of speech, a column made bold
// and another italic in the columns dialog, seen in the main window's
// picture, the notes in the print preview, and the user's dead keys read
// at start and typed into an edit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/ui/image.h"
#include "tests/app/program_script_support.h"
#include "tests/platform/ui/ui_test_files.h"
#include "tests/wav_reading.h"

namespace qm::app::testing {
namespace {

class ProgramCellLooksTest : public ProgramScriptTest {
protected:
  // The pictures copied to $QM_SCREENSHOTS when it names a folder.
  void KeepPictures(std::initializer_list<const char*> names) {
    const char* keep = std::getenv("QM_SCREENSHOTS");
    if (keep == nullptr) return;
    for (const char* name : names)
      std::filesystem::copy_file(PathOf(name), std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

// Dark pixels of a picture the program saved.
int64_t InkOf(const std::filesystem::path& png) {
  const platform::TBitmap pixels = platform::testing::ReadPng(png.string());
  int64_t ink = 0;
  for (int32_t y = 0; y < pixels.Height(); ++y)
    for (int32_t x = 0; x < pixels.Width(); ++x) ink += platform::GreenOf(pixels.Pixel(x, y)) < 100 ? 1 : 0;
  return ink;
}

TEST_F(ProgramCellLooksTest, PlaySpeaksTheCurrentCellIntoAWavFile) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(grid KWs select 1 1
command 186
wait-idle
expect Spoken into .*spoken-1.wav
quit
)",
                       ""),
            0)
      << ProgramSaid();
  const std::optional<test_support::TWavContents> wav = test_support::ReadWavFile(PathOf("spoken-1.wav"));
  ASSERT_TRUE(wav.has_value()) << ProgramSaid();
  EXPECT_EQ(wav->channels, 1);
  EXPECT_EQ(wav->bits, 16);
  // A key word of the fixture: under two seconds of sound, not silence.
  EXPECT_GT(wav->Seconds(), 0.2);
  EXPECT_LT(wav->Seconds(), 2.0);
  EXPECT_GT(wav->Loudness(), 300.0);
}

TEST_F(ProgramCellLooksTest, ABoldAndAnItalicColumnShowInTheGridsPicture) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(snapshot REzuzOdeZadaz plain.png
grid KWs select 1 1
command 29
check TFormColumns.Bold 1
click TFormColumns.OK
wait-idle
grid KWs select 2 1
command 29
check TFormColumns.Italics 1
click TFormColumns.OK
wait-idle
grid KWs select 3 1
snapshot REzuzOdeZadaz styled.png
quit
)",
                       ""),
            0)
      << ProgramSaid();
  KeepPictures({"plain.png", "styled.png"});
  // Bold strokes are wider: the three key words and their heading add
  // hundreds of dark pixels to the picture.
  EXPECT_GT(InkOf(PathOf("styled.png")), InkOf(PathOf("plain.png")) + 200) << ProgramSaid();
}

// Compute > New column with a formula that does not work: the message
// says why, and the columns dialog stays on top for the formula to be
// mended; the mended one adds its column and closes the dialog.
TEST_F(ProgramCellLooksTest, ANewColumnsFormulaThatDoesNotWorkStaysToBeMended) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(command 52
set TFormColumns.ElComboBoxCalculator "col(\"Freq.\") ×"
click TFormColumns.ComputeOKButton
wait-idle
snapshot after-mistake.png
set TFormColumns.ElComboBoxCalculator "col(\"Freq.\") * 2"
click TFormColumns.ComputeOKButton
wait-idle
snapshot after-mending.png
quit
)",
                       ""),
            0)
      << ProgramSaid();
  const std::string said = ProgramSaid();
  EXPECT_NE(said.find("will not work"), std::string::npos) << said;
  EXPECT_NE(said.find("number expected"), std::string::npos) << said;
  EXPECT_NE(said.find("snapshot of TFormColumns -> " + PathOf("after-mistake.png")), std::string::npos) << said;
  EXPECT_NE(said.find("snapshot of REzuzOdeZadaz -> " + PathOf("after-mending.png")), std::string::npos) << said;
}

TEST_F(ProgramCellLooksTest, PrintPreviewOnTheNotesPageShowsTheNotesOnAPage) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(page notes
command 5
wait-idle
snapshot TQMFormPrintPreview notes-preview.png
quit
)",
                       ""),
            0)
      << ProgramSaid();
  KeepPictures({"notes-preview.png"});
  // The page: white paper on grey, with the notes' lines in dark type.
  const platform::TBitmap page = platform::testing::ReadPng(PathOf("notes-preview.png"));
  ASSERT_GT(page.Width(), 100) << ProgramSaid();
  EXPECT_GT(InkOf(PathOf("notes-preview.png")), 200) << ProgramSaid();
}

TEST_F(ProgramCellLooksTest, TheUsersDeadKeysAreReadAtStartAndTypedTogether) {
  std::filesystem::create_directories(PathOf("home"));
  std::ofstream(PathOf("home/settings.txt")) << "DeadKeyListCustomised=true\n";
  std::ofstream(PathOf("home/customised deadkeys.dat")) << "# acute accent\n\xC2\xB4 e\xC3\xA9 a\xC3\xA1\n";
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 2\n"
                       "type TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/r\xC2\xB4" "esum\xC2\xB4" "e.txt\n"
                       "click TSaveAsTxtDlgFeb2012.OKButton\nwait-idle\nquit\n",
                       "_QMViewFileNow no\n"),
            0)
      << ProgramSaid();
  // "´" then "e" typed "é".
  EXPECT_TRUE(std::filesystem::exists(PathOf("r\xC3\xA9sum\xC3\xA9.txt"))) << ProgramSaid();
}

}  // namespace
}  // namespace qm::app::testing
