// Inflating the zlib-compressed parts of the library data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qm::crashreport {

// The inflated bytes of a complete zlib stream; nullopt for damaged or cut
// data, or for output beyond a size no module's data reaches.
std::optional<std::vector<uint8_t>> InflateLibraryData(std::span<const uint8_t> compressed);

}  // namespace qm::crashreport
