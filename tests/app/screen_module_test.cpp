// The screen's libraries are the screen's module's: the real program run
// without a screen (its usage, a run with nothing to open) loads none of
// them, nor those it calls only to speak, draw, read pictures and zip
// files, match patterns or collate, as the dynamic loader's own account of
// the files it loads shows; a run asked for a screen loads the module from
// beside the program, and a program without its module says so and runs
// without windows.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/app_test_folder.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

class ScreenModuleTest : public AppFolderTest {
protected:
  // Runs program with the environment given (NAME=value words), the
  // loader telling the files it loads; what it wrote on standard error.
  std::string LoadedBy(const std::string& program, const std::string& environment, const std::string& arguments = "") {
    fs::create_directories(fFolder / "home");
    fs::create_directories(fFolder / "tmp");
    const std::string command = "cd '" + fFolder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QM_PLATFORM " +
                                "QM_HOME='" + PathOf("home") + "' TMPDIR='" + PathOf("tmp") + "' LD_DEBUG=files " +
                                environment + " timeout 600 '" + program + "' " + arguments +
                                " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << Read("err.txt");
    return Read("err.txt");
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(fFolder / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

bool Loads(const std::string& account, const std::string& library) {
  return account.find("file=" + library) != std::string::npos;
}

TEST_F(ScreenModuleTest, ARunWithoutAScreenLoadsNoneOfTheScreensLibraries) {
  struct TCase {
    const char* environment;
    const char* arguments;
  };
  const TCase cases[] = {{"", "--help"}, {"", ""}, {"DISPLAY=:0 QM_PLATFORM=headless", ""}};
  for (const TCase& c : cases) {
    const std::string account = LoadedBy(QM_KEYWORDS_PROGRAM, c.environment, c.arguments);
    // The account is there: the C library is loaded by every run.
    EXPECT_TRUE(Loads(account, "libc.so.6")) << account;
    for (const char* library : {"libgtk-3", "libgdk-3", "libatk-1.0", "libXfixes", "keywords-screen"})
      EXPECT_FALSE(Loads(account, library)) << c.environment << " " << c.arguments << ": " << library;
    // Nor those of speech, drawing, pictures, zip files, patterns and
    // collation: loaded when first called, which none of these runs does
    // (speech everywhere; the others where the program's binder is built).
    for (const char* library : {"libespeak-ng", "libpulse"})
      EXPECT_FALSE(Loads(account, library)) << c.environment << " " << c.arguments << ": " << library;
#ifdef QM_LIBRARIES_LOADED_WHEN_CALLED
    for (const char* library : {"libcairo", "libpango", "libfontconfig", "libX11", "libpng", "libjpeg", "libminizip",
                                "libz.so", "libpcre2", "libicui18n"})
      EXPECT_FALSE(Loads(account, library)) << c.environment << " " << c.arguments << ": " << library;
#endif
  }
}

// A screen that cannot be reached: the module is loaded from beside the
// program, finds no screen and leaves the run without windows.
TEST_F(ScreenModuleTest, AScreenAskedForLoadsTheModuleFromBesideTheProgram) {
  const std::string account = LoadedBy(QM_KEYWORDS_PROGRAM, "DISPLAY=:4095");
  EXPECT_TRUE(Loads(account, (fs::path(QM_KEYWORDS_PROGRAM).parent_path() / "keywords-screen.so").string()))
      << account;
  EXPECT_TRUE(Loads(account, "libgtk-3")) << account;
  EXPECT_NE(account.find("cannot be opened: running without windows"), std::string::npos) << account;
}

TEST_F(ScreenModuleTest, AProgramWithoutItsModuleSaysSoAndRunsWithoutWindows) {
  fs::create_directories(fFolder / "bin");
  const fs::path alone = fFolder / "bin" / "keywords";
  std::error_code linked;
  fs::create_hard_link(QM_KEYWORDS_PROGRAM, alone, linked);
  if (linked) fs::copy_file(QM_KEYWORDS_PROGRAM, alone);
  const std::string account = LoadedBy(alone.string(), "DISPLAY=:4095");
  EXPECT_NE(account.find("The screen's module cannot be loaded: running without windows."), std::string::npos)
      << account;
  EXPECT_FALSE(Loads(account, "libgtk-3")) << account;
}

}  // namespace
}  // namespace qm::app::testing
