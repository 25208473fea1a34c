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

}  // namespace

bool AsksForNewJob(const TCommandLineParams& params) { return params.size() == 1 && params[0] == kNewJobParameter; }

std::u16string StartCopyForNewJob() {
  if (platform::PostRequestToController(kNewInstanceCode)) return {};
  std::string why_not;
  const std::string program = OwnProgramFile(why_not);
  platform::TLaunchRequest request{{program, kNewJobParameter}};
  request.failure_message = u"The copy of the program started for the new job ended in failure.";
  request.environment_left_out = platform::TScriptEnvironment::VariableNames();
  if (program.empty() || !platform::StartProgram(request)) {
    platform::ShowErrorMessage(u"Another copy of the program could not be started for the new job" +
                               (why_not.empty() ? std::u16string(u".") : u": " + platform::Utf8ToUtf16(why_not)));
    return {};
  }
  return u"Another copy of the program opens for the new job; these results stay here.";
}

}  // namespace qm::app
