// TDisplayBackend: what the message loop asks of a screen, when there is
// one. Without a backend the loop waits on its own clock and no window
// reaches a screen (the headless run every test makes). A screen backend
// takes over the waiting, so that the loop's waits are also the moments the
// screen's own events are handled, and brings the windows up to date with
// the forms before each wait.
#pragma once

#include <cstdint>
#include <optional>

namespace qm::platform {

class TDisplayBackend {
public:
  virtual ~TDisplayBackend() = default;
  // Handles what the screen has for the program now, without waiting: what
  // the yield routine does during long work.
  virtual void Pump() = 0;
  // Blocks until the screen has an event for the program (and handles it),
  // Wake is called, or the loop's clock reaches deadline_ms (none: no
  // deadline). May return early: the loop checks again what it waits for.
  virtual void Wait(std::optional<int64_t> deadline_ms) = 0;
  // Ends a Wait in progress (or the next one) early; safe from any thread.
  virtual void Wake() = 0;
  // Whether what the screen shows is settled: the windows in step with the
  // forms, and nothing of the screen's own still moving (a list sliding to
  // the row it was scrolled to, a scroll bar fading). While it is not, the
  // screen's own timers and events end the next Wait.
  virtual bool AtRest() = 0;
};

// Installs the backend the message loops wait through (nullptr: none, the
// headless default) and returns the previous one. Not owned.
TDisplayBackend* SetDisplayBackend(TDisplayBackend* backend);
TDisplayBackend* DisplayBackend();

}  // namespace qm::platform
