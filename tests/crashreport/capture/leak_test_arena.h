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

// A tracker over an arena whose blocks record the allocation place the test
// sets in Site (and FrameSite for the frame chain).
struct TTrackerFixtureParts {
  TArenaManager Arena;
  TLeakStack Site{};
  TLeakStack FrameSite{};
  TLeakStackCapture Capture() {
    return [this](TLeakStack& alloc, TLeakStack& frame) {
      alloc = Site;
      frame = FrameSite;
    };
  }
};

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
