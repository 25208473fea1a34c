// The loaded module's throw (see throwers.h).
#include <stdexcept>

#include "throwers.h"

[[gnu::noinline]] void ThrowInLoadedModule() { throw std::runtime_error("thrown in the loaded module"); }

extern "C" void qm_test_loaded_module_throw() {
  ThrowInLoadedModule();
  asm volatile("");  // a frame of its own
}
