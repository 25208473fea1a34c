// Cause a Crash in the real program (no screen, driven by a script) with
// key words made and not saved: the division fault is reported, its dialog
// is answered, and the program goes on with the key words, which can still
// be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// The text of the first crash report found under the folder.
std::string CrashReportUnder(const fs::path& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
    if (entry.path().extension() == ".clf") return ReadFile(entry.path());
  return {};
}

TEST_F(ProgramScriptTest, CauseACrashReportsTheFaultAndKeepsTheUnsavedKeyWords) {
  // Reports go to the person's folders, here the test's.
  fEnvironment = "HOME='" + fFolder.string() + "'";
  const std::string script = std::string(kMakeKeyWords) +
                             "command 56\n"
                             "click CrashReportDialog.DontSendButton\n"
                             "wait-idle\n"
                             "expect [0-9]+ entries\n"
                             "command 1\n"
                             "wait-idle\n"
                             "quit\n";
  ASSERT_EQ(RunProgram(script, "save @OUT@/speech.qkw\n"), 0) << ProgramSaid();
  EXPECT_GT(fs::exists(PathOf("speech.qkw")) ? fs::file_size(PathOf("speech.qkw")) : 0, 0u) << ProgramSaid();
  const std::string report = CrashReportUnder(fFolder);
  EXPECT_NE(report.find("Division by zero"), std::string::npos) << ProgramSaid();
  EXPECT_NE(report.find("CauseADivisionCrash"), std::string::npos) << report;
}

}  // namespace
}  // namespace qm::app::testing
