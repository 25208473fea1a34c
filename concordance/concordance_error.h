// The exception the concordance engine raises; its text is fixed English.
#pragma once

#include <stdexcept>

namespace qm::concordance {

class EConcordanceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace qm::concordance
