// Replaces the global operator new of the test program to feed
// TAllocationProbe; allocation itself still goes to malloc.
#include "tests/platform/rt/allocation_probe.h"

#include <cstdlib>
#include <new>

namespace {
bool probing = false;
std::size_t largest = 0;

void* Allocate(std::size_t size) {
  if (probing && size > largest) largest = size;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace qm::platform::testing {

TAllocationProbe::TAllocationProbe() {
  probing = true;
  largest = 0;
}

TAllocationProbe::~TAllocationProbe() { probing = false; }

std::size_t TAllocationProbe::LargestRequest() const { return largest; }

}  // namespace qm::platform::testing
