// The zip64 end records of an archive of more than 65,534 members. The
// writer's library puts 0xFFFF in the 16-bit member counts of the end of
// the central directory, which says "see the zip64 end record", but writes
// that record only for archives past 4 GB; without it, readers (ours too)
// see 65,535 members or none.
#pragma once

#include <string>

namespace qm::platform {

// Adds the zip64 end record and its locator before the end of the central
// directory of the archive at path when its counts say 0xFFFF and the
// records are missing; leaves any other archive alone. False, with error
// set, when the archive cannot be read or written.
bool AddMissingZip64End(const std::string& path, std::string& error);

}  // namespace qm::platform
