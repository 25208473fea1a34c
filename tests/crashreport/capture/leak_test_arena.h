// A memory manager for the leak tracker's tests. It behaves like a heap
// whose freed blocks are never reused, so a test can free a block twice and
// the tracker still reads the old header; bytes just before each block are
// part of the arena, as they are in a real heap, so a foreign block's
// "header" reads as zeros. Every call is recorded.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "crashreport/capture/leak_tracker.h"
#include "crashreport/capture/stack_memory.h"

namespace qm::crashreport::testing {

class TArenaManager : public TLeakMemoryManager {
public:
  void* GetMem(std::size_t size) override {
    GetMemSizes.push_back(size);
    return NewBlock(size);
  }
  int FreeMem(void* pointer) override {
    Freed.push_back(pointer);
    return 0;
  }
  void* ReallocMem(void* pointer, std::size_t size) override {
    ReallocSizes.push_back(size);
    if (FailReallocs) return nullptr;
    auto* fresh = static_cast<uint8_t*>(NewBlock(size));
    if (pointer != nullptr) std::memcpy(fresh, pointer, std::min(size, fSizes.at(pointer)));
    Freed.push_back(pointer);
    return fresh;
  }

  int FreeCountOf(const void* pointer) const {
    return static_cast<int>(std::count(Freed.begin(), Freed.end(), pointer));
  }

  std::vector<std::size_t> GetMemSizes;
  std::vector<std::size_t> ReallocSizes;
  std::vector<const void*> Freed;
  bool FailReallocs = false;

private:
  void* NewBlock(std::size_t size) {
    auto& storage = fStorage.emplace_back(std::make_unique<uint8_t[]>(BlockOverHead + size));
    uint8_t* block = storage.get() + BlockOverHead;
    fSizes[block] = size;
    return block;
  }

  std::vector<std::unique_ptr<uint8_t[]>> fStorage;
  std::map<const void*, std::size_t> fSizes;
};

// Code for the final pass: from kCodeBase on every byte is a direct CALL's
// opcode, so each address there is the return address of a CALL five bytes
// before it; lower addresses hold no code. Tests name allocation places by
// small numbers ("sites") and let RawStackOf turn them into return addresses.
class TCallsEverywhereMemory : public TStackMemory {
public:
  static constexpr uintptr_t kCodeBase = 0x100000;
  static constexpr uintptr_t kCallLength = 5;

  bool IsReadable(uintptr_t, std::size_t) const override { return true; }
  bool Read(uintptr_t address, void* destination, std::size_t length) const override {
    auto* bytes = static_cast<uint8_t*>(destination);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = address + i >= kCodeBase ? 0xE8 : 0;
    return true;
  }
  uintptr_t SkipJumpStub(uintptr_t address) const override { return address; }
  unsigned SlotSize() const override { return sizeof(uintptr_t); }
};

// The stack words an allocation from these sites leaves (0 stays 0).
inline TLeakStack RawStackOf(const TLeakStack& sites) {
  TLeakStack raw{};
  for (std::size_t i = 0; i < sites.size(); ++i)
    if (sites[i] != 0)
      raw[i] = TCallsEverywhereMemory::kCodeBase + sites[i] + TCallsEverywhereMemory::kCallLength;
  return raw;
}

// The site of a CALL the final pass kept.
inline uintptr_t SiteOf(uintptr_t callSite) {
  return callSite == 0 ? 0 : callSite - TCallsEverywhereMemory::kCodeBase;
}

inline TLeakStack StackOf(std::initializer_list<uintptr_t> addresses) {
  TLeakStack stack{};
  std::copy(addresses.begin(), addresses.end(), stack.begin());
  return stack;
}

inline int ListLength(const TLeakTracker& tracker) {
  int count = 0;
  for (uint8_t* block = tracker.FirstBlock(); block != nullptr; block = ReadNextBlock(block)) ++count;
  return count;
}

}  // namespace qm::crashreport::testing
