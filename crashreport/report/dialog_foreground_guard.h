// The foreground guard: while an exception dialog runs, it keeps the dialog
// in front of the program's windows that existed when the dialog opened
// (such as the main window), so that a click on them does not hide the
// dialog. Windows the program opens while the dialog runs, and a top-most
// dialog, are left alone. The view ticks the guard every 10 ms.
#pragma once

#include <vector>

#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

inline constexpr int32_t kForegroundGuardTickMs = 10;

class TForegroundGuard {
public:
  // Takes the snapshot of the process's windows and guards the dialog.
  void Start(TWindowHandle dialog);
  // Brings the dialog back when an older window of the program came to the
  // front; true when it did.
  bool Tick();
  void Stop();

private:
  std::vector<TWindowHandle> fSnapshot;
};

}  // namespace qm::crashreport
