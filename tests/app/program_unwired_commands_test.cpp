// Menu commands of a page that no job of the program carries out by name,
// run by script in the real `keywords` program against saved lists: each
// one either does what it names (Filenames turns to the file-name page) or
// tells the user, on the status bar and in a message, that it is not
// available for this list. None of them does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "keywords/keywords_holder.h"
#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

struct TUnwiredCommandCase {
  const char* saved;  // the list opened: "made.qkw" key words, "empty.kdb" a database without words
  const char* page;   // the page's caption
  int command;
  const char* grid;   // the grid shown once the command is done
  const char* said;   // what the status bar and a message then say; empty when nothing need be said
};

constexpr const char* kKeyWordsGrid = "GvStringGridKWs";
constexpr const char* kFileNamesGrid = "GvStringGridFilenames";
constexpr const char* kDatabaseGrid = "GvStringGridKWDB";

class ProgramUnwiredCommandsTest : public ProgramScriptTest {
protected:
  void SaveLists() {
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 1\nwait-idle\nquit\n",
                         "save @OUT@/made.qkw\n_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid();
    ASSERT_TRUE(fs::exists(PathOf("made.qkw"))) << ProgramSaid();
    keywords::T_WholeKeywordsHolder database(nullptr, nullptr, nullptr, platform::list_type::KeyWordsDatabase, false,
                                             false, nullptr);
    ASSERT_TRUE(database.SaveToFile(PathOf("empty.kdb"), 0, 0));
  }
};

TEST_F(ProgramUnwiredCommandsTest, EveryCommandOfAPageDoesWhatItNamesOrSaysItIsNotAvailable) {
  SaveLists();
  const TUnwiredCommandCase cases[] = {
      // Filenames, offered on every page of the lists, turns to the file-name page.
      {"made.qkw", "KWs", 38, kFileNamesGrid, ""},
      {"made.qkw", "plot", 38, kFileNamesGrid, ""},
      {"made.qkw", "links", 38, kFileNamesGrid, ""},
      {"made.qkw", "clusters", 38, kFileNamesGrid, ""},
      {"empty.kdb", "KW database", 38, kDatabaseGrid, "This list has no file names to show."},
      // Commands of other kinds of list say so and leave the page as it was.
      {"made.qkw", "filenames", 58, kFileNamesGrid, "\"Timeline\" is not available for this list."},
      {"empty.kdb", "KW database", 43, kDatabaseGrid, "\"Clumps\" is not available for this list."},
      {"made.qkw", "KWs", 53, kKeyWordsGrid, "\"Relationships\" is not available for this list."},
      {"made.qkw", "KWs", 30, kKeyWordsGrid, "\"Grow\" is not available for this list."},
      // The File menu's comparison with a plain text is offered but does nothing in this tool.
      {"made.qkw", "KWs", 90, kKeyWordsGrid, "\"Compare with a .txt file\" is not available for this list."},
  };
  for (const TUnwiredCommandCase& c : cases) {
    SCOPED_TRACE(std::string(c.saved) + ", page " + c.page + ", command " + std::to_string(c.command));
    fs::remove(fFolder / "transcript.txt");
    const std::string script = std::string("wait-idle\npage \"") + c.page + "\"\nwait-idle\ncommand " +
                               std::to_string(c.command) + "\nwait-idle\nsnapshot after.png\nquit\n";
    ASSERT_EQ(RunProgram(script, "_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM, "'" + PathOf(c.saved) + "'"), 0)
        << ProgramSaid();
    const std::string transcript = Transcript();
    const std::size_t command_at = transcript.find("command " + std::to_string(c.command));
    ASSERT_NE(command_at, std::string::npos) << transcript;
    const std::string after = transcript.substr(command_at);
    EXPECT_NE(after.find(std::string("grid ") + c.grid + " at"), std::string::npos) << transcript;
    if (*c.said == 0) continue;
    EXPECT_NE(after.find("panel 2: \"" + std::string(c.said) + "\""), std::string::npos) << transcript;
    EXPECT_NE(after.find("dialog - \"\" \"" + std::string(c.said) + "\""), std::string::npos) << transcript;
  }
}

}  // namespace
}  // namespace qm::app::testing
