// Taking one member out of a zip archive: the archive is written again
// without it, through a working copy, so that a failure leaves it whole.
#pragma once

#include <cstddef>
#include <string>

namespace qm::platform {

// Removes member index (as TZipReader lists it); the comment and the other
// files are kept, folder entries are not. False, with the archive as it was, when the index is out of range or the archive cannot be read or
// written.
bool DeleteZipMember(const std::string& archive_path, std::size_t index);

}  // namespace qm::platform
