// The attachment archive of a report and the copies kept of archives that
// could not be sent: one zip file of every attachment, a copy kept in the
// folder of the program's output files when sending failed, and the pruning
// that keeps at most kKeptArchivesLimit of those copies.
//
// The output folder is shared with the program's own files, its zip
// archives among them, so the pruning touches only the kept report
// archives ("BugReport.zip" and "BugReport__<suffix>.zip") and never any
// other zip file there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/datetime.h"

namespace qm::crashreport {

class TCrashModuleOptions;

inline constexpr const char* kArchiveFileName = "BugReport.zip";
inline constexpr size_t kKeptArchivesLimit = 10;

// Zips Files in list order, each under its bare file name, enciphered with
// Password unless it is empty. With no files no archive is made and an old
// file of that name stays. True when an archive was written.
bool CreateZipArchive(const std::string& FileName, const std::string& Password,
                      const std::vector<std::string>& Files);

// Where a failed report's archive is kept: the folder of the program's
// output files and the archive's upload name (with the computer name and
// the exception time as the send options ask).
std::string KeptArchiveFileName(const TCrashModuleOptions& Options, const std::string& TempArchive,
                                const std::string& ComputerName, platform::TDateTime ExceptionTime);

// Whether a file name is one of the kept report archives (any letter case).
bool IsKeptArchiveName(std::string_view FileName);

// Moves the archive to KeptName without ever replacing a file of that
// name, also across file systems. False (the archive left where it was)
// when KeptName exists or the move fails.
bool KeepArchive(const std::string& Archive, const std::string& KeptName);

// Deletes the kept report archives of Folder, in case-insensitive name
// order, until kKeptArchivesLimit remain; with the date in the kept names
// the oldest go first. Other files, hidden ones and folders stay.
void DeleteOldArchives(const std::string& Folder);

}  // namespace qm::crashreport
