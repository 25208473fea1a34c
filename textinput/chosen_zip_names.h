// How a chosen text that is a member of a zip archive is named: the
// archive's path, "/", then the member's name within the archive
// ("/texts/corpus.zip/part1/a.txt"). The archive is the longest leading part
// of the name that is an existing file.
#pragma once

#include <string>
#include <string_view>

namespace qm::textinput {

// The extension of a text file kept enciphered.
inline constexpr std::string_view kEncipheredExtension = ".qmencrypted";

// The archive's path; empty when no leading part of name is a file.
std::string ZipFileFullFileName(const std::string& name);
// The member's name within the archive; empty when name is no member.
std::string ZipFileWantedFileNameWithin(const std::string& name);
bool IsWithinAZipFile(const std::string& name);

}  // namespace qm::textinput
