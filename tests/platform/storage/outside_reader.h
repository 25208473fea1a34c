// Runs the system's own Python with the olefile module over a compound file
// we wrote, as a reader that shares no code with ours. Tests skip with a
// clear message when that Python or module is missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform::testing {

// The olefile module can be imported by /usr/bin/python3.
bool OlefileAvailable();

// One line per storage and stream, sorted: "path/of/element" for a storage,
// "path/of/element size adler32" for a stream. nullopt when olefile refuses
// the file under its strict defect checks; the refusal is in message.
std::optional<std::vector<std::string>> OlefileListing(const std::string& path, std::string& message);

// The same listing built from our own view of the bytes.
uint32_t Adler32(const std::vector<uint8_t>& bytes);

}  // namespace qm::platform::testing
