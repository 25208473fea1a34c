// Whether the desktop's opener has a way to open a text file, told from a
// desktop of the test's own: its programs, its lists of applications and
// their desktop entries, in a folder given as the environment.
#include "platform/services/desktop_text_opener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

// Builds a small desktop on disk for each row of a table and asks DesktopCanOpenTextFiles about
// it. A row names the programs, variables, application list and desktop entry; CanOpen writes them
// under a folder of the row's own and passes a lookup function in place of the real environment.
// The fixture makes the root folder before the test and removes it with all the rows' folders
// afterwards.
struct TDesktopCase {
  const char* name;
  std::vector<std::string> programs;             // in the folder on PATH
  std::map<std::string, std::string> variables;  // besides PATH and the XDG folders
  std::string list;                              // "FILE:LINES" in the applications folder, or empty
  std::string entry;                             // the lines of handler.desktop, or empty
  bool can_open;
};

class DesktopTextOpener : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "desktop-opener-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
  }
  void TearDown() override { fs::remove_all(fFolder); }

  bool CanOpen(const TDesktopCase& c) {
    // The case name is part of the path, so two cases with the same name would share files and
    // spoil each other's answer.
    const fs::path bin = fFolder / c.name / "bin", share = fFolder / c.name / "share";
    const fs::path applications = share / "applications";
    fs::create_directories(bin);
    fs::create_directories(applications);
    for (const std::string& program : c.programs) {
      // The temporary stream closes at the end of this statement. A new file has no execute
      // permission, so chmod must follow for the stub to count as a program.
      std::ofstream(bin / program) << "#!/bin/sh\n";
      ::chmod((bin / program).c_str(), 0755);
    }
    if (!c.list.empty()) {
      // Splits at the first colon: mimeapps.list:[Default Applications] has it at 13, so the file
      // is mimeapps.list and the rest is its content. A list without a colon would not split.
      const std::size_t colon = c.list.find(':');
      std::ofstream(applications / c.list.substr(0, colon)) << c.list.substr(colon + 1);
    }
    if (!c.entry.empty()) std::ofstream(applications / "handler.desktop") << c.entry;
    // A copy, as the case is const. The settings below come after the case's own variables and
    // override them.
    std::map<std::string, std::string> variables = c.variables;
    variables["PATH"] = bin.string();
    variables["HOME"] = (fFolder / c.name).string();
    variables["XDG_DATA_HOME"] = share.string();
    // The folder none is not created, so only the files under share can supply an application.
    variables["XDG_DATA_DIRS"] = (fFolder / c.name / "none").string();
    variables["XDG_CONFIG_DIRS"] = (fFolder / c.name / "none").string();
    return DesktopCanOpenTextFiles([&variables](const char* name) {
      const auto it = variables.find(name);
      // An unset variable reads as an empty string, so the machine's own desktop settings do not
      // come in through this lookup.
      return it == variables.end() ? std::string() : it->second;
    });
  }

  fs::path fFolder;
};

TEST_F(DesktopTextOpener, SaysNoOnlyWhenNothingTheOpenerTriesIsThere) {
  const std::string defaults = "mimeapps.list:[Default Applications]\ntext/plain=handler.desktop;\n";
  // Ends in a newline because some cases append a Terminal line to it.
  const std::string editor = "[Desktop Entry]\nExec=editor %F\n";
  // Neighbouring cases mostly differ in one thing, so a failure points to the rule concerned: the
  // same list and entry give true with the editor installed and false without it.
  const TDesktopCase cases[] = {
      {"nothing", {}, {}, "", "", false},
      {"a desktop session", {}, {{"XDG_CURRENT_DESKTOP", "GNOME"}}, "", "", true},
      {"a browser named", {}, {{"BROWSER", "viewer"}}, "", "", true},
      {"a browser the opener tries", {"lynx"}, {}, "", "", true},
      {"a mail-cap viewer", {"run-mailcap"}, {}, "", "", true},
      {"a default program", {"editor"}, {}, defaults, editor, true},
      {"a default program that is not installed", {}, {}, defaults, editor, false},
      {"a program from the cache", {"editor"}, {}, "mimeinfo.cache:[MIME Cache]\ntext/plain=handler.desktop;\n",
       editor, true},
      {"a removed association only", {"editor"}, {}, "mimeapps.list:[Removed Associations]\ntext/plain=handler.desktop;\n",
       editor, false},
      {"a program for another type", {"editor"}, {}, "mimeapps.list:[Default Applications]\ntext/html=handler.desktop;\n",
       editor, false},
      {"a listed entry that is missing", {"editor"}, {}, defaults, "", false},
      {"a terminal program without a terminal", {"editor"}, {}, defaults, editor + "Terminal=true\n", false},
      {"a terminal program with a terminal", {"editor", "x-terminal-emulator"}, {}, defaults,
       editor + "Terminal=true\n", true},
      {"a program started through env", {"editor"}, {}, defaults, "[Desktop Entry]\nExec=env LANG=C editor %F\n", true},
  };
  for (const TDesktopCase& c : cases) {
    // Adds the case name to a failure message, which would otherwise show only the two booleans.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CanOpen(c), c.can_open);
  }
}

}  // namespace
}  // namespace qm::platform
