// The window manager the screen tests run manages the screen once it is
// built, however slowly it starts, and has taken the test's keyboard: a key
// a test gives at once (Alt+F4) is the manager's to take, never the
// program's to lose.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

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

// The server's switch to the device of the test's keys tells every client
// that the keyboard changed, and openbox lets its keys go and grabs them
// again: an F4 given meanwhile went to the program. That happens while the
// manager is built, never at a test's first key.
TEST(WindowManager, TheFirstKeyATestGivesChangesNoKeyboardMapping) {
  if (!ProgramInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
  const TVirtualScreen screen("640x480x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  const TWindowManager manager(screen);
  ASSERT_TRUE(manager.Running());

  xcb_connection_t* connection = xcb_connect(screen.Display().c_str(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(connection), 0);
  ASSERT_TRUE(screen.Run("xdotool key shift"));
  // A round trip: what the key made the server say has come before its answer.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  int mapping_changes = 0;
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection)) {
    mapping_changes += (event->response_type & 0x7f) == XCB_MAPPING_NOTIFY;
    free(event);
  }
  EXPECT_EQ(mapping_changes, 0);
  xcb_disconnect(connection);
}

}  // namespace
}  // namespace qm::platform::testing
