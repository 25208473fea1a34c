// Keeping the previous version of a file that an export is about to
// replace: it becomes the file of the same name with the extension ".BAK".
#pragma once

#include <string>

namespace qm::views {

// path with its extension replaced by ".BAK" ("kws.txt" gives "kws.BAK");
// a file that is itself a ".BAK" gets a second one ("kws.BAK.BAK").
std::string BackupNameOf(const std::string& path);

// Renames an existing file at path to its backup name, replacing an older
// backup. True when there was nothing to keep or the old file is now the
// backup; false when it could not be kept (the file is then untouched).
bool BackUpBeforeOverwrite(const std::string& path);

}  // namespace qm::views
