// Finding a program's window that stands on the screen and is never
// painted: a wait that has lasted asks each program window that shows on
// the screen to paint itself again, and names one that does not.
//
// A window mapped and never painted shows what lay under it, so a wait for
// its drawing could only run out its ceiling (minutes). Asking costs the
// programs one repaint of each window, and only in waits that have already
// lasted far longer than any drawing takes.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace qm::platform::testing {

struct TUnpaintedWindow {
  // As the desktop tools name windows: the X window's number in decimal.
  std::string window;
  std::string title;
  std::string kind;
};

class TUnpaintedWindows {
public:
  using TClock = std::chrono::steady_clock;

  // A wait that has lasted this long asks the windows to paint; each has
  // this long to do it. Together under a minute: a program that answers
  // its events paints within a second, on a busy machine within seconds.
  static constexpr std::chrono::seconds kAskAfter{20};
  static constexpr std::chrono::seconds kPaintWithin{30};

  // The wait starts now; nothing is asked of the screen yet.
  explicit TUnpaintedWindows(std::string display);
  ~TUnpaintedWindows();
  TUnpaintedWindows(const TUnpaintedWindows&) = delete;
  TUnpaintedWindows& operator=(const TUnpaintedWindows&) = delete;

  // When the wait should next look here (TClock::time_point::max(): never).
  TClock::time_point NextLook() const;
  // Asks the windows once kAskAfter has passed; once they have had
  // kPaintWithin, the first that showed, shows still and painted nothing.
  std::optional<TUnpaintedWindow> Look();

private:
  struct TAsked {
    unsigned window = 0;
    unsigned damage = 0;
    bool painted = false;
  };

  void Ask();
  // Marks the windows asked that the server has reported drawn in, up to
  // every request sent so far.
  void NoteDrawnSoFar();
  std::optional<TUnpaintedWindow> Judge();
  // The program windows (another process's) that show on the screen, at
  // least in part.
  std::vector<unsigned> ShownProgramWindows();

  std::string fDisplay;
  TClock::time_point fAskAt;
  std::optional<TClock::time_point> fJudgeAt;
  bool fJudged = false;
  xcb_connection_t* fConnection = nullptr;
  unsigned fRoot = 0;
  int fDamageEvents = 0;
  std::vector<TAsked> fAsked;
};

}  // namespace qm::platform::testing
