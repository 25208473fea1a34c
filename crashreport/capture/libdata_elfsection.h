// The resource form of library data on this system: a section named
// "CLDATA" in the module's ELF file, which a post-build step adds in place
// of a resource.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::crashreport {

inline constexpr std::string_view kLibraryDataSectionName = "CLDATA";

// The bytes of the named section of a 64-bit little-endian ELF file; empty
// when the file is not such a file, has no such section, or its headers
// point outside it.
std::vector<uint8_t> ReadElfSection(const std::string& fileName, std::string_view sectionName);

}  // namespace qm::crashreport
