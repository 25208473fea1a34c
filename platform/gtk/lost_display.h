// A display that goes away (the X server ends, the connection drops). GTK
// alone ends the process at once, wherever it is, even in the middle of a
// save. Watched here instead, a loss seen by the work's own calls is only
// noted: work in progress runs to its end without the screen (nothing is
// left half-written), and the program ends with a message when it next
// waits for the user. A loss seen inside GTK's own handling ends it at once
// (TWaitingForTheUser, TEventsDuringWork).
#pragma once

namespace qm::platform::gtk {

// Takes over the X connection's fatal-error handling; nothing on other
// displays (where the display's own rules hold).
void WatchForLostDisplay();

// Whether the display has gone.
bool DisplayLost();

// Says so on standard error and ends the process with kLostDisplayExitStatus.
[[noreturn]] void EndForLostDisplay();

// While one lives, the main thread waits for the user's next event and
// holds nothing half-done: a display lost then, or before it is made,
// ends the program at once, from the connection's own failure. Left to go
// on with the dead connection, GTK could end the process first, wherever
// it was (it asked for the keyboard's map and ended on the answer it could
// not have, or Xlib's next request crashed), in about one run in ten on a
// busy machine.
class TWaitingForTheUser {
public:
  TWaitingForTheUser();
  ~TWaitingForTheUser();
  TWaitingForTheUser(const TWaitingForTheUser&) = delete;
  TWaitingForTheUser& operator=(const TWaitingForTheUser&) = delete;
};

// While one lives, work is paused while GTK brings the windows up to date
// and handles the display's events. A display lost then is seen inside
// GDK, which goes on with answers the connection never gave (it freed a
// pointer it never had): the program ends at once, from the connection's
// own failure, and the work stops where it stood.
class TEventsDuringWork {
public:
  TEventsDuringWork();
  ~TEventsDuringWork();
  TEventsDuringWork(const TEventsDuringWork&) = delete;
  TEventsDuringWork& operator=(const TEventsDuringWork&) = delete;
};

inline constexpr int kLostDisplayExitStatus = 4;

}  // namespace qm::platform::gtk
