// The log the real `keywords` program keeps when its command line asks for
// one (/log file): what it made of the file named on the command line, the
// files it saved and opened, and the end of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

class ProgramLogLinesTest : public ProgramScriptTest {
protected:
  // The log of a run with the script, its answers and the arguments after
  // "/log <file>"; the settings keep the log on for the whole run.
  std::string LogOfRun(const std::string& name, const std::string& script, const std::string& answers,
                       const std::string& arguments = "") {
    fs::create_directories(fFolder / "home");
    std::ofstream(PathOf("home/settings.txt")) << "Logging=true\nLogFilename=" << PathOf(name) << "\n";
    std::ofstream(PathOf(name)).flush();
    const int status = RunProgram(script, answers, QM_KEYWORDS_PROGRAM, "/log '" + PathOf(name) + "' " + arguments);
    EXPECT_NE(status, -1) << ProgramSaid();
    return ReadFile(fFolder / name);
  }
};

TEST_F(ProgramLogLinesTest, SavingOpeningAndTheCommandLineFileAreLogged) {
  const std::string saving = LogOfRun("saving.log", std::string(kMakeKeyWords) + "command 1\nwait-idle\nquit\n",
                                      "save @OUT@/speech.qkw\n");
  ASSERT_TRUE(fs::exists(PathOf("speech.qkw"))) << ProgramSaid();
  EXPECT_NE(saving.find("Saving:" + PathOf("speech.qkw")), std::string::npos) << saving;
  EXPECT_NE(saving.find("quit multi_tool_base, "), std::string::npos) << saving;

  const std::string file = PathOf("speech.qkw");
  const std::string opening = LogOfRun("opening.log", "wait-idle\nquit\n", "", "'" + file + "'");
  for (const std::string& line : {"parameter: \"" + file + "\"", "file found: " + file,
                                  "file to open: " + file + "\r\n\ttype = ", std::string("\r\n\ttool = keywords"),
                                  "Opening " + file})
    EXPECT_NE(opening.find(line), std::string::npos) << line << "\n---\n" << opening;
  EXPECT_LT(opening.find("parameter: "), opening.find("Opening "));
}

TEST_F(ProgramLogLinesTest, AMissingCommandLineFileIsLoggedAsNotFound) {
  const std::string missing = PathOf("nowhere.qkw");
  const std::string log = LogOfRun("missing.log", "wait-idle\nquit\n", "", "'" + missing + "'");
  EXPECT_NE(log.find("parameter: \"" + missing + "\""), std::string::npos) << log;
  EXPECT_NE(log.find("cannot find: " + missing), std::string::npos) << log;
  EXPECT_EQ(log.find("file found: "), std::string::npos) << log;
  EXPECT_NE(log.find("file to open: \r\n\ttype = "), std::string::npos) << log;
}

}  // namespace
}  // namespace qm::app::testing
