// Keeping the dialog in front of the program's older windows.
#include "crashreport/report/dialog_foreground_guard.h"

#include <algorithm>

#include "crashreport/report/dialog_state.h"
#include "crashreport/report/facts_windows.h"

namespace qm::crashreport {

// Start records the process's windows and puts the dialog into the shared dialog state; Tick
// checks the foreground window against both and raises the dialog; Stop clears both, and the zero
// handle makes Tick return at once.
void TForegroundGuard::Start(TWindowHandle dialog) {
  SnapshotProcessWindows(fSnapshot);
  ExceptionDialogState().GuardedDialog = dialog;
}

bool TForegroundGuard::Tick() {
  const TExceptionDialogState& state = ExceptionDialogState();
  if (state.GuardedDialog == 0 || state.TopMostMode) return false;
  std::shared_ptr<TWindowSystem> windows = CurrentWindowSystem();
  const TWindowHandle front = windows->ForegroundWindow();
  if (front == 0 || front == state.GuardedDialog || !IsOwnProcessWindow(front)) return false;
  // A window missing from the snapshot was opened after Start and may stay in front.
  if (std::find(fSnapshot.begin(), fSnapshot.end(), front) == fSnapshot.end()) return false;
  windows->BringToFront(state.GuardedDialog);
  return true;
}

void TForegroundGuard::Stop() {
  fSnapshot.clear();
  ExceptionDialogState().GuardedDialog = 0;
}

}  // namespace qm::crashreport
