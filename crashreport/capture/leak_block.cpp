// Field-by-field access to the leak tracker's block header and footer.
#include "crashreport/capture/leak_block.h"

#include <cstring>

namespace qm::crashreport {
namespace {

// Moves the tracker's header and footer fields between raw block bytes and typed values.
// Everything wider than a byte goes through a memcpy, because the packed layout puts fields at
// unaligned offsets; with 8-byte pointers the first stack starts at byte 22. The whole-header
// functions build on the same helpers as the single-field ones, so both see one layout. None of
// them checks a guard: they return what the bytes hold, and comparing it is up to the caller.
template <typename T>
T Load(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void Store(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

void LoadStack(const uint8_t* at, TLeakStack& stack) {
  for (std::size_t i = 0; i < stack.size(); ++i) stack[i] = Load<uintptr_t>(at + i * sizeof(uintptr_t));
}

void StoreStack(uint8_t* at, const TLeakStack& stack) {
  for (std::size_t i = 0; i < stack.size(); ++i) Store<uintptr_t>(at + i * sizeof(uintptr_t), stack[i]);
}

}  // namespace

TLeakBlockHeader ReadLeakBlockHeader(const uint8_t* block) {
  using namespace leak_offsets;
  TLeakBlockHeader header;
  header.PrevBlock = ReadPrevBlock(block);
  header.NextBlock = ReadNextBlock(block);
  header.BlockStatus = ReadBlockStatus(block);
  header.BlockKind = static_cast<TLeakBlockKind>(block[BlockKind]);
  header.UserSize = Load<uint32_t>(block + UserSize);
  LoadStack(block + AllocStack, header.AllocStack);
  LoadStack(block + FrameStack, header.FrameStack);
  header.HeaderGuard = ReadHeaderGuard(block);
  return header;
}

void WriteLeakBlockHeader(uint8_t* block, const TLeakBlockHeader& header) {
  using namespace leak_offsets;
  // Clears the gap between the stacks and the guard as well, which no field write below reaches.
  // The caller's data after the header is untouched.
  std::memset(block, 0, BlockOverHead);
  WritePrevBlock(block, header.PrevBlock);
  WriteNextBlock(block, header.NextBlock);
  WriteBlockStatus(block, header.BlockStatus);
  block[BlockKind] = static_cast<uint8_t>(header.BlockKind);
  Store<uint32_t>(block + UserSize, header.UserSize);
  StoreStack(block + AllocStack, header.AllocStack);
  StoreStack(block + FrameStack, header.FrameStack);
  Store<uint32_t>(block + HeaderGuard, header.HeaderGuard);
}

uint32_t ReadHeaderGuard(const uint8_t* block) { return Load<uint32_t>(block + leak_offsets::HeaderGuard); }

TLeakBlockStatus ReadBlockStatus(const uint8_t* block) {
  return static_cast<TLeakBlockStatus>(block[leak_offsets::BlockStatus]);
}

void WriteBlockStatus(uint8_t* block, TLeakBlockStatus status) {
  block[leak_offsets::BlockStatus] = static_cast<uint8_t>(status);
}

// The links are stored as plain addresses; setting one side does not update the neighbouring
// block.
void WritePrevBlock(uint8_t* block, uint8_t* prev) { Store(block + leak_offsets::PrevBlock, prev); }
void WriteNextBlock(uint8_t* block, uint8_t* next) { Store(block + leak_offsets::NextBlock, next); }
uint8_t* ReadPrevBlock(const uint8_t* block) { return Load<uint8_t*>(block + leak_offsets::PrevBlock); }
uint8_t* ReadNextBlock(const uint8_t* block) { return Load<uint8_t*>(block + leak_offsets::NextBlock); }

uint32_t ReadFooterGuard(const uint8_t* block, uint32_t userSize) {
  // The footer follows the data without padding: for 10 bytes it starts at 304 + 10 = 314.
  // userSize must therefore be the size the footer was written with, or other bytes are read as
  // the guard.
  return Load<uint32_t>(block + BlockOverHead + userSize);
}

void WriteFooterGuard(uint8_t* block, uint32_t userSize) {
  uint8_t* footer = block + BlockOverHead + userSize;
  Store<uint32_t>(footer, LeakBlockGuard);
  // The second word fills the 8-byte footer, so a 10-byte request takes 322 bytes in all.
  Store<uint32_t>(footer + 4, 0);
}

}  // namespace qm::crashreport
