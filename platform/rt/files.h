// File and folder services: existence tests, unique new names, folder
// creation, the private temporary folder, safe saving (write a temporary
// file beside the target, then rename it over the target) and text-file
// writers in UTF-16 with a byte-order mark or in an 8-bit form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rt/stream.h"

namespace qm::platform {

// True when the path names an existing regular file (never a folder).
bool DriveAndFileExist(const std::string& path);
bool DriveAndFolderExist(const std::string& path);
// -1 when the file cannot be examined.
int64_t FileSize(const std::string& path);

// path when no file of that name exists, else path with " (2)", " (3)"...
// inserted before the extension, the first that is free.
std::string ForcedToBeNewFile(const std::string& path);

// Creates the folder and any missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);

// A folder only this user can enter (mode 0700) under $TMPDIR or /tmp,
// made on first use and kept for the run, and removed at the run's normal
// end when nothing was left in it. Empty when it cannot be made.
const std::string& PrivateTempFolder();
// The private folder goes when the run left nothing in it, as at the run's
// normal end: also called by a run that a fatal fault ends, which skips
// that end. Does nothing when the folder was never made.
void RemovePrivateTempFolderIfEmpty();
// A new empty file in the private folder, named prefix + unique part.
std::string NewTempFileName(const std::string& prefix);

// Whether a save waits for its bytes to be on the disk before its file
// takes the target's name. The person's files wait: a crash of the system
// just after a save then leaves the old file or the new, whole. A file the
// program makes for itself and can make again from what the person has
// (the word list of a text named on the command line) is left to the
// system: the wait took as long as the rest of the save on an idle disk,
// and longer than the whole run on a busy one.
enum class TSaveSync : uint8_t { ToDisk, LeftToSystem };

// Writes through writer into a temporary file in target's folder, flushes
// it (to disk, or to the system) and renames it over target. When writer
// returns false or any step fails, the temporary file is removed, target
// is left as it was and the result is false.
bool SaveFileAtomically(const std::string& target, const std::function<bool(TStream&)>& writer,
                        TSaveSync sync = TSaveSync::ToDisk);

// Text files (saved atomically): UTF-16LE with a byte-order mark, or 8-bit
// bytes as given.
bool WriteUTF16TextFile(const std::string& path, const std::u16string& text);
bool Write8BitTextFile(const std::string& path, const std::string& bytes);

}  // namespace qm::platform
