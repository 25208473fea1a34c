// Constants of the library data ("CLDATA") that a post-build step stores in
// each module: where its parts lie and which data versions change the layout.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::crashreport {

// The version of this library (6.1.03): newer data is not read, and modules
// without library data are given this version.
inline constexpr uint16_t kLibraryDataVersion = 6103;

// Data versions at which the layout changes.
inline constexpr uint16_t kVersionWithSkippedBlock = 405;   // up to 499: a block the lookup skips
inline constexpr uint16_t kVersionWithLongLineEscape = 423;  // 16-bit deltas after the escape entry
inline constexpr uint16_t kVersionCompressed = 450;         // the body is zlib-compressed
inline constexpr uint16_t kVersionEncrypted = 500;          // symbol table, password, cipher names
inline constexpr uint16_t kVersionContinuedNames = 502;     // names may continue after a dot
inline constexpr uint16_t kVersionLongHeader = 6000;        // two more header bytes

inline constexpr std::size_t kResourceVersionOffset = 4;
inline constexpr std::size_t kResourceDateOffset = 6;
inline constexpr std::size_t kSymbolEntrySize = 9;  // identifier, code offset, size
inline constexpr std::size_t kPasswordCheckSize = 4;

// The resource's version word as the readers use it: 600-602 are 6000-6002.
inline uint16_t NormalizeLibraryDataVersion(uint16_t version) {
  return version >= 600 && version <= 602 ? uint16_t(6000 + (version - 600)) : version;
}

// Where the resource's body begins after its header.
inline std::size_t ResourceDataStart(uint16_t normalizedVersion) {
  return normalizedVersion >= kVersionLongHeader ? 16 : 14;
}

}  // namespace qm::crashreport
