// Where a module's output files and its log file are written.
#include <unistd.h>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_files.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {
namespace {

// Has two uses: OutputLogFile gives it to the log file, and OutputFile takes an OutputPath ending
// in it as a whole file path instead of a folder.
constexpr std::string_view kLogFileExtension = ".clf";
// The longest computer name the original buffer held.
constexpr size_t kMaxComputerNameLength = 15;

// The buffer starts zeroed and its last byte is never offered to gethostname, so the text is
// terminated even when a long name is cut. A failed call gives an empty name.
std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

// The cut counts bytes and comes before the replacement, which keeps the length: "build:01"
// becomes "build_01".
std::string ComputerNameForFileName(std::string_view computerName) {
  std::string name(computerName.substr(0, kMaxComputerNameLength));
  for (char& c : name)
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  return name;
}

std::string TCrashModuleOptions::OutputFile(std::string_view fileName) const {
  std::string result;
  // An OutputPath that already names a log file is the whole result, and fileName is then ignored.
  if (SameTextAscii(ExtractFileExt(OutputPath()), kLogFileExtension)) {
    result = OutputPath();
  } else {
    std::string folder = OutputPath();
    if (folder.empty()) folder = ExtractFilePath(fileName);
    // A bare file name goes beside the executable, never to the root folder.
    if (folder.empty()) folder = ExtractFilePath(ApplicationFileName());
    result = WithTrailingBackslash(folder) + ExtractFileName(fileName);
  }
  // The result may lie in a folder that does not exist yet, so its folders are made before access
  // is checked.
  ForceFolders(ExtractFilePath(result));
  CheckFileAccess(result, true, false);
  return result;
}

std::string TCrashModuleOptions::OutputLogFile(std::string_view baseFile) const {
  const std::string base =
      baseFile.empty() ? RemoveVSHostSuffix(ModuleName()) : std::string(baseFile);
  std::string path = OutputFile(ChangeFileExt(base, kLogFileExtension));
  // The computer name goes between stem and extension: "app.clf" on host "pc1" becomes
  // "app_pc1.clf".
  if (LogOptions().Contains(TLogOption::loAddComputerNameInLogFileName)) {
    const std::string extension = ExtractFileExt(path);
    path = path.substr(0, path.size() - extension.size()) + "_" +
           ComputerNameForFileName(HostName()) + extension;
  }
  return path;
}

}  // namespace qm::crashreport
