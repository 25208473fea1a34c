// The library's settings file, "CrashLog.ini": single values read and
// written by section and key. A file name without a folder is taken in the
// library's settings folder; a file that cannot be written where it is named
// is redirected to the per-user folder, and when neither works reading gives
// the default and writing does nothing.
#pragma once

#include <string>
#include <string_view>

namespace qm::crashreport {

inline constexpr const char* kLibrarySettingsFileName = "CrashLog.ini";

// The place of a settings file after the folder rule and the access check;
// false when it can be neither read nor written.
bool ResolveLibrarySettingsFile(std::string_view fileName, std::string& path);

std::string ReadLibraryIniString(std::string_view fileName, std::string_view section,
                                 std::string_view key, std::string_view defaultValue);
bool WriteLibraryIniString(std::string_view fileName, std::string_view section,
                           std::string_view key, std::string_view value);

}  // namespace qm::crashreport
