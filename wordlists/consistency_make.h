// Where a detailed-consistency list's word lists come from: the files
// named, a zip archive standing for the files it holds, and the name the
// result is suggested to be saved under. The making itself is the holder's
// (T_WholeWordlistHolder::MakeDetailedConsistencyList).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/datetime.h"

namespace qm::platform {
class TZipReader;
}

namespace qm::wordlists {

// How many word lists the files hold: one for each file that exists, the
// number of files inside a zip archive.
int32_t ConsistencySourceCount(const std::vector<std::string>& files);
// The members of an open archive that are files, in the order their word
// lists are read: by name.
std::vector<std::size_t> SortedFileMembers(const platform::TZipReader& zip);
// "<folder of the first file>consistency(<n>_files)<ddmmhhnn>", the day,
// month, hour and minute of now.
std::string SuggestedConsistencyFilename(const std::vector<std::string>& files, int32_t n, platform::TDateTime now);

}  // namespace qm::wordlists
