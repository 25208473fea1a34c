// Commands that once did nothing visible and said nothing, run by script in
// the real `keywords` program: Undo, Redo, Zap, Join, Unjoin and Clear the
// Set column with nothing to act on say so, Find again before any Find
// opens the search, and Tile with this window alone fills the screen and
// says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/common_commands.h"
#include "app/main_window_unwired_commands.h"
#include "platform/rt/utf.h"
#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

class ProgramSilentCommandsTest : public ProgramScriptTest {};

struct TSilentCommandCase {
  const char* name;
  std::string before;  // script lines run before the command
  int command;
  const char16_t* said;
};

TEST_F(ProgramSilentCommandsTest, EditingCommandsWithNothingToActOnSaySo) {
  const TSilentCommandCase cases[] = {
      {"Zap with nothing deleted", "", 11, kNothingToZap},
      // The first key word is the one row chosen.
      {"Join rows with one row chosen", "", 19, kNothingJoined},
      {"Unjoin with nothing joined", "", 20, kNothingUnjoined},
      {"Unjoin all with nothing joined", "", 47, kNothingUnjoinedInList},
      {"Set column > Clear with no category set", "", 54, kSetColumnEmpty},
      {"Undo after making the list", "", 82, kNothingToUndo},
      {"Redo with nothing undone", "", 83, kNothingToRedo},
      // A column is no edit of the entries: nothing for Undo to take back.
      {"Undo after adding a column",
       "command 52\nset TFormColumns.ElComboBoxCalculator \"\\\"Freq.\\\"*2\"\nclick TFormColumns.ComputeOKButton\n"
       "wait-idle\n",
       82, kNothingToUndo},
  };
  for (const TSilentCommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(fFolder / "transcript.txt");
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + c.before + "command " + std::to_string(c.command) +
                             "\nwait-idle\nquit\n",
                         "_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid();
    const std::string transcript = Transcript();
    const std::size_t command_at = transcript.find(": command " + std::to_string(c.command) + "\n");
    ASSERT_NE(command_at, std::string::npos) << transcript;
    const std::string said = platform::Utf16ToUtf8(c.said);
    EXPECT_NE(transcript.find("panel 2: \"" + said + "\"", command_at), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("dialog - \"\" \"" + said + "\"", command_at), std::string::npos) << transcript;
  }
}

// Find again before any Find opens the search over the list as Find does:
// the script's click finds its Cancel button only on a shown dialog.
TEST_F(ProgramSilentCommandsTest, FindAgainBeforeAnyFindOpensTheSearch) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) +
                           "command 57\nwait-idle\nclick TSearchReplaceDlg.ButtonCancel\nwait-idle\nquit\n",
                       "_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid() << Transcript();
}

TEST_F(ProgramSilentCommandsTest, TileWithThisWindowAloneFillsTheScreenAndSaysWhy) {
  for (const int command : {110, 111}) {
    SCOPED_TRACE(command);
    fs::remove(fFolder / "transcript.txt");
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command " + std::to_string(command) +
                             "\nwait-idle\nsnapshot tiled.png\nquit\n",
                         "_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid();
    const std::string transcript = Transcript();
    const std::size_t command_at = transcript.find(": command " + std::to_string(command) + "\n");
    ASSERT_NE(command_at, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("panel 2: \"" + platform::Utf16ToUtf8(kTiledAlone) + "\"", command_at),
              std::string::npos)
        << transcript;
    // The screen without a display is 1920 x 1080, all of it work area; the
    // window's caption stands above its picture.
    EXPECT_NE(transcript.find("tiled.png (1920x1057;", command_at), std::string::npos) << transcript;
  }
}

}  // namespace
}  // namespace qm::app::testing
