// Records the largest single allocation made through operator new while a
// probe is alive, so tests can show that a reader refused a huge count
// before it allocated anything for it.
#pragma once

#include <cstddef>

namespace qm::platform::testing {

class TAllocationProbe {
public:
  TAllocationProbe();
  ~TAllocationProbe();
  TAllocationProbe(const TAllocationProbe&) = delete;
  TAllocationProbe& operator=(const TAllocationProbe&) = delete;

  std::size_t LargestRequest() const;
};

}  // namespace qm::platform::testing
