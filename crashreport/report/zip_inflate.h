// Inflating a zlib-compressed memory block into a new block, for the
// embedded library data and gzip-packed pages. Damaged or cut data is an
// error, never a silently shorter result.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::crashreport {

// Carries zlib's own message for the failing code ("data error",
// "buffer error", ...).
class EZLibError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Inflates InBytes bytes of a zlib stream into OutBuf, which grows in steps
// of InBytes rounded up to 256 and ends at exactly the inflated size.
// Throws EZLibError unless the whole stream inflates to its end within
// 2 GB; OutBuf is then left empty.
void InflateBuffer(const void* InBuf, int32_t InBytes, std::vector<uint8_t>& OutBuf);

}  // namespace qm::crashreport
