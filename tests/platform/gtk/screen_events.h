// What a screen test waits on between two looks at the screen (a tool
// run, a picture taken): the X server's word that something which can
// change the answer has happened, on a connection of the test's own.
#pragma once

#include <chrono>
#include <string>

struct xcb_connection_t;

namespace qm::platform::testing {

class TScreenEvents {
public:
  using TClock = std::chrono::steady_clock;

  // A window shown, hidden, made, destroyed, renamed, moved or resized
  // among the screen's top-level windows (under a window manager, the
  // frames: a window renamed inside its frame is not seen).
  static TScreenEvents OfWindows(const std::string& display);
  // Something drawn in the window ("root": anywhere on the screen).
  static TScreenEvents OfDrawing(const std::string& display, const std::string& window);
  // The desktop's clipboard taken by a program, or let go.
  static TScreenEvents OfClipboard(const std::string& display);

  ~TScreenEvents();
  TScreenEvents(TScreenEvents&& other) noexcept;
  TScreenEvents(const TScreenEvents&) = delete;
  TScreenEvents& operator=(const TScreenEvents&) = delete;
  TScreenEvents& operator=(TScreenEvents&&) = delete;

  // Blocks until one such event comes (true), or end passes, or none can
  // come any more: the connection or the watched window is lost (false).
  // The events are asked for before the constructor returns, so a look
  // made after it and a look after each true miss nothing.
  bool WaitUntil(TClock::time_point end);

private:
  explicit TScreenEvents(const std::string& display);
  // Whether the event (an X event's bytes) is one awaited; follows new
  // windows and takes the drawing seen off the watch.
  bool Awaited(const void* event);
  void WatchWindow(unsigned window);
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
