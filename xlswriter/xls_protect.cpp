// The sheet and workbook protection hash.
#include "xlswriter/xls_protect.h"

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

// Folds a password into 16 bits in one pass, refusing one that is too long before any hashing
// starts.
uint16_t ProtectionHash(std::string_view Password) {
  // A 16th character would make 15 - position wrap below zero in the shift.
  if (Password.size() > 15) {
    throw Exception("Sheet protection password must have 0-15 characters.");
  }
  uint32_t hash = 0;
  uint32_t position = 0;
  for (char c : Password) {
    const uint32_t code = static_cast<uint8_t>(c);
    ++position;
    // 'a' (0x61) at position 10 gives 0x0400 | 0x0003 = 0x0403.
    hash ^= ((code << position) & 0x7FFF) | (code >> (15 - position));
  }
  return static_cast<uint16_t>(hash ^ Password.size() ^ 0xCE4B);
}

}  // namespace qm::xlswriter
