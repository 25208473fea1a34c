// TTimer: calls OnTimer every Interval milliseconds while Enabled, on the
// application's message loop (so only while messages are handled). A
// change of Interval or Enabled starts the count again; an interval of 0,
// or no application object, runs nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window/component.h"
#include "platform/window/window_handles.h"

namespace qm::platform {

class TTimer : public TComponent, public TMessageTarget {
public:
  TTimer();
  ~TTimer() override;

  int64_t Interval() const { return fInterval; }
  void SetInterval(int64_t interval_ms);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool enabled);
  // True while the loop counts for this timer.
  bool Running() const { return fRunning; }

  std::function<void()> OnTimer;

  void WindowProc(TMessage& message) override;

private:
  void UpdateTimer();

  TWindowHandle fHandle;
  int64_t fInterval = 1000;
  bool fEnabled = true;
  bool fRunning = false;
};

}  // namespace qm::platform
