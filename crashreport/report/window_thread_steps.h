// Steps of a report that must run on the thread that owns the windows (the
// exception dialogs), handed to it from whichever thread makes the report:
// through the window thread's message loop while it runs one, or, when the
// window thread itself stopped in a fault of the program's code, to the
// fault's wait (intercept_signals.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace qm::crashreport {

class TWindowThreadSteps {
public:
  // The calling thread is the one that owns the windows.
  TWindowThreadSteps();
  ~TWindowThreadSteps();
  TWindowThreadSteps(const TWindowThreadSteps&) = delete;
  TWindowThreadSteps& operator=(const TWindowThreadSteps&) = delete;

  bool OnWindowThread() const;
  // Runs step on the window thread and returns once it ran there (at once
  // on that thread). False, with step not run, when the window thread takes
  // no step: the exception being reported is its own and it does not wait
  // in a fault of the program's code (it is frozen, say), or it has not
  // begun the step within a minute (it may itself wait for the thread that
  // asks).
  bool Run(const std::function<void()>& step);

private:
  struct TShared;
  class TTarget;
  std::shared_ptr<TShared> fShared;
  std::unique_ptr<TTarget> fTarget;
};

}  // namespace qm::crashreport
