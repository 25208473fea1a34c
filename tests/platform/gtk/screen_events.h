// What a screen test waits on between two looks at the screen (a tool
// run, a picture taken): the X server's word that something which can
// change the answer has happened, on a connection of the test's own; and
// the dialogs shown on the screen, which a wait of any kind is woken by.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace qm::platform::testing {

// A top-level window that holds its program up until it is answered: one
// its program marks for the desktop as a dialog (message boxes, file
// choosers) or as modal (a form shown modally).
struct TShownDialog {
  // As the desktop tools name windows: the X window's number in decimal.
  std::string window;
  std::string title;
  // Marked modal only, not as a dialog.
  bool modal_form = false;
};

class TScreenEvents {
public:
  using TClock = std::chrono::steady_clock;

  // A window shown, hidden, made, destroyed, renamed, moved or resized
  // among the screen's top-level windows (under a window manager, the
  // frames: a window renamed inside its frame is not seen).
  static TScreenEvents OfWindows(const std::string& display);
  // Something drawn in the window ("root": anywhere on the screen), or a
  // top-level window shown.
  static TScreenEvents OfDrawing(const std::string& display, const std::string& window);
  // The desktop's clipboard taken by a program, or let go, or a top-level
  // window shown.
  static TScreenEvents OfClipboard(const std::string& display);

  ~TScreenEvents();
  TScreenEvents(TScreenEvents&& other) noexcept;
  TScreenEvents(const TScreenEvents&) = delete;
  TScreenEvents& operator=(const TScreenEvents&) = delete;
  TScreenEvents& operator=(TScreenEvents&&) = delete;

  // Blocks until one such event comes or one of the other files (those
  // not -1: a process's end, say) becomes readable (true), or end passes,
  // or no event can come any more: the connection or the watched window is
  // lost (false). The events are asked for before the constructor returns,
  // so a look made after it and a look after each true miss nothing.
  bool WaitUntil(TClock::time_point end, std::initializer_list<int> others = {});
  // The connection is gone (the screen ended) or never was.
  bool Lost() const;

  // The dialogs shown now, in the order of the screen's windows.
  std::vector<TShownDialog> ShownDialogs();

private:
  explicit TScreenEvents(const std::string& display);
  // Whether the event (an X event's bytes) is one awaited; follows new
  // windows and takes the drawing seen off the watch.
  bool Awaited(const void* event);
  void WatchWindow(unsigned window);
  // Watches the screen's own window for the events of the mask and for
  // its top-level windows being shown.
  void WatchRoot(unsigned mask);
  void Sync();

  xcb_connection_t* fConnection = nullptr;
  unsigned fRoot = 0;
  unsigned fNetWmName = 0;
  // Drawing: the window watched and its damage object.
  unsigned fWatched = 0;
  unsigned fDamage = 0;
  int fDamageEvents = 0;
  // The clipboard: the first event number of the fixes extension (0: not
  // watched).
  int fOwnerEvents = 0;
  bool fLost = false;
};

}  // namespace qm::platform::testing
