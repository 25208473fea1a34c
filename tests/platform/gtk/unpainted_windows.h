// Finding a program's window that stands on the screen and is never seen
// painted: a wait that has lasted asks each program window that shows on
// the screen to paint itself again, and names one that does not; and names
// a window that stands covered by another of its program's windows, when
// it belongs above that one: a pop-up window (a menu, a list dropped down)
// under one of the program's other windows, or a window under the one it
// stands over (a dialog under its main window).
//
// A window mapped and never painted shows what lay under it, and one so
// covered is never shown (with no window manager, nothing raises it
// again), so a wait for its drawing, or for anything its program does once
// it is answered, could only run out its ceiling (minutes). Asking costs
// the programs one repaint of each window, and only in waits that have
// already lasted far longer than any drawing takes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace qm::platform::testing {

struct TUnpaintedWindow {
  // As the desktop tools name windows: the X window's number in decimal.
  std::string window;
  std::string title;
  std::string kind;
  // "unpainted" or "covered".
  std::string why;
  // What covers it: its program's window, as " under ..." (empty when
  // unpainted).
  std::string under;
};

class TUnpaintedWindows {
public:
  using TClock = std::chrono::steady_clock;

  // A wait that has lasted this long asks the windows to paint; each has
  // this long to do it. Together under a minute: a program that answers
  // its events paints within a second, on a busy machine within seconds.
  static constexpr std::chrono::seconds kAskAfter{20};
  static constexpr std::chrono::seconds kPaintWithin{30};
  static_assert(kAskAfter + kPaintWithin < std::chrono::minutes(1));

  // Whose windows are looked at: other processes' (a program the test
  // runs), whose windows paint while the test waits; or, for a wait that
  // serves this process's windows as it waits, this process's too, for
  // being covered (they are not asked to paint: served, one not covered
  // paints, and a wait held up in its serving for a while would seem not
  // to).
  enum class TWhose : uint8_t { OtherProcesses, ThisProcessToo };

  // The wait starts now; nothing is asked of the screen yet.
  explicit TUnpaintedWindows(std::string display, TWhose whose = TWhose::OtherProcesses);
  ~TUnpaintedWindows();
  TUnpaintedWindows(const TUnpaintedWindows&) = delete;
  TUnpaintedWindows& operator=(const TUnpaintedWindows&) = delete;

  // When the wait should next look here (TClock::time_point::max(): never).
  TClock::time_point NextLook() const;
  // Asks the windows once kAskAfter has passed; once they have had
  // kPaintWithin, the first that stood covered then and still does, or
  // that showed, shows still and painted nothing.
  std::optional<TUnpaintedWindow> Look();

  // A top-level window that shows: the program's window in it (a window
  // manager's frame holds it), the program's process, where it stands,
  // whether it is a pop-up (override-redirect: no window manager frames or
  // moves it) and the window it stands over (its WM_TRANSIENT_FOR).
  struct TArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
  };
  struct TStacked {
    unsigned top = 0;
    unsigned window = 0;
    std::optional<uint32_t> process;
    TArea area;
    bool pop_up = false;
    unsigned over = 0;
  };

private:
  // The windows covered that belong above a window of their program that
  // covers them, at least in part: each with the first such cover, both
  // taken from the stack, from the bottom up.
  static std::vector<std::pair<TStacked, TStacked>> Covered(const std::vector<TStacked>& stack);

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
  // The screen's top-level windows that show, from the bottom up.
  std::vector<TStacked> Stack();
  // The program windows (another process's) that show on the screen, at
  // least in part.
  std::vector<unsigned> ShownProgramWindows();
  // The program windows looked at that are covered as Covered says.
  std::vector<std::pair<TStacked, TStacked>> CoveredProgramWindows();

  std::string fDisplay;
  TWhose fWhose;
  TClock::time_point fAskAt;
  std::optional<TClock::time_point> fJudgeAt;
  bool fJudged = false;
  xcb_connection_t* fConnection = nullptr;
  unsigned fRoot = 0;
  int fDamageEvents = 0;
  std::vector<TAsked> fAsked;
  // The windows covered when the windows were asked to paint.
  std::vector<unsigned> fCoveredAtAsking;
};

}  // namespace qm::platform::testing
