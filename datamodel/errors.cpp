// Formats and raises the data model's fault messages.
#include "datamodel/errors.h"

#include <cstdio>

namespace qm::datamodel {

void RaiseIndexError(const char* pattern, int64_t a, int64_t b) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, static_cast<int>(a), static_cast<int>(b));
  throw EDataModelError(text);
}

}  // namespace qm::datamodel
