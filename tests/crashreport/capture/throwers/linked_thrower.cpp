// The linked library's throw (see throwers.h).
#include <stdexcept>

#include "throwers.h"

[[gnu::noinline]] void ThrowInLinkedLibrary() { throw std::runtime_error("thrown in the linked library"); }

extern "C" void qm_test_linked_library_throw() {
  ThrowInLinkedLibrary();
  asm volatile("");  // a frame of its own
}
