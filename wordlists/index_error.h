// The exception the index code raises when an index file cannot be read or
// written; its text is the message the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace qm::wordlists {

class EIndexError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace qm::wordlists
