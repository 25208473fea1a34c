// Whole-file reads and crash-safe whole-file writes for the settings folder.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

enum class TFileReadResult { Read, Missing, Failed };

// Reads the whole file into contents. On Failed, error says why: also when
// the name leads to no regular file of a sane size (a named pipe, a device,
// a file of gigabytes), which is not read (platform/rt/user_files.h).
TFileReadResult ReadWholeFile(const std::string& path, std::string& contents,
                              std::string& error);

// A settings file's text as UTF-8, whatever an editor saved it as: a UTF-8
// byte-order mark is dropped and UTF-16 with its byte-order mark (either
// order) is converted; anything else is left as it is.
std::string SettingsTextAsUtf8(std::string contents);

// Makes the settings folder (mode 0700) when it is missing; false with
// error saying why when it cannot be made.
bool EnsureSettingsFolder(const std::string& folder, std::string& error);

// Writes contents to a temporary file in the target's folder, flushes it to
// disk and renames it over the target, so that a failed write leaves the old
// file as it was. Creates the folder (mode 0700) when it is missing. On
// failure returns false with error saying why, and leaves no temporary file.
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::string& error);

}  // namespace qm::platform
