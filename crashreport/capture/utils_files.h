// File tests of the crash-report library: may a file be read or written, and
// the access check every output file goes through, which moves a path that
// cannot be written into the per-user folder. None of these raises.
#pragma once

#include <string>
#include <vector>

#include "platform/rt/datetime.h"

namespace qm::crashreport {

// A regular file that opens for reading.
bool CanReadFile(const std::string& path);
// The file opens for reading and writing, created when missing; a file this
// test created is removed again.
bool CanWriteFile(const std::string& path);
bool CanAccessFile(const std::string& path, bool readOnly);

// Expands the variables of path. True when the file can then be accessed
// where it is; otherwise the file name is tried in the per-user folder
// (created when missing, its parent not), and with perExecutableFolder in a
// sub-folder of it named after the executable without extension; when that
// works path becomes the new place and the result is true. On failure path
// keeps its expanded value.
bool CheckFileAccess(std::string& path, bool perExecutableFolder, bool readOnly);

// Last-write time as a local date value in the 2-second steps that file
// times of the original file systems had; 0 when the file is missing.
platform::TDateTime FileLastWriteTime(const std::string& path);

// The lines of a text file (LF, CR LF or CR ends); false when it cannot be
// read, leaving lines untouched.
bool LoadStringsFromFile(std::vector<std::string>& lines, const std::string& fileName);

}  // namespace qm::crashreport
