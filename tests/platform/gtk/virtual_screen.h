// What the screen tests drive the real program with: a virtual X server on
// a display number it chooses itself, the program started on it in a
// folder of the test's own, and the desktop tools that find its windows,
// press its keys and take pictures of the screen.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/gtk/screen_events.h"

namespace qm::test_support {
class TFileChanges;
}  // namespace qm::test_support

namespace qm::platform::testing {

// Whether a program of that name is on the PATH.
bool ProgramInstalled(const std::string& name);

// The exit status of this process's child once it has ended, within
// timeout_ms (128 + the signal's number when a signal ended it); the child
// is reaped then. For a process that is not this one's child (a server
// started before a fork), which only its parent can reap, -1 once it has
// ended.
std::optional<int> WaitForChild(pid_t child, int timeout_ms);

// Runs body in a process of its own: GTK, once started on a screen, stays
// tied to it for the life of the process, and the screen goes when the
// test ends. What body returns (empty: all is well) comes back, or what
// went wrong with the process.
std::string RunInChild(const std::function<std::string()>& body, int timeout_ms);

// Sets this process's environment to join the screen (and leave any
// other), with the desktop's default settings: what a child of RunInChild
// does before it opens the display.
class TVirtualScreen;
void UseScreen(const TVirtualScreen& screen);

// Takes the Xlib lock of GDK's display and keeps it, as the window thread
// does while it stands inside an X call; for a process that is to end.
void HoldTheDisplayLock();

// The X window of a window of GTK's in this process (a GdkWindow), and
// that X window destroyed from a connection of its own, as another client
// destroys it: the server is done with it on return.
unsigned long XWindowOf(void* gdk_window);
void DestroyWindowElsewhere(const std::string& display, unsigned long window);

// A window of another program (a connection of its own, no process named)
// shown on the screen at x, y with width x height pixels of white, until
// this goes: over every other window, or as a dialog titled title.
class TForeignWindow {
public:
  TForeignWindow(const std::string& display, int x, int y, int width, int height,
                 const std::optional<std::string>& title = std::nullopt);
  ~TForeignWindow();
  TForeignWindow(const TForeignWindow&) = delete;
  TForeignWindow& operator=(const TForeignWindow&) = delete;

  bool Shown() const { return fShown; }
  // Says the window is that process's and titles it, as a program's
  // toolkit does for the windows it makes.
  void BelongTo(pid_t process, const std::string& title) const;

private:
  void* fConnection = nullptr;
  unsigned long fWindow = 0;
  bool fShown = false;
};

// What else wakes a wait on the screen than the screen's events.
struct TAlsoWoken {
  // A file that becomes readable: a process's end, say (-1: none).
  int file = -1;
  // Changes to files (nullptr: none), taken once they woke the wait.
  test_support::TFileChanges* changes = nullptr;
};

// Starts Xvfb and stops it when it goes.
class TVirtualScreen {
public:
  // size: "WIDTHxHEIGHTxDEPTH".
  explicit TVirtualScreen(const std::string& size = "1280x800x24");
  ~TVirtualScreen();
  TVirtualScreen(const TVirtualScreen&) = delete;
  TVirtualScreen& operator=(const TVirtualScreen&) = delete;

  bool Running() const { return !fDisplay.empty(); }
  // Ends the server: every connection to it is lost.
  void Stop();
  // ":N".
  const std::string& Display() const { return fDisplay; }

