// Page protections from the process's mappings, protected writes and
// pages near code.
#include "crashreport/capture/hook_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "crashreport/capture/hook_mappings.h"

namespace qm::crashreport {

namespace {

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
  std::vector<TMapping> fresh;
  const TMapping* holder = MappingHolding(ProcessMappings(fresh), Address);
  return holder != nullptr ? holder->Protection : -1;
}

size_t ReadableBytesAt(uintptr_t Address, size_t Wanted) {
  std::vector<TMapping> fresh;
  const TMapping* holder = MappingHolding(ProcessMappings(fresh), Address);
  return holder != nullptr && (holder->Protection & PROT_READ) != 0 ? std::min<size_t>(Wanted, holder->End - Address)
                                                                    : 0;
}

bool WriteProtectedBytes(void* Destination, const void* Source, size_t Count) {
  if (Count == 0) return true;
  const uintptr_t first = reinterpret_cast<uintptr_t>(Destination);
  const uintptr_t firstPage = PageOf(first);
  const uintptr_t lastPage = PageOf(first + Count - 1);
  std::vector<TMapping> fresh;
  const std::vector<TMapping>& mappings = ProcessMappings(fresh);
  // The protection of each page written, to give back.
  std::vector<int> protections;
  for (uintptr_t page = firstPage; page <= lastPage; page += kHookPageSize) {
    const TMapping* holder = MappingHolding(mappings, page);
    if (holder == nullptr) return false;
    protections.push_back(holder->Protection);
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
  // above each mapping within reach. A page another mapping holds is no
  // gap (most mappings lie end to end): asking the kernel for it failed,
  // some twenty calls a hook.
  std::vector<uintptr_t> candidates;
  std::vector<TMapping> fresh;
  const std::vector<TMapping>& mappings = ProcessMappings(fresh);
  const auto addFree = [&](uintptr_t page) {
    if (MappingHolding(mappings, page) == nullptr) candidates.push_back(page);
  };
  for (const TMapping& mapping : mappings) {
    if (mapping.Start > low + kHookPageSize) addFree(mapping.Start - kHookPageSize);
    if (mapping.End < high) addFree(mapping.End);
  }
  const auto distance = [Near](uintptr_t page) { return page > Near ? page - Near : Near - page; };
  std::sort(candidates.begin(), candidates.end(),
            [&](uintptr_t a, uintptr_t b) { return distance(a) < distance(b); });
  for (const uintptr_t page : candidates) {
    if (page < low || page > high) continue;
    if (void* mapped = MapPageAt(page)) {
      NoteMapping(page, kHookPageSize, PROT_READ | PROT_WRITE);
      return mapped;
    }
  }
  return nullptr;
}

bool SealCodePage(void* Page) {
  if (mprotect(Page, kHookPageSize, PROT_READ | PROT_EXEC) != 0) return false;
  NoteMapping(reinterpret_cast<uintptr_t>(Page), kHookPageSize, PROT_READ | PROT_EXEC);
  return true;
}

void FreeCodePage(void* Page) {
  munmap(Page, kHookPageSize);
  NoteMapping(reinterpret_cast<uintptr_t>(Page), kHookPageSize, kUnmapped);
}

}  // namespace qm::crashreport
