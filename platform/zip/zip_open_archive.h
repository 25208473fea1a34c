// The archive a thread read last, kept open with its directory: a job that
// reads every member of an archive of 100,000 texts in turn reads the
// directory once, not once per member (which grew with the square of the
// members).
#pragma once

#include <string>

#include "platform/zip/zip_reader.h"

namespace qm::platform {

// The reader of archive_path, opened on the thread's first call for it and
// kept while the file on disk stays the same one (its device, inode, size
// and time of change); nullptr, with the reason in *error when asked for,
// when it is no readable archive. The reader is the calling thread's own
// and serves until the thread asks for another archive.
TZipReader* OpenedArchive(const std::string& archive_path, std::string* error = nullptr);

}  // namespace qm::platform
