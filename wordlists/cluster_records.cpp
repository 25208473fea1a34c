// The order of word sequences that every sequence tree uses.
#include "wordlists/cluster_records.h"

namespace qm::wordlists {

int CompareTypeRecArrays(const TTypeRecArray& a, const TTypeRecArray& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

}  // namespace qm::wordlists
