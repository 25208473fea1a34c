// The exception the list data model raises for programming faults: an index
// outside a list, a capacity out of range. Its text is fixed English.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qm::datamodel {

class EDataModelError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// pattern holds printf-style "%d" directives, one per value.
[[noreturn]] void RaiseIndexError(const char* pattern, int64_t a, int64_t b = 0);

}  // namespace qm::datamodel
