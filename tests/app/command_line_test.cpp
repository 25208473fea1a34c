// The command line as a table: what each set of parameters leaves in the
// parsed record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace qm::app {
namespace {

using platform::tool_type;

// Feeds ParseCommandLine one parameter list per row and compares four fields of the record it
// fills: the joined words, the log file, the flag bits and the tool. Each row gets its own record,
// so no row depends on another. A second test checks where the log goes when /log comes without a
// file name.
struct TCase {
  const char* what;
  TCommandLineParams params;
  std::string formatted;
  std::string logfile;
  uint16_t flags;
  tool_type tool;
};

TEST(CommandLine, ParsesTheTableOfCases) {
  // Asked of the program, since the path depends on TMPDIR; the test below checks it against fixed
  // paths.
  const std::string temp_log = DefaultCommandLineLogFile();
  const TCase cases[] = {
      {"nothing", {}, "", "", 0, kNoToolWanted},
      {"a file", {"/data/kw.kws"}, "/data/kw.kws", "", 0, kNoToolWanted},
      {"/log alone", {"/log"}, "", temp_log, pfLog, kNoToolWanted},
      {"/log with its file", {"/log", "run.log", "a.txt"}, "a.txt", "run.log", pfLog, kNoToolWanted},
      {"/log takes any next parameter", {"/log", "-K"}, "", "-K", pfLog, kNoToolWanted},
      {"/LOG is no log switch", {"/LOG"}, "/LOG", "", 0, kNoToolWanted},
      {"capital switches", {"-K", "/C", "\\W", "-I", "-G", "-F"}, "", "",
       pfSwitchK | pfSwitchC | pfSwitchW | pfSwitchI | pfSwitchG | pfSwitchF, kNoToolWanted},
      {"small and unknown switches are dropped", {"-k", "-Z", "a.txt"}, "a.txt", "", 0, kNoToolWanted},
      {"double slashes are no switches", {"//", "\\\\"}, "// \\\\", "", 0, kNoToolWanted},
      {"a split name is joined again", {"/my", "texts/a", "b.txt"}, "/my texts/a b.txt", "", 0, kNoToolWanted},
      {"empty parameters are skipped", {"", "a", "", "b"}, "a b", "", 0, kNoToolWanted},
      {"a tool's name is kept and noted", {"-K", "keywords"}, "keywords", "", pfSwitchK | pfToolName,
       tool_type::KeyWordsTool},
      {"the last tool named wins", {"controller", "wordlist"}, "controller wordlist", "", pfToolName,
       tool_type::WordListTool},
      {"tool names are case-sensitive", {"KeyWords"}, "KeyWords", "", 0, kNoToolWanted},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TQMParamsFound found;
    // Old text in the record shows that parsing replaces it: the row without parameters must end
    // with an empty string.
    found.formatted_params = "left over";
    ParseCommandLine(c.params, found);
    EXPECT_EQ(found.formatted_params, c.formatted);
    EXPECT_EQ(found.logfilename, c.logfile);
    // The whole mask is compared, so a flag too many fails as well as one missing.
    EXPECT_EQ(found.parms_found, c.flags);
    EXPECT_EQ(found.tool_wanted, c.tool);
  }
}

TEST(CommandLine, LogAloneGoesToTheTemporaryFolder) {
  const char* saved = std::getenv("TMPDIR");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string kept = saved != nullptr ? saved : "";
  setenv("TMPDIR", "/var/tmp/qm", 1);
  EXPECT_EQ(DefaultCommandLineLogFile(), "/var/tmp/qm/QMlog.txt");
  unsetenv("TMPDIR");
  EXPECT_EQ(DefaultCommandLineLogFile(), "/tmp/QMlog.txt");
  // If TMPDIR was not set at the start, the unsetenv above has already put that back.
  if (saved != nullptr) setenv("TMPDIR", kept.c_str(), 1);
}

}  // namespace
}  // namespace qm::app
