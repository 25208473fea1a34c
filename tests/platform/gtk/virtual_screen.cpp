// Xvfb, the program under it, and the desktop tools the tests use.
#include "tests/platform/gtk/virtual_screen.h"

#include "tests/platform/gtk/screen_events.h"
#include "tests/platform/gtk/unpainted_windows.h"
#include "tests/test_event_waits.h"
#include "tests/test_temp_folder.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

extern char** environ;

namespace qm::platform::testing {

namespace {

using test_support::EndOf;
using test_support::LookUntil;
using test_support::ReadableBefore;
using test_support::TFileChanges;
using test_support::TOwnedFile;
using test_support::TestTempFolder;

// Ceilings that only a hang reaches: a busy machine may be slow to start a
// server or to end a process, never this slow.
constexpr int kServerStartMs = 2 * 60 * 1000;
constexpr int kProcessEndMs = 2 * 60 * 1000;
// A dialog that took an answer goes within seconds, on a busy machine too.
constexpr int kAnswerTakenWithinMs = 15 * 1000;

std::vector<char*> ArgvOf(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// The process's environment with name set to value (erased when empty).
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool changed = false;
    for (const auto& [name, value] : changes) changed |= text.rfind(name + "=", 0) == 0;
    if (!changed) result.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (!value.empty()) result.push_back(name + "=" + value);
  return result;
}

using TClock = std::chrono::steady_clock;

TClock::time_point After(int timeout_ms) { return TClock::now() + std::chrono::milliseconds(timeout_ms); }

// Whether a process that is not this one's child has ended: it is gone, or
// a zombie until its parent waits for it.
bool OthersProcessEnded(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The state follows the command name in brackets.
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

// A wait status as a shell gives it: 128 + the signal's number when a
// signal ended the process.
int ExitStatus(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace

std::optional<int> WaitForChild(pid_t child, int timeout_ms) {
  const TOwnedFile ended = EndOf(child);
  if (ended.Get() >= 0) ReadableBefore({ended.Get()}, After(timeout_ms));
  // One wait, whose answer says which: a second, after the child ended
  // between the two, would reap it and lose its status.
  int status = 0;
  const pid_t waited = waitpid(child, &status, WNOHANG);
  if (waited == child) return ExitStatus(status);
  if (waited < 0 && errno == ECHILD && OthersProcessEnded(child)) return -1;
  return std::nullopt;
}

namespace {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool ProgramInstalled(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

void UseScreen(const TVirtualScreen& screen) {
  ::setenv("DISPLAY", screen.Display().c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("QM_PLATFORM");
  ::setenv("NO_AT_BRIDGE", "1", 1);
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  // The desktop's defaults, as on a machine nobody has set up: no settings
  // of the person running the tests (animations turned off, say).
  const std::filesystem::path no_settings = std::filesystem::temp_directory_path() / "qm-screen-test-no-settings";
  std::filesystem::create_directories(no_settings);
  ::setenv("XDG_CONFIG_HOME", no_settings.c_str(), 1);
}

std::string RunInChild(const std::function<std::string()>& body, int timeout_ms) {
  int said[2];
  if (pipe(said) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    close(said[0]);
    const std::string result = body();
    for (size_t written = 0; written < result.size();) {
      const ssize_t n = write(said[1], result.data() + written, result.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    // Without the exit handlers: they belong to the test's process.
    _exit(0);
  }
  close(said[1]);
  fcntl(said[0], F_SETFL, O_NONBLOCK);
  std::string result;
  const TClock::time_point end = After(timeout_ms);
  for (;;) {
    char buffer[256];
    const ssize_t n = read(said[0], buffer, sizeof buffer);
    if (n > 0) {
      result.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) break;
    if (!ReadableBefore({said[0]}, end)) {
      kill(child, SIGKILL);
      result += " (the child process did not end in time)";
      break;
    }
  }
  close(said[0]);
  const std::optional<int> status = WaitForChild(child, kProcessEndMs);
  if (!status) return result + " (the child process did not end)";
  if (*status != 0) return result + " (the child process ended with status " + std::to_string(*status) + ")";
  return result;
}

void HoldTheDisplayLock() {
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr && GDK_IS_X11_DISPLAY(display)) XLockDisplay(gdk_x11_display_get_xdisplay(display));
}

unsigned long XWindowOf(void* gdk_window) { return gdk_x11_window_get_xid(static_cast<GdkWindow*>(gdk_window)); }

void DestroyWindowElsewhere(const std::string& display, unsigned long window) {
  Display* other = XOpenDisplay(display.c_str());
  if (other == nullptr) return;
  XDestroyWindow(other, window);
  XSync(other, False);
  XCloseDisplay(other);
}

TForeignWindow::TForeignWindow(const std::string& display, int x, int y, int width, int height,
                               const std::optional<std::string>& title) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return;
  fConnection = connection;
  const int screen = DefaultScreen(connection);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = !title.has_value();
  attributes.background_pixel = WhitePixel(connection, screen);
  const Window window = XCreateWindow(connection, RootWindow(connection, screen), x, y, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWBackPixel, &attributes);
  fWindow = window;
  // Named a dialog before it maps, as a toolkit does.
  if (title) {
    const Atom dialog = XInternAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(connection, window, XInternAtom(connection, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    XStoreName(connection, window, title->c_str());
  }
  XSelectInput(connection, window, ExposureMask);
  XMapRaised(connection, window);
  // Shown once the server asks it to draw itself.
  const TClock::time_point end = After(kServerStartMs);
  for (XEvent event; !XCheckWindowEvent(connection, window, ExposureMask, &event);)
    if (!ReadableBefore({ConnectionNumber(connection)}, end)) return;
  fShown = true;
}

void TForeignWindow::BelongTo(pid_t process, const std::string& title) const {
  auto* connection = static_cast<Display*>(fConnection);
  if (connection == nullptr) return;
  const long number = process;
  XChangeProperty(connection, fWindow, XInternAtom(connection, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&number), 1);
  XChangeProperty(connection, fWindow, XInternAtom(connection, "_NET_WM_NAME", False),
                  XInternAtom(connection, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  XSync(connection, False);
}

TForeignWindow::~TForeignWindow() {
  auto* connection = static_cast<Display*>(fConnection);
  if (connection == nullptr) return;
  // Gone from the screen on return, not once the server sees the
  // connection end.
  XDestroyWindow(connection, fWindow);
  XSync(connection, False);
  XCloseDisplay(connection);
}

TVirtualScreen::TVirtualScreen(const std::string& size) {
  if (!ProgramInstalled("Xvfb")) return;
  // A server that says its display but cannot be reached there (on a busy
  // machine, the last test's server may still be leaving the same number)
  // is given up for another.
  constexpr int kServerAttempts = 3;
  for (int attempt = 0; attempt < kServerAttempts && !StartServer(size); ++attempt) Stop();
}

bool TVirtualScreen::StartServer(const std::string& size) {
  fDisplay.clear();
  // The server writes the display number it chose to the pipe.
  int number_pipe[2];
  if (pipe(number_pipe) != 0) return false;
  // Without -noreset the server resets whenever its last client leaves
  // (a probe, a tool the test runs, the program between two connections),
  // and a client that connects meanwhile is refused.
  std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(number_pipe[1]), "-screen", "0",
                                    size, "-nolisten", "tcp", "-noreset"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, number_pipe[0]);
  const std::vector<char*> argv = ArgvOf(words);
  const bool started = posix_spawnp(&fServer, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(number_pipe[1]);
  if (!started) {
    close(number_pipe[0]);
    fServer = -1;
    return false;
  }
  std::string number;
  const TClock::time_point end = After(kServerStartMs);
  fcntl(number_pipe[0], F_SETFL, O_NONBLOCK);
  while (number.empty() || number.back() != '\n') {
    char c;
    const ssize_t n = read(number_pipe[0], &c, 1);
    if (n == 1)
      number += c;
    else if (n == 0 || !ReadableBefore({number_pipe[0]}, end))
      break;
  }
  close(number_pipe[0]);
  if (number.empty() || number.back() != '\n') return false;
  fDisplay = ":" + number.substr(0, number.size() - 1);
  ::Display* probe = XOpenDisplay(fDisplay.c_str());
  if (probe == nullptr) {
    fDisplay.clear();
    return false;
  }
  XCloseDisplay(probe);
  return true;
}

TVirtualScreen::~TVirtualScreen() { Stop(); }

void TVirtualScreen::Stop() {
  if (fServer <= 0) return;
  kill(fServer, SIGTERM);
  if (!WaitForChild(fServer, kProcessEndMs)) {
    kill(fServer, SIGKILL);
    WaitForChild(fServer, kProcessEndMs);
  }
  fServer = -1;
}

std::optional<std::string> TVirtualScreen::Run(const std::string& command) const {
  FILE* pipe = popen(("DISPLAY=" + fDisplay + " " + command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  std::array<char, 256> buffer;
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

bool TVirtualScreen::LookUntil(TScreenEvents events, int timeout_ms, const std::function<bool()>& look,
                               const std::string& awaited, TAlsoWoken also) const {
  const TClock::time_point end = After(timeout_ms);
  TUnpaintedWindows unpainted(fDisplay);
  const int changes = also.changes == nullptr ? -1 : also.changes->File();
  const auto take_changes = [&also] {
    if (also.changes != nullptr) also.changes->Take();
  };
  for (;;) {
    if (look()) return true;
    if (const std::optional<TShownDialog> dialog = UnexpectedDialog(events, awaited)) {
      // The screen may have changed since the look: what the wait looks
      // for may have come first and the dialog after it, one dialog
      // answered and the next shown in its place.
      if (look()) return true;
      ADD_FAILURE() << "a dialog the test did not expect is shown: \"" << dialog->title << "\" (window "
                    << dialog->window << ")" << (awaited.empty() ? "" : ", waiting for \"" + awaited + "\"");
      return false;
    }
    if (const std::optional<TUnpaintedWindow> window = unpainted.Look()) {
      ADD_FAILURE() << "a window stays on the screen " << window->why << ": \"" << window->title << "\" (window "
                    << window->window << ", " << window->kind << ")" << window->under;
      return false;
    }
    if (events.WaitUntil(std::min(end, unpainted.NextLook()), {also.file, changes})) {
      take_changes();
      continue;
    }
    // The moment to ask the windows to paint, or to see which did.
    if (!events.Lost() && TClock::now() < end) continue;
    // With the screen gone no dialog can come: the other files alone wake
    // the wait.
    if (!events.Lost() || (also.file < 0 && changes < 0) || !ReadableBefore({also.file, changes}, end)) return false;
    take_changes();
  }
}

std::optional<TShownDialog> TVirtualScreen::UnexpectedDialog(TScreenEvents& events, const std::string& awaited) const {
  // As the desktop tools match a window's name.
  const std::optional<std::regex> title =
      awaited.empty() ? std::nullopt : std::optional(std::regex(awaited, std::regex::extended | std::regex::icase));
  for (const TShownDialog& dialog : events.ShownDialogs())
    if (!fFound.contains(dialog.window) && !(title && std::regex_search(dialog.title, *title)) &&
        !(dialog.modal_form && fScriptedRuns > 0))
      return dialog;
  return std::nullopt;
}

std::string TVirtualScreen::WaitForWindow(const std::string& name_pattern, int timeout_ms) const {
  std::string window;
  LookUntil(
      TScreenEvents::OfWindows(fDisplay), timeout_ms,
      [&] {
        const auto found = Run("xdotool search --onlyvisible --name '" + name_pattern + "'");
        if (found && !found->empty()) window = found->substr(0, found->find('\n'));
        return !window.empty();
      },
      name_pattern);
  if (!window.empty()) fFound.insert(window);
  return window;
}

bool TVirtualScreen::WaitForWindowGone(const std::string& window, int timeout_ms) const {
  return LookUntil(TScreenEvents::OfWindows(fDisplay), timeout_ms, [&] {
    const auto shown = Run("xdotool search --onlyvisible --name '.*'");
    return shown && ("\n" + *shown).find("\n" + window + "\n") == std::string::npos;
  });
}

bool TVirtualScreen::AnswerUntilGone(const std::string& window, const std::function<bool()>& answer,
                                     int timeout_ms) const {
  const TClock::time_point end = After(timeout_ms);
  while (TClock::now() < end) {
    if (!answer()) return WaitForWindowGone(window, 0);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - TClock::now()).count();
    if (WaitForWindowGone(window, static_cast<int>(std::clamp<decltype(left)>(left, 0, kAnswerTakenWithinMs))))
      return true;
  }
  return false;
}

bool TVirtualScreen::PressKeys(const std::string& window, const std::string& keys) const {
  return Run("xdotool windowfocus --sync " + window + " key --delay 50 " + keys).has_value();
}

bool TVirtualScreen::Type(const std::string& window, const std::string& text) const {
  return Run("xdotool windowfocus --sync " + window + " type --delay 20 '" + text + "'").has_value();
}

namespace {

// Two of the values xdotool gives for the window's geometry.
std::optional<std::pair<int, int>> GeometryPair(const TVirtualScreen& screen, const std::string& window,
                                                const std::string& first, const std::string& second) {
  const auto geometry = screen.Run("xdotool getwindowgeometry --shell " + window);
  if (!geometry) return std::nullopt;
  int a = 0, b = 0;
  std::istringstream lines(*geometry);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(first + "=", 0) == 0) a = std::atoi(line.c_str() + first.size() + 1);
    if (line.rfind(second + "=", 0) == 0) b = std::atoi(line.c_str() + second.size() + 1);
  }
  return std::pair{a, b};
}

// A number xwininfo tells of a window ("Width", "Absolute upper-left X"
// ...); -1 when it does not.
int WindowInfoValue(const std::string& info, const std::string& name) {
  const std::size_t at = info.find(name + ":");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size() + 1);
}

}  // namespace

std::optional<std::pair<int, int>> TVirtualScreen::WindowSize(const std::string& window) const {
  return GeometryPair(*this, window, "WIDTH", "HEIGHT");
}

std::optional<TVirtualScreen::TBounds> TVirtualScreen::FramedBounds(const std::string& window) const {
  // The frame is the top-level window that holds the window: its parent,
  // unless that is the screen's own window.
  const auto tree = Run("xwininfo -children -id " + window);
  if (!tree) return std::nullopt;
  const std::size_t root_at = tree->find("Root window id: "), parent_at = tree->find("Parent window id: ");
  if (root_at == std::string::npos || parent_at == std::string::npos) return std::nullopt;
  const auto id_after = [&](std::size_t at) {
    const std::size_t start = tree->find("0x", at);
    return tree->substr(start, tree->find_first_of(" \n", start) - start);
  };
  const std::string parent = id_after(parent_at);
  const std::string framed = parent == id_after(root_at) ? window : parent;
  const auto info = Run("xwininfo -id " + framed);
  if (!info) return std::nullopt;
  return TBounds{WindowInfoValue(*info, "Absolute upper-left X"), WindowInfoValue(*info, "Absolute upper-left Y"),
                 WindowInfoValue(*info, "Width"), WindowInfoValue(*info, "Height")};
}

bool TVirtualScreen::WaitForFramedBounds(const std::string& window, const std::function<bool(const TBounds&)>& wanted,
                                         int timeout_ms) const {
  return LookUntil(TScreenEvents::OfWindows(fDisplay), timeout_ms, [&] {
    const auto bounds = FramedBounds(window);
    return bounds && wanted(*bounds);
  });
}

std::optional<std::pair<int, int>> TVirtualScreen::WindowPlace(const std::string& window) const {
  // xdotool counts the place of a window inside its frame twice.
  const auto info = Run(window == "root" ? std::string("xwininfo -root") : "xwininfo -id " + window);
  if (!info) return std::nullopt;
  return std::pair{WindowInfoValue(*info, "Absolute upper-left X"), WindowInfoValue(*info, "Absolute upper-left Y")};
}

bool TVirtualScreen::Click(const std::string& window, int x, int y, bool from_bottom, int button) const {
  const auto size = WindowSize(window);
  if (!size) return false;
  const int at_x = x < 0 ? size->first / 2 : x;
  const int at_y = from_bottom ? size->second - y : y;
  return Run("xdotool mousemove --window " + window + " " + std::to_string(at_x) + " " + std::to_string(at_y) +
             " click " + std::to_string(button))
      .has_value();
}

bool TVirtualScreen::DoubleClick(const std::string& window, int x, int y) const {
  return Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
             " click --repeat 2 --delay 80 1")
      .has_value();
}

bool TVirtualScreen::PointAt(const std::string& window, int x, int y) const {
  return Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y)).has_value();
}

namespace {

// Whether the file holds something and no process has it open for writing:
// a lease to read is refused while one has.
bool WrittenAndClosed(const std::filesystem::path& file) {
  const TOwnedFile reading(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (reading.Get() < 0 || fstat(reading.Get(), &status) != 0 || status.st_size == 0) return false;
  if (fcntl(reading.Get(), F_SETLEASE, F_RDLCK) != 0) return false;
  fcntl(reading.Get(), F_SETLEASE, F_UNLCK);
  return true;
}

}  // namespace

bool TVirtualScreen::WaitForFile(const std::filesystem::path& file, int timeout_ms) const {
  // Woken as a file is made, written, closed or moved into the file's
  // folder, or the folder made in its own: watched again after each wake.
  TFileChanges changes;
  return LookUntil(TScreenEvents::OfWindows(fDisplay), timeout_ms,
                   [&] {
                     changes.Watch(file.parent_path(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
                     changes.Watch(file.parent_path().parent_path(), IN_CREATE | IN_MOVED_TO);
                     return WrittenAndClosed(file);
                   },
                   {}, {-1, &changes});
}

bool TVirtualScreen::Screenshot(const std::filesystem::path& png) const {
  return Run("import -window root '" + png.string() + "'").has_value() && std::filesystem::exists(png);
}

bool TVirtualScreen::WindowPicture(const std::string& window, const std::filesystem::path& png) const {
  return Run("import -window " + window + " '" + png.string() + "'").has_value() && std::filesystem::exists(png);
}

bool TVirtualScreen::WaitForPicture(const std::filesystem::path& png,
                                    const std::function<bool(const std::filesystem::path&)>& shows,
                                    int timeout_ms) const {
  return LookUntil(TScreenEvents::OfDrawing(fDisplay, "root"), timeout_ms,
                   [&] { return Screenshot(png) && shows(png); });
}

double TVirtualScreen::Spread(const std::filesystem::path& picture) const {
  const auto spread = Run("convert '" + picture.string() + "' -format '%[fx:standard_deviation]' info:");
  return spread && !spread->empty() ? std::atof(spread->c_str()) : -1;
}

std::optional<TVirtualScreen::TAreaMeasure> TVirtualScreen::MeasureArea(const std::string& window, int x, int y,
                                                                        int width, int height) const {
  const std::string area = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                           std::to_string(y);
  const auto measured = Run("import -window " + window + " miff:- | convert miff:- -crop " + area +
                            " +repage -format '%[fx:mean] %[fx:standard_deviation]' info:");
  TAreaMeasure measure;
  if (!measured || std::sscanf(measured->c_str(), "%lf %lf", &measure.mean, &measure.spread) != 2) return std::nullopt;
  return measure;
}

bool TVirtualScreen::WaitForDrawing(const std::string& window, int x, int y, int width, int height, int timeout_ms,
                                    std::optional<TAreaMeasure> before) const {
  // Tolerances far above the noise of one picture of the same drawing
  // (none) and far below the change a drawn text makes.
  constexpr double kDrawn = 0.02, kChanged = 0.005;
  return LookUntil(TScreenEvents::OfDrawing(fDisplay, window), timeout_ms, [&] {
    const auto now = MeasureArea(window, x, y, width, height);
    return now && now->spread > kDrawn && (!before || std::abs(now->mean - before->mean) > kChanged);
  });
}

bool TVirtualScreen::WaitForClipboard(const std::function<bool()>& look, int timeout_ms) const {
  return LookUntil(TScreenEvents::OfClipboard(fDisplay), timeout_ms, look);
}

namespace {

// Whether openbox has handled all the server sent it before this call, by
// end: it answers a request for a window's frame extents by setting them on
// the window, after the events queued before the request.
bool WindowManagerCaughtUp(const std::string& display, TClock::time_point end) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return false;
  const Window root = DefaultRootWindow(connection);
  const Window window = XCreateSimpleWindow(connection, root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(connection, window, PropertyChangeMask);
  const Atom extents = XInternAtom(connection, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(connection, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(connection);
  bool answered = false;
  while (!answered) {
    // XPending reads what the connection holds; the poll waits for more.
    while (!answered && XPending(connection) > 0) {
      XEvent event;
      XNextEvent(connection, &event);
      answered = event.type == PropertyNotify && event.xproperty.atom == extents;
    }
    if (!answered && !ReadableBefore({ConnectionNumber(connection)}, end)) break;
  }
  XDestroyWindow(connection, window);
  XCloseDisplay(connection);
  return answered;
}

}  // namespace

bool WindowManagerCaughtUp(const std::string& display, int timeout_ms) {
  return WindowManagerCaughtUp(display, After(timeout_ms));
}

TWindowManager::TWindowManager(const TVirtualScreen& screen) : fFolder(TestTempFolder("qm_window_manager_")) {
  if (!ProgramInstalled("openbox")) return;
  // openbox runs its startup command once it manages the screen: its keys
  // grabbed, the windows already there framed. A key given before then
  // (Alt+F4) goes to the program and is lost, and the window is framed
  // under the test's feet; so this waits for the command's file.
  std::filesystem::create_directories(fFolder);
  const std::filesystem::path started = fFolder / "started";
  TFileChanges changes;
  changes.Watch(fFolder, IN_CREATE);
  std::vector<std::string> environment = EnvironmentWith({{"DISPLAY", screen.Display()}});
  std::vector<std::string> words = {"openbox", "--sm-disable", "--startup", "touch " + started.string()};
  const std::vector<char*> argv = ArgvOf(words);
  const std::vector<char*> envp = ArgvOf(environment);
  if (posix_spawnp(&fManager, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
    fManager = -1;
    ADD_FAILURE() << "openbox could not be started";
    return;
  }
  const TOwnedFile ended = EndOf(fManager);
  const TClock::time_point end = After(kServerStartMs);
  while (!std::filesystem::exists(started)) {
    if (WaitForChild(fManager, 0)) {
      fManager = -1;
      ADD_FAILURE() << "openbox ended before it managed the screen";
      return;
    }
    if (!changes.WaitUntil(end, ended.Get())) {
      ADD_FAILURE() << "openbox did not manage the screen within " << kServerStartMs / 1000 << " s";
      return;
    }
  }
  // The first key a test gives comes from xdotool's device, and the server's
  // switch to it tells every client that the keyboard changed: openbox then
  // lets its keys go and grabs them again, and a key given meanwhile (F4 of
  // Alt+F4, 50 ms after Alt) went to the program. The switch is made here,
  // and waited out.
  if (!screen.Run("xdotool key shift") || !WindowManagerCaughtUp(screen.Display(), end))
    ADD_FAILURE() << "openbox did not take the test's keyboard within " << kServerStartMs / 1000 << " s";
}

TWindowManager::~TWindowManager() {
  if (fManager > 0) {
    kill(fManager, SIGTERM);
    WaitForChild(fManager, kProcessEndMs);
  }
  std::error_code ignored;
  std::filesystem::remove_all(fFolder, ignored);
}

TProgramRun::TProgramRun(const TVirtualScreen& screen, const std::filesystem::path& folder,
                         const std::vector<std::string>& arguments,
                         const std::vector<std::pair<std::string, std::string>>& settings)
    : fScreen(screen), fOut(folder / "stdout.txt"), fErr(folder / "stderr.txt") {
  std::vector<std::string> words = {QM_KEYWORDS_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<std::pair<std::string, std::string>> changes = {
      {"DISPLAY", screen.Display()},      {"WAYLAND_DISPLAY", ""},
      {"QM_PLATFORM", ""},                {"QM_HOME", (folder / "home").string()},
      {"HOME", folder.string()},          {"TMPDIR", folder.string()},
      {"XDG_RUNTIME_DIR", folder.string()}, {"NO_AT_BRIDGE", "1"},
      {"GSETTINGS_BACKEND", "memory"},    {"XDG_CONFIG_HOME", (folder / ".config").string()}};
  changes.insert(changes.end(), settings.begin(), settings.end());
  fScripted = std::any_of(settings.begin(), settings.end(),
                          [](const auto& setting) { return setting.first == "QM_SCRIPT" && !setting.second.empty(); });
  fScreen.fScriptedRuns += fScripted;
  std::vector<std::string> environment = EnvironmentWith(changes);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files the program writes where it stands (the desktop's "Print to
  // File" among them) go to the test's folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, fOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, fErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::vector<char*> argv = ArgvOf(words);
  const std::vector<char*> envp = ArgvOf(environment);
  if (posix_spawn(&fProgram, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) fProgram = -1;
  posix_spawn_file_actions_destroy(&actions);
}

TProgramRun::~TProgramRun() {
  fScreen.fScriptedRuns -= fScripted;
  if (fProgram <= 0) return;
  kill(fProgram, SIGKILL);
  WaitForChild(fProgram, kProcessEndMs);
}

bool TProgramRun::Ended() {
  if (fProgram <= 0) return true;
  fStatus = WaitForChild(fProgram, 0);
  if (fStatus) fProgram = -1;
  return fStatus.has_value();
}

std::optional<int> TProgramRun::WaitForExit(int timeout_ms) {
  if (fProgram <= 0) return fStatus;
  const TOwnedFile ended = EndOf(fProgram);
  fScreen.LookUntil(TScreenEvents::OfWindows(fScreen.Display()), timeout_ms, [this] { return Ended(); }, {},
                    {ended.Get()});
  return fStatus;
}

bool TProgramRun::WaitForErrors(const std::string& text, int timeout_ms) {
  // Woken by what the program writes there, and by its end.
  TFileChanges changes;
  changes.Watch(fErr, IN_MODIFY);
  const TOwnedFile ended = EndOf(fProgram);
  fScreen.LookUntil(TScreenEvents::OfWindows(fScreen.Display()), timeout_ms,
                    [&] { return Errors().find(text) != std::string::npos || Ended(); }, {}, {ended.Get(), &changes});
  return Errors().find(text) != std::string::npos;
}

bool TProgramRun::Hold() {
  if (fProgram <= 0 || kill(fProgram, SIGSTOP) != 0) return false;
  // Held once the kernel says it has stopped, not once asked.
  int status = 0;
  if (waitpid(fProgram, &status, WUNTRACED) != fProgram) return false;
  if (WIFSTOPPED(status)) return true;
  fStatus = ExitStatus(status);
  fProgram = -1;
  return false;
}

bool TProgramRun::GoOn() const { return fProgram > 0 && kill(fProgram, SIGCONT) == 0; }

std::string TProgramRun::Output() const { return FileText(fOut); }
std::string TProgramRun::Errors() const { return FileText(fErr); }

}  // namespace qm::platform::testing
