// One member of a zip archive as a listing shows it, and the rule for the
// member names this program writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::platform {

struct TZipMember {
  std::string name;  // as stored, "/" between folders
  uint64_t uncompressed_size = 0;
  uint64_t compressed_size = 0;
  bool is_folder = false;
};

// A relative path of non-empty parts joined by "/", none of them "." or
// "..": a name that cannot point outside the folder it is unpacked into.
bool IsSafeMemberName(std::string_view name);

}  // namespace qm::platform