  // Runs a shell command with DISPLAY set to this screen; its standard
  // output, or nothing when it failed.
  std::optional<std::string> Run(const std::string& command) const;
  // Every wait on the screen goes through LookUntil, and so every wait
  // below, and TProgramRun's: it ends at once, failing the test and naming
  // it, when a dialog is shown that the test did not expect: one it
  // neither found by WaitForWindow nor waits for by its title. A dialog
  // holds its program up until it is answered, so the wait could only run
  // out. While a program driven by a script runs (TProgramRun says so),
  // the forms it shows modally are the script's to fill in and answer, and
  // expected. What the wait looks for, seen once the dialog is, ends it
  // with success. A wait ends too, failing and naming it, when a program's
  // window stays on the screen unpainted or covered by another of its
  // program's windows (TUnpaintedWindows): within a minute, where the
  // wait's ceiling is minutes.
  //
  // Looks until look says yes (true), or timeout_ms pass: once now, then
  // again after each of the events and each wake of also. A dialog whose
  // title matches awaited (a pattern as WaitForWindow takes) is expected
  // too.
  bool LookUntil(TScreenEvents events, int timeout_ms, const std::function<bool()>& look,
                 const std::string& awaited = {}, TAlsoWoken also = {}) const;
  // True once the file exists and has stopped growing, within timeout_ms.
  bool WaitForFile(const std::filesystem::path& file, int timeout_ms) const;
  // The first window whose name matches the pattern that appears within
  // timeout_ms; empty when none does. A dialog found is expected from
  // then on.
  std::string WaitForWindow(const std::string& name_pattern, int timeout_ms) const;
  // True once no shown window has that id, within timeout_ms.
  bool WaitForWindowGone(const std::string& window, int timeout_ms) const;
  // True once one of the programs' menus stands open, within timeout_ms.
  bool WaitForMenu(int timeout_ms) const;
  // Answers the window by answer (a key pressed, a button clicked) until
  // it goes, within timeout_ms: an answer that comes before a dialog just
  // shown takes input, or while a file chooser still looks a typed path
  // up, is lost on a busy machine. It answers again only when the window
  // has stayed a good while after an answer: an answer taken and not yet
  // carried out, given again, would reach the window under it once it
  // goes (a button there that opens another dialog, say).
  bool AnswerUntilGone(const std::string& window, const std::function<bool()>& answer, int timeout_ms) const;
  // Presses keys ("ctrl+n") with the window focused.
  bool PressKeys(const std::string& window, const std::string& keys) const;
  // Types the text with the window focused.
  bool Type(const std::string& window, const std::string& text) const;
  // Clicks the window at (x, y) from its left, and from its bottom when
  // from_bottom; a negative x counts from the middle. Button 1 is the
  // left, 3 the right.
  bool Click(const std::string& window, int x, int y, bool from_bottom, int button = 1) const;
  // Clicks the left button twice at (x, y) from the window's top left, as
  // a person's double click.
  bool DoubleClick(const std::string& window, int x, int y) const;
  // Moves the pointer to (x, y) of the window, pressing nothing.
  bool PointAt(const std::string& window, int x, int y) const;
  // The window's width and height; nothing when it cannot be asked.
  std::optional<std::pair<int, int>> WindowSize(const std::string& window) const;
  // Where the window's top left stands on the screen ("root" the screen's
  // own window, whose pictures show menus over the windows too).
  std::optional<std::pair<int, int>> WindowPlace(const std::string& window) const;
  // The window with the desktop's frame around it, as left, top, width and
  // height on the screen: the frame a window manager put the window in,
  // else the window itself. Nothing when it cannot be asked.
  struct TBounds {
    int left = 0, top = 0, width = 0, height = 0;
  };
  std::optional<TBounds> FramedBounds(const std::string& window) const;
  // Looks at the framed bounds until they are as wanted says (true), once
  // now and again after each change among the top-level windows, within
  // timeout_ms.
  bool WaitForFramedBounds(const std::string& window, const std::function<bool(const TBounds&)>& wanted,
                           int timeout_ms) const;
  // A picture of the whole screen as a PNG file.
  bool Screenshot(const std::filesystem::path& png) const;
  // A picture of the window alone, from its top left, as a PNG file.
  bool WindowPicture(const std::string& window, const std::filesystem::path& png) const;
  // Takes pictures of the screen into png until one shows what shows looks
  // for, within timeout_ms: for a change too small to tell by the
  // measures of an area (a text scrolled among lines that look alike).
  bool WaitForPicture(const std::filesystem::path& png, const std::function<bool(const std::filesystem::path&)>& shows,
                      int timeout_ms) const;
  // The mean and the standard deviation (0 to 1) of the pixels in the
  // window's area (x, y from its top left, width, height).
  struct TAreaMeasure {
    double mean = 0;
    double spread = 0;
  };
  std::optional<TAreaMeasure> MeasureArea(const std::string& window, int x, int y, int width, int height) const;
  // Waits (up to timeout_ms) for the area to show something drawn (more
  // than one colour) that differs from before, when before is given.
  bool WaitForDrawing(const std::string& window, int x, int y, int width, int height, int timeout_ms,
                      std::optional<TAreaMeasure> before = std::nullopt) const;
  // Looks until look says yes (up to timeout_ms): once now, then again
  // after each change of the program that holds the desktop's clipboard.
  bool WaitForClipboard(const std::function<bool()>& look, int timeout_ms) const;
  // The standard deviation of a picture's pixels (0 to 1): 0 for one
  // colour all over; -1 when it cannot be read.
  double Spread(const std::filesystem::path& picture) const;

private:
  // Starts a server and reaches it on the display it names.
  bool StartServer(const std::string& size);

