// The division fault of the crash-report try-out.
#include "platform/rt/division_crash.h"

#include <cstdio>

namespace qm::platform {

// Divisor and dividend are volatile: a compiler that saw the zero would
// drop the division or put a trap of its own in its place. Unchecked for
// addresses too, so that even a checking build's report lists the code a
// release build runs.
[[gnu::noinline, gnu::no_sanitize_undefined, gnu::no_sanitize_address]] void CauseADivisionCrash() {
  volatile int zero = 0;
  volatile int dividend = 1;
  const int quotient = dividend / zero;
  std::printf("%d\n", quotient);
}

}  // namespace qm::platform
