// Checks made before a file is read or written: whether a file is a zip
// archive, whether a folder has room for what is to be written (asking the
// user when it may not), whether an existing file may be overwritten, and a
// file name made acceptable from any text.
#pragma once

#include <cstdint>
#include <string>

namespace qm::platform {

// True when the file starts as a zip archive does (a local file header, or
// the end record of an empty archive).
bool IsAZipFile(const std::string& path);

// True when the folder's file system has at least bytes_needed free; else
// the user is asked whether to go on (by default not). A folder whose free
// space cannot be found is let through.
bool ProceedIfLittleDiskSpace(const std::string& folder, int64_t bytes_needed);

// True when no file of that name exists or the user agrees to overwrite it
// (by default not).
bool OKToOverwrite(const std::string& path);

// The text as a file name: characters that a file name may not hold on
// this system or on the others the files travel to (/ \ : * ? " < > | and
// control characters) become "_", blanks and dots are trimmed from the
// ends, and the name is cut to 200 bytes at a character boundary. "_" when
// nothing is left.
std::string AcceptableFilename(const std::string& text_utf8);

}  // namespace qm::platform
