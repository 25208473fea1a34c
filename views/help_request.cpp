// Posting requests to the main window.
#include "views/help_request.h"

#include "platform/services/message_numbers.h"
#include "platform/window/application.h"

namespace qm::views {

// Finds the application's main form and posts a message to its window, with the value in wparam
// and a zero lparam. PostHelpRequest goes through it with the help topic as that value.
bool PostToMainWindow(uint32_t msg, uintptr_t wparam) {
  platform::TApplication* application = platform::Application();
  if (application == nullptr || application->MainForm() == nullptr) return false;
  return platform::PostMessageW(application->MainForm()->Handle(), msg, wparam, 0);
}

bool PostHelpRequest(int32_t help_context) {
  return PostToMainWindow(platform::QM_HELP_CONTEXT, static_cast<uintptr_t>(help_context));
}

}  // namespace qm::views
