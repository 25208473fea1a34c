// TInputOnlyTo: while one lives, the person's keys and clicks reach only
// the windows it names; the screen drops (with a beep) what is aimed at
// any other of the program's windows, while painting, timers and posted
// messages go on as before. The crash report's wait pumps the messages so
// that its progress window keeps working, and a command given to the main
// window meanwhile must not run inside that wait.
//
// On the thread that runs the windows; gates nest, the innermost rules.
#pragma once

#include <vector>

#include "platform/window/window_handles.h"

namespace qm::platform {

class TInputOnlyTo {
public:
  explicit TInputOnlyTo(std::vector<TWindowHandle> windows);
  ~TInputOnlyTo();
  TInputOnlyTo(const TInputOnlyTo&) = delete;
  TInputOnlyTo& operator=(const TInputOnlyTo&) = delete;

private:
  std::vector<TWindowHandle> fWindows;
  const TInputOnlyTo* fOuter;
  friend bool InputReaches(TWindowHandle window);
};

// Whether keys and clicks aimed at the program's top-level window (a
// form's handle) may be handled now.
bool InputReaches(TWindowHandle window);

}  // namespace qm::platform
