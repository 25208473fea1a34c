// Window facts for the report header (see report_window_facts.h).
#include "crashreport/report/report_window_facts.h"

#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {
namespace {

// Class names and window texts are read into buffers of 256 characters.
constexpr std::size_t kMaximumWindowTextLength = 255;

std::string Limited(std::string text) {
  if (text.size() > kMaximumWindowTextLength) text.resize(kMaximumWindowTextLength);
  return text;
}

}  // namespace

void GatherWindowFacts(TReportHeaderInput& Input) {
  const std::shared_ptr<TWindowSystem> windows = CurrentWindowSystem();
  Input.GUIApplication = dynamic_cast<const THeadlessWindowSystem*>(windows.get()) == nullptr;
  const TWindowHandle foreground = windows->ForegroundWindow();
  Input.ForegroundWindowClass = foreground != 0 ? Limited(windows->ClassName(foreground)) : std::string();
  Input.ForegroundWindowText = foreground != 0 ? Limited(windows->WindowText(foreground)) : std::string();
}

}  // namespace qm::crashreport
