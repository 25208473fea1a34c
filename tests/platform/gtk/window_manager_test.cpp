// The window manager the screen tests run manages the screen once it is
// built, however slowly it starts: a key a test gives at once (Alt+F4) is
// the manager's to take, never the program's to lose.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/gtk/virtual_screen.h"
#include "tests/test_temp_folder.h"

namespace qm::platform::testing {
namespace {

// Which request a grab of another client's key met: BadAccess says the
// window manager holds it.
int gGrabError = 0;

int NoteGrabError(Display*, XErrorEvent* error) {
  gGrabError = error->error_code;
  return 0;
}

// openbox on the PATH behind a start that takes a while, as on a busy
// machine, for as long as this lives.
class TSlowWindowManagerOnPath {
public:
  TSlowWindowManagerOnPath() : fFolder(test_support::TestTempFolder("qm_slow_manager_")), fPath(std::getenv("PATH")) {
    std::filesystem::create_directories(fFolder);
    const std::filesystem::path script = fFolder / "openbox";
    std::ofstream(script) << "#!/bin/sh\nsleep 2\nPATH='" << fPath << "' exec openbox \"$@\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("PATH", (fFolder.string() + ":" + fPath).c_str(), 1);
  }
  ~TSlowWindowManagerOnPath() {
    ::setenv("PATH", fPath.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }
  TSlowWindowManagerOnPath(const TSlowWindowManagerOnPath&) = delete;
  TSlowWindowManagerOnPath& operator=(const TSlowWindowManagerOnPath&) = delete;

private:
  std::filesystem::path fFolder;
  std::string fPath;
};

TEST(WindowManager, ASlowStartingManagerHoldsTheScreenAndItsKeysOnceBuilt) {
  if (!ProgramInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
  const TVirtualScreen screen("640x480x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  const TSlowWindowManagerOnPath slow;
  const TWindowManager manager(screen);
  ASSERT_TRUE(manager.Running());

  Display* connection = XOpenDisplay(screen.Display().c_str());
  ASSERT_NE(connection, nullptr);
  EXPECT_NE(XGetSelectionOwner(connection, XInternAtom(connection, "WM_S0", False)), 0UL)
      << "no window manager holds the screen";
  gGrabError = 0;
  const auto previous = XSetErrorHandler(NoteGrabError);
  const Window root = DefaultRootWindow(connection);
  XGrabKey(connection, XKeysymToKeycode(connection, XK_F4), Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
  XSync(connection, False);
  XSetErrorHandler(previous);
  EXPECT_EQ(gGrabError, BadAccess) << "Alt+F4 is not the window manager's yet";
  XCloseDisplay(connection);
}

}  // namespace
}  // namespace qm::platform::testing
