// The one exception of the structured-storage layer: a compound file that
// cannot be created, opened, extended or committed. Its message says what
// went wrong in words a user can act on ("sector chain loops", "no such
// folder"); reads and writes of stream bytes report short transfers by their
// counts instead and never throw.
#pragma once

#include <stdexcept>
#include <string>

namespace qm::platform {

class TStorageError : public std::runtime_error {
 public:
  explicit TStorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace qm::platform
