// Another copy of the program for a new job; see new_job_copy.h.
#include "app/new_job_copy.h"

#include <filesystem>
#include <system_error>

#include "app/main_window.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/services/editor_launch.h"
#include "platform/window/script_driver.h"

namespace qm::app {

namespace {

// The running program's own file, as the system knows it (a program
// replaced on disk since it started is still found).
std::string OwnProgramFile(std::string& why_not) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) why_not = error.message();
  return error ? std::string() : file.string();
}

// Starts the program's file with the parameter; what to tell on the status
// bar, empty when the user was told why no copy started.
std::u16string StartCopy(const std::string& parameter, const std::u16string& told) {
  std::string why_not;
  const std::string program = OwnProgramFile(why_not);
  platform::TLaunchRequest request{{program, parameter}};
  request.failure_message = u"The copy of the program started for the new job ended in failure.";
  request.environment_left_out = platform::TScriptEnvironment::VariableNames();
  if (program.empty() || !platform::StartProgram(request)) {
    platform::ShowErrorMessage(u"Another copy of the program could not be started for the new job" +
                               (why_not.empty() ? std::u16string(u".") : u": " + platform::Utf8ToUtf16(why_not)));
    return {};
  }
  return told;
}

}  // namespace

bool AsksForNewJob(const TCommandLineParams& params) { return params.size() == 1 && params[0] == kNewJobParameter; }

std::u16string StartCopyForNewJob() {
  if (platform::PostRequestToController(kNewInstanceCode)) return {};
  return StartCopy(kNewJobParameter, u"Another copy of the program opens for the new job; these results stay here.");
}

std::u16string StartCopyToOpen(const std::function<std::optional<std::string>()>& choose_file) {
  if (platform::PostRequestToController(kNewInstanceCode)) return {};
  const std::optional<std::string> file = choose_file();
  if (!file) return {};
  return StartCopy(*file, u"Another copy of the program opens " + platform::Utf8ToUtf16(*file) +
                              u"; these results stay here.");
}

}  // namespace qm::app
