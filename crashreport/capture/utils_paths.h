// Paths and folders of the crash-report library. The path separator is "/";
// the routines keep the names the rest of the library calls them by, so
// "backslash" in a name stands for that separator.
//
// The per-user folder is $XDG_CONFIG_HOME (or ~/.config) followed by
// "/CrashLog"; the settings file lives there too.
#pragma once

#include <string>
#include <string_view>

namespace qm::crashreport {

inline constexpr char kPathDelimiter = '/';

// $TMPDIR, else /tmp, with a trailing separator.
std::string GetTempFolder();
// $XDG_CONFIG_HOME when absolute, else ~/.config; empty when there is no
// home folder.
std::string AppDataFolder();
// AppDataFolder + "/CrashLog"; empty when AppDataFolder is.
std::string LibraryUserFolder();
std::string LibrarySettingsFolder();

// Appends the separator unless the text ends in one; "" becomes "/".
std::string WithTrailingBackslash(std::string_view path);
// Removes one trailing separator.
std::string WithoutTrailingBackslash(std::string_view path);

// The parts of a path: the folder with its trailing separator, the file
// name, and the extension with its dot (of the file name only).
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);
// The path with its extension replaced (or added when it has none).
std::string ChangeFileExt(std::string_view path, std::string_view extension);
// The file name without its extension.
std::string ExtractFileBaseName(std::string_view path);

bool FolderExists(const std::string& path);

// Creates the folder (variables expanded) and every missing parent. False
// for an empty path or when a folder cannot be made; true at once for the
// root and for folders that exist.
bool ForceFolders(std::string_view path);

// Long and short forms of names do not exist here: the path as given.
std::string GetLongFileName(std::string_view path);

}  // namespace qm::crashreport
