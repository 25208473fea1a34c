// Another copy of the program for a new job; see new_job_copy.h.
#include "app/new_job_copy.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/main_window.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/services/editor_launch.h"
#include "platform/window/script_driver.h"

namespace qm::app {

namespace {

// What the system adds to the name of a running program's file once that
// file is no longer at its path (replaced or removed).
constexpr std::string_view kNoLongerThere = " (deleted)";

// Starts the program's file with the parameter; what to tell on the status
// bar, empty when the user was told why no copy started.
std::u16string StartCopy(const std::string& parameter, const std::u16string& told) {
  std::string why_not;
  const std::string program = ProgramFileForCopy(why_not);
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

std::string ProgramFileForCopy(std::string& why_not) {
  std::error_code error;
  std::string file = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) {
    why_not = "the program's own file cannot be found (" + error.message() + ")";
    return {};
  }
  // Only a file that is not at the path any more has its name so marked:
  // what stands at the path now is the program to start.
  const bool replaced = !std::filesystem::exists(file, error) && file.ends_with(kNoLongerThere);
  if (replaced) file.resize(file.size() - kNoLongerThere.size());
  if (::access(file.c_str(), X_OK) == 0) return file;
  const int reason = errno;
  why_not = "the program's file " + file +
            (replaced && reason == ENOENT ? std::string(" was removed after this copy started")
                                          : " cannot be run (" + std::string(std::strerror(reason)) + ")");
  return {};
}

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