  // A dialog shown that the test did not expect, if any.
  std::optional<TShownDialog> UnexpectedDialog(TScreenEvents& events, const std::string& awaited) const;
  friend class TProgramRun;

  pid_t fServer = -1;
  std::string fDisplay;
  // The windows WaitForWindow found.
  mutable std::set<std::string> fFound;
  // The programs driven by a script that run on the screen.
  mutable int fScriptedRuns = 0;
};

// A window manager (openbox) run on the screen until this goes, which
// frames the windows shown on it and lets them be moved as a person moves
// them. It manages the screen once built (a test fails where it cannot).
// Running() is false where none is installed or it failed.
class TWindowManager {
public:
  explicit TWindowManager(const TVirtualScreen& screen);
  ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  bool Running() const { return fManager > 0; }

private:
  // Where openbox says that it has started.
  std::filesystem::path fFolder;
  pid_t fManager = -1;
};

// Whether the window manager on the display has handled all the server
// sent it before the call (a request to move a window, say), within
// timeout_ms.
bool WindowManagerCaughtUp(const std::string& display, int timeout_ms);

// The program, started on a screen with arguments (and the environment's
// further settings: a script for its driver, say), its home and settings
// folders in the test's folder, so that it runs with the desktop's
// defaults; killed if it is still running when this goes.
class TProgramRun {
public:
  TProgramRun(const TVirtualScreen& screen, const std::filesystem::path& folder, const std::vector<std::string>& arguments,
              const std::vector<std::pair<std::string, std::string>>& settings = {});
  ~TProgramRun();
  TProgramRun(const TProgramRun&) = delete;
  TProgramRun& operator=(const TProgramRun&) = delete;

  // The exit status once it ended within timeout_ms; nothing otherwise,
  // and at once when a dialog the test did not expect is shown.
  std::optional<int> WaitForExit(int timeout_ms);
  // What it wrote on standard output and standard error so far.
  std::string Output() const;
  std::string Errors() const;
  // True once its standard error holds the text, within timeout_ms; false
  // as soon as it ends without.
  bool WaitForErrors(const std::string& text, int timeout_ms);
  // Holds the program still where it stands (false when it has ended),
  // and lets it go on: what the screen is given meanwhile (keys, clicks)
  // waits in the program's queue, so it comes while the work under way
  // runs, however soon the work would have been done.
  bool Hold();
  bool GoOn() const;

private:
  // Whether it has ended: its status is taken then.
  bool Ended();

  const TVirtualScreen& fScreen;
  bool fScripted = false;
  pid_t fProgram = -1;
  std::optional<int> fStatus;
  std::filesystem::path fOut;
  std::filesystem::path fErr;
};

}  // namespace qm::platform::testing
