// The path form of settings files. A program carried on a removable drive
// finds that drive mounted elsewhere from one computer to the next, so a
// path on the program's own drive is stored with that drive's mount point
// replaced by "app_drive$", and gets the mount point in use back when read.
#pragma once

#include <string>

namespace qm::views {

inline constexpr std::u16string_view kAppDriveMark = u"app_drive$";

// The mount point of the file system that holds the running program,
// ending in "/" ("/" when the program is on the root file system).
std::string AppDrivePrefix();

// A value beginning "app_drive$" gets prefix in place of the mark. For a
// file (is_file) that does not exist but whose folder does, the value
// becomes that folder with a "/" after it; a folder of which neither a
// folder nor a file exists becomes empty. An empty value stays empty.
std::u16string ExpandAppDrive(const std::u16string& value, bool is_file, const std::string& prefix);
std::u16string ExpandAppDrive(const std::u16string& value, bool is_file);

// A value beginning with prefix gets "app_drive$" in its place. Paths
// compare with regard to case, as this system's file names do.
std::u16string CollapseAppDrive(const std::u16string& value, const std::string& prefix);
std::u16string CollapseAppDrive(const std::u16string& value);

}  // namespace qm::views
