// Places the concordance tool can jump to: a text and a byte position in it.
// Index look-ups fill a list of them; the caller owns the list.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::platform {

struct TConcordJumpToHolder {
  int32_t file_number = 0;  // 0-based text index
  int64_t byte_position = 0;
};

using TConcordJumpToList = std::vector<TConcordJumpToHolder>;

}  // namespace qm::platform
