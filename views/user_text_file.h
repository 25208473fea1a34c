// Reading a small text file the user keeps or chooses (a history, a list
// of searches): UTF-16LE after a byte-order mark, else UTF-8.
#pragma once

#include <optional>
#include <string>

namespace qm::views {

// nullopt when the file cannot be read.
std::optional<std::u16string> ReadUserTextFile(const std::string& path);

}  // namespace qm::views
