// Single values of the library's settings file.
#include "crashreport/capture/utils_settings.h"

#include "crashreport/capture/utils_files.h"
#include "crashreport/capture/utils_ini.h"
#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {

// Reads or writes a single value per call, loading the whole file each time and keeping nothing
// between calls. Both directions first settle the path here and then load the file; writing goes
// on to change the loaded lines and save them all.
bool ResolveLibrarySettingsFile(std::string_view fileName, std::string& path) {
  path = std::string(fileName);
  if (ExtractFilePath(path).empty()) path = WithTrailingBackslash(LibrarySettingsFolder()) + path;
  return CheckFileAccess(path, false, false);
}

std::string ReadLibraryIniString(std::string_view fileName, std::string_view section,
                                 std::string_view key, std::string_view defaultValue) {
  std::string path;
  TIniFile file;
  if (!ResolveLibrarySettingsFile(fileName, path) || !file.Load(path))
    return std::string(defaultValue);
  return file.ReadString(section, key, defaultValue);
}

bool WriteLibraryIniString(std::string_view fileName, std::string_view section,
                           std::string_view key, std::string_view value) {
  std::string path;
  TIniFile file;
  // A failed load must end the call: saving after it would replace the existing file with just
  // this one key.
  if (!ResolveLibrarySettingsFile(fileName, path) || !file.Load(path)) return false;
  file.WriteString(section, key, value);
  return file.Save(path);
}

}  // namespace qm::crashreport
