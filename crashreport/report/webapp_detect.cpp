// What kind of program the library runs in (see webapp_detect.h).
#include "crashreport/report/webapp_detect.h"

#include <cstdlib>

#include "crashreport/report/dialog_view.h"

namespace qm::crashreport {

// Classifies the program by whether the current dialog view can show dialogs and whether
// REQUEST_METHOD is set. The other web kinds are constantly false, so IsWebServerApplication comes
// down to the CGI test.
bool IsConsoleApp() { return !CurrentExceptionDialogView()->CanShowDialogs(); }

// A variable that is set but empty also counts.
bool IsCGIApplication() { return IsConsoleApp() && std::getenv("REQUEST_METHOD") != nullptr; }

bool IsWinCGIApplication() { return false; }

bool IsISAPIModule() { return false; }

bool IsWebFrameworkApplication() { return false; }

bool IsWebServerApplication() {
  return IsISAPIModule() || IsCGIApplication() || IsWinCGIApplication() || IsWebFrameworkApplication();
}

bool CanShowGUIDialogs() { return !IsWebServerApplication() && !IsConsoleApp(); }

}  // namespace qm::crashreport
