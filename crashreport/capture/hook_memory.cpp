// Page protections from /proc/self/maps, protected writes and pages near
// code.
#include "crashreport/capture/hook_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qm::crashreport {

namespace {

struct TMapping {
  uintptr_t Start = 0;
  uintptr_t End = 0;
  int Protection = 0;
};

// The process's mappings in address order.
std::vector<TMapping> ProcessMappings() {
  std::vector<TMapping> mappings;
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return mappings;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    uintptr_t start = 0;
    uintptr_t end = 0;
    char rights[5] = {};
    if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &start, &end, rights) != 3) continue;
    const int protection = (rights[0] == 'r' ? PROT_READ : 0) | (rights[1] == 'w' ? PROT_WRITE : 0) |
                           (rights[2] == 'x' ? PROT_EXEC : 0);
    mappings.push_back(TMapping{start, end, protection});
  }
  std::fclose(maps);
  return mappings;
}

uintptr_t PageOf(uintptr_t address) { return address & ~(uintptr_t(kHookPageSize) - 1); }

// The reach of a 32-bit displacement, less room for the code around it.
constexpr uintptr_t kReach = (uintptr_t(1) << 31) - (uintptr_t(1) << 24);
// Below this the kernel gives no pages to a program.
constexpr uintptr_t kLowestPage = uintptr_t(1) << 16;

void* MapPageAt(uintptr_t page) {
  void* mapped = mmap(reinterpret_cast<void*>(page), kHookPageSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  if (mapped != reinterpret_cast<void*>(page)) {
    // A kernel that does not know MAP_FIXED_NOREPLACE takes it as a hint.
    munmap(mapped, kHookPageSize);
    return nullptr;
  }
  return mapped;
}

}  // namespace

int ProtectionOfAddress(uintptr_t Address) {
  for (const TMapping& mapping : ProcessMappings())
    if (Address >= mapping.Start && Address < mapping.End) return mapping.Protection;
  return -1;
}

size_t ReadableBytesAt(uintptr_t Address, size_t Wanted) {
  for (const TMapping& mapping : ProcessMappings())
    if (Address >= mapping.Start && Address < mapping.End)
      return (mapping.Protection & PROT_READ) != 0 ? std::min<size_t>(Wanted, mapping.End - Address) : 0;
  return 0;
}

bool WriteProtectedBytes(void* Destination, const void* Source, size_t Count) {
  if (Count == 0) return true;
  const uintptr_t first = reinterpret_cast<uintptr_t>(Destination);
  const uintptr_t firstPage = PageOf(first);
  const uintptr_t lastPage = PageOf(first + Count - 1);
  const std::vector<TMapping> mappings = ProcessMappings();
  // The protection of each page written, to give back.
  std::vector<int> protections;
  for (uintptr_t page = firstPage; page <= lastPage; page += kHookPageSize) {
    int protection = -1;
    for (const TMapping& mapping : mappings)
      if (page >= mapping.Start && page < mapping.End) protection = mapping.Protection;
    if (protection < 0) return false;
    protections.push_back(protection);
  }
  size_t unlocked = 0;
  for (uintptr_t page = firstPage; page <= lastPage; page += kHookPageSize, ++unlocked) {
    const int protection = protections[unlocked];
    if ((protection & PROT_WRITE) == 0 &&
        mprotect(reinterpret_cast<void*>(page), kHookPageSize, protection | PROT_WRITE) != 0)
      break;
  }
  const bool writable = unlocked == protections.size();
  if (writable) {
    const uintptr_t word = first & ~uintptr_t(7);
    if (word + 8 >= first + Count) {
      // One store: the bytes around the written ones keep their values.
      auto* target = reinterpret_cast<uint64_t*>(word);
      uint64_t value = __atomic_load_n(target, __ATOMIC_ACQUIRE);
      std::memcpy(reinterpret_cast<unsigned char*>(&value) + (first - word), Source, Count);
      __atomic_store_n(target, value, __ATOMIC_RELEASE);
    } else {
      std::memcpy(Destination, Source, Count);
    }
    __builtin___clear_cache(static_cast<char*>(Destination), static_cast<char*>(Destination) + Count);
  }
  uintptr_t page = firstPage;
  for (size_t i = 0; i < unlocked; ++i, page += kHookPageSize)
    if ((protections[i] & PROT_WRITE) == 0) mprotect(reinterpret_cast<void*>(page), kHookPageSize, protections[i]);
  return writable;
}

void* AllocatePageNear(uintptr_t Near) {
  const uintptr_t low = Near > kReach + kLowestPage ? PageOf(Near - kReach) : kLowestPage;
  const uintptr_t high = Near < UINTPTR_MAX - kReach ? PageOf(Near + kReach) : PageOf(UINTPTR_MAX);
  // Tries the gaps between mappings, nearest first: just below and just
  // above each mapping within reach.
  std::vector<uintptr_t> candidates;
  for (const TMapping& mapping : ProcessMappings()) {
    if (mapping.Start > low + kHookPageSize) candidates.push_back(mapping.Start - kHookPageSize);
    if (mapping.End < high) candidates.push_back(mapping.End);
  }
  const auto distance = [Near](uintptr_t page) { return page > Near ? page - Near : Near - page; };
  std::sort(candidates.begin(), candidates.end(),
            [&](uintptr_t a, uintptr_t b) { return distance(a) < distance(b); });
  for (const uintptr_t page : candidates) {
    if (page < low || page > high) continue;
    if (void* mapped = MapPageAt(page)) return mapped;
  }
  return nullptr;
}

bool SealCodePage(void* Page) { return mprotect(Page, kHookPageSize, PROT_READ | PROT_EXEC) == 0; }

}  // namespace qm::crashreport
