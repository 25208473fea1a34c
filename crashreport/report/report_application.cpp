// Application values of a report (see report_application.h).
#include "crashreport/report/report_application.h"

#include <fstream>
#include <iterator>

#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/capture/utils_time.h"

namespace qm::crashreport {
namespace {

// Collects what a report says about the running program and the module at the exception address,
// and turns those facts into display text. GatherApplicationFacts fills one record from the
// process, its version data and the module lookup; the text functions take such values and return
// strings without touching the process. An empty string stands for a value that is not known, as
// the 0 date does until it is turned into text.
std::string WithDescription(std::string_view fileName, std::string_view description) {
  std::string text = ExtractFileName(fileName);
  const std::string trimmed = Trim(description);
  if (!trimmed.empty()) text += " - (" + trimmed + ")";
  return text;
}

}  // namespace

std::string ApplicationFileNameNoVSHost() { return RemoveVSHostSuffix(ApplicationFileName()); }

// The kernel ends each argument with a zero byte, so "app\0-x\0" is cut at 3 and 6 into "app" and
// "-x". An empty argument keeps its place as an empty string, and a record that cannot be opened
// gives an empty list.
std::vector<std::string> ProcessArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (!arguments.empty()) arguments.erase(arguments.begin());  // the program's own name
  return arguments;
}

platform::TDateTime ProgramCompilationDate() {
  // The lookup may find no module, and a found module may carry no date; both cases fall through
  // to the build's own date.
  if (const TCrashModuleInfo* library = FindModuleInfo(LibraryModuleHandle()))
    if (library->ExtraInformation.CompilationDate != 0) return library->ExtraInformation.CompilationDate;
  return ProgramBuild().CompilationDate;
}

TApplicationFacts GatherApplicationFacts(uintptr_t exceptionAddress) {
  TApplicationFacts facts;
  // Set first, because the description is looked up under this path, already without the suffix.
  facts.FileName = ApplicationFileNameNoVSHost();
  facts.Description = GetFileVersionTexts(facts.FileName).Description;
  facts.Version = ApplicationVersion();
  facts.Arguments = ProcessArguments();
  facts.CompilationDate = ProgramCompilationDate();
  // With no module at the address, the three module fields keep their empty defaults.
  if (const TModuleHandle module = ModuleHandleOfAddress(exceptionAddress)) {
    facts.ExceptionModuleFile = GetModuleFileNameLong(module);
    const TFileVersionTexts version = GetFileVersionTexts(facts.ExceptionModuleFile);
    facts.ExceptionModuleDescription = version.Description;
    facts.ExceptionModuleVersion = version.Version;
  }
  return facts;
}

std::string ApplicationNameText(const TApplicationFacts& application) {
  return WithDescription(application.FileName, application.Description);
}

std::string ApplicationParametersText(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ' ';
    // The arguments -a and b c become -a "b c".
    text += argument.find(' ') == std::string::npos ? argument : '"' + argument + '"';
  }
  return Trim(text);
}

std::string CompilationDateText(platform::TDateTime compilationDate) {
  // Tested before the shift, since an unknown date plus an offset would no longer be 0 and would
  // print as a real one.
  if (compilationDate == 0) return {};
  return DateTimeToRFC822(compilationDate + LocalUTCOffsetHours() / 24.0);
}

std::string ExceptionModuleNameText(std::string_view fileName, std::string_view description) {
  // Without this test a description alone would come out as " - (text)".
  if (fileName.empty()) return {};
  return WithDescription(fileName, description);
}

std::string VersionTextOrEmpty(std::string_view version) {
  return version == "0.0.0.0" ? std::string() : std::string(version);
}

}  // namespace qm::crashreport
