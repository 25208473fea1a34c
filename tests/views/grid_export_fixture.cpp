// The list, grid, choices and readers the export tests share.
#include "grid_export_fixture.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/rt/globals.h"

namespace qm::views::testing {

// Runs shell commands and short Python scripts, collects what they print, and prepares the list,
// grid, export choices and temporary folder for the export tests. Both Python helpers go through
// CommandOutput, which returns text but no exit status, so a pipe that cannot be opened looks like
// a command that printed nothing. SetUp fills the list, and Bind ties it to the grid and works out
// the choices from the grid's size, so Bind must run before a test uses the settings.
std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

std::string RunPython(const std::string& script, const std::vector<std::string>& arguments) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/qm_export_py_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const std::filesystem::path path = std::filesystem::path(pattern) / "read.py";
  // The temporary stream closes at the end of this statement, so the whole script is on disk
  // before Python starts.
  std::ofstream(path) << script;
  std::string command = "/usr/bin/python3 " + path.string();
  for (const std::string& a : arguments) command += " '" + a + "'";
  const std::string output = CommandOutput(command + " 2>&1");
  std::filesystem::remove_all(pattern);
  return output;
}

std::string PythonModuleMissing(const std::string& module) {
  // A successful import prints nothing, so any output counts as the reason for failure.
  const std::string output = CommandOutput("/usr/bin/python3 -c 'import " + module + "' 2>&1");
  return output.empty() ? std::string() : "python3 cannot import " + module + ": " + output;
}

void GridExportTest::SetUp() {
  char pattern[] = "/tmp/qm_grid_export_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder = pattern;
  TFakeEntry& alpha = list.AddEntry(u"alpha", 30);
  alpha.prefix = u"<";
  alpha.suffix = u">";
  alpha.share = 25;
  list.AddEntry(u"beta", 20).share = 50;
  list.AddEntry(u"gamma", 10).share = 12.5;
  grid.SetBounds(0, 0, 600, 300);
}

void GridExportTest::TearDown() {
  // The panic mode and yield hook are global and would carry over into the next test.
  platform::panic_mode = 0;
  platform::SetYieldHook({});
  std::filesystem::remove_all(folder);
}

void GridExportTest::Bind(const std::vector<std::u16string>& headerLines, platform::list_type type,
                          datamodel::TQMBaseDataClass* shown) {
  grid.MatchGridToListType(type, 11, shown != nullptr ? shown : &list);
  if (!headerLines.empty()) grid.SetHeaderStrings(headerLines);
  settings.columns.clear();
  settings.rows.clear();
  for (int32_t c = 0; c < grid.ColCount(); ++c) settings.columns.push_back(c);
  const int32_t lines = static_cast<int32_t>(grid.HeaderStrings().size());
  // Rows 0 to lines are the header lines and the heading. With one header line and three entries
  // these are 0 and 1, the next loop adds 2 to 4, and last_row is 4.
  for (int32_t r = 0; r <= lines; ++r) settings.rows.push_back(r);
  for (int32_t r = lines + 1; r < grid.RowCount(); ++r) settings.rows.push_back(r);
  settings.first_column = settings.columns.front();
  settings.last_column = settings.columns.back();
  settings.first_row = 0;
  settings.last_row = settings.rows.back();
}

std::string GridExportTest::FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace qm::views::testing
