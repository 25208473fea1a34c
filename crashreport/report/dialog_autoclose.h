// The auto-close count of the request, MS-style and detailed dialogs: once a
// second the view ticks it, any user activity starts it over, and after the
// configured number of quiet seconds the dialog closes as if the user had
// closed it, so the user's defaults apply.
#pragma once

#include <cstdint>

namespace qm::crashreport {

class TAutoCloseCounter {
public:
  // Arms the count; false (and nothing armed) when seconds <= 0.
  bool Start(int32_t seconds);
  void Stop() { fSeconds = 0; }
  bool Running() const { return fSeconds > 0; }
  void RestartCount() { fCount = 0; }
  // One second passed; true when the dialog is to close now.
  bool Tick();

private:
  int32_t fSeconds = 0;
  int32_t fCount = 0;
};

}  // namespace qm::crashreport
