// Splitting a zip member's name into archive and member.
#include "textinput/chosen_zip_names.h"

#include "platform/rt/files.h"

namespace qm::textinput {

// Tries the parts of the name that end before a slash, shortest first, and takes the first that
// exists as a file; the member's name is the rest.
std::string ZipFileFullFileName(const std::string& name) {
  for (std::size_t slash = name.find('/', 1); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    std::string prefix = name.substr(0, slash);
    if (platform::DriveAndFileExist(prefix)) return prefix;
  }
  return {};
}

std::string ZipFileWantedFileNameWithin(const std::string& name) {
  const std::string archive = ZipFileFullFileName(name);
  // The added 1 steps over the slash that ended the archive's path.
  return archive.empty() ? std::string() : name.substr(archive.size() + 1);
}

bool IsWithinAZipFile(const std::string& name) { return !ZipFileFullFileName(name).empty(); }

}  // namespace qm::textinput
