// The application as a report describes it: its file, description, version,
// command-line parameters and build date, and the module in which the
// exception arose.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/datetime.h"

namespace qm::crashreport {

struct TApplicationFacts {
  std::string FileName;  // full path of the executable
  std::string Description;
  std::string Version;
  std::vector<std::string> Arguments;  // after the program's own name
  platform::TDateTime CompilationDate = 0;  // UTC; 0 when not known
  std::string ExceptionModuleFile;          // empty when no module holds the address
  std::string ExceptionModuleDescription;
  std::string ExceptionModuleVersion;
};

// The running program's facts, with the module holding exceptionAddress.
TApplicationFacts GatherApplicationFacts(uintptr_t exceptionAddress);

// When the program was built: the date its module's embedded data gives,
// else the one its build gave (0 when neither is known).
platform::TDateTime ProgramCompilationDate();

// The executable's file name without folder, and " - (" description ")"
// when it has one.
std::string ApplicationNameText(const TApplicationFacts& application);
// The arguments as one line, an argument with blanks in double quotes.
std::string ApplicationParametersText(const std::vector<std::string>& arguments);
// The build date in e-mail date form; empty when not known.
std::string CompilationDateText(platform::TDateTime compilationDate);
// A module's file name without folder, and " - (" description ")".
std::string ExceptionModuleNameText(std::string_view fileName, std::string_view description);
// A four-part version; empty for "0.0.0.0".
std::string VersionTextOrEmpty(std::string_view version);

// The executable's path with every ".vshost" removed.
std::string ApplicationFileNameNoVSHost();
// The process's arguments after its own name, from the kernel's record.
std::vector<std::string> ProcessArguments();

}  // namespace qm::crashreport
