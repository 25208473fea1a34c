// The leak tracker's block layout: every block it hands out is a header of
// BlockOverHead bytes, the caller's data, and a footer of BlockOverFoot
// bytes whose first word is the guard. The header is read and written field
// by field at fixed offsets, so its size never depends on a compiler's
// struct layout. Addresses are pointer-wide, which leaves room for
// kLeakStackEntries addresses per stack inside the fixed header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::crashreport {

inline constexpr std::size_t BlockOverHead = 304;
inline constexpr std::size_t BlockOverFoot = 8;
inline constexpr std::size_t kLeakBlockOverhead = BlockOverHead + BlockOverFoot;
inline constexpr uint32_t LeakBlockGuard = 0x100FAB10;

static_assert(BlockOverHead % 8 == 0, "BlockOverHead size is NOT a multiple of 8.");
static_assert(BlockOverFoot % 8 == 0, "BlockOverFoot size is NOT a multiple of 8.");
static_assert(kLeakBlockOverhead % 8 == 0, "BlockOverHead + BlockOverFoot is NOT a multiple of 8.");

enum class TLeakBlockStatus : uint8_t { bsInUse = 0, bsFreed = 1, bsExcluded = 2 };
enum class TLeakBlockKind : uint8_t { bkData = 0, bkObject = 1 };

// Field offsets inside the header.
namespace leak_offsets {
inline constexpr std::size_t PrevBlock = 0;
inline constexpr std::size_t NextBlock = PrevBlock + sizeof(uintptr_t);
inline constexpr std::size_t BlockStatus = NextBlock + sizeof(uintptr_t);
inline constexpr std::size_t BlockKind = BlockStatus + 1;
inline constexpr std::size_t UserSize = BlockKind + 1;
inline constexpr std::size_t AllocStack = UserSize + 4;
inline constexpr std::size_t HeaderGuard = BlockOverHead - 4;
}  // namespace leak_offsets

// Both stacks and a gap of at least 6 bytes fit between UserSize and the guard.
inline constexpr std::size_t kLeakStackEntries =
    (leak_offsets::HeaderGuard - 6 - leak_offsets::AllocStack) / (2 * sizeof(uintptr_t));
namespace leak_offsets {
inline constexpr std::size_t FrameStack = AllocStack + kLeakStackEntries * sizeof(uintptr_t);
}
static_assert(leak_offsets::FrameStack + kLeakStackEntries * sizeof(uintptr_t) + 6 <=
              leak_offsets::HeaderGuard);

using TLeakStack = std::array<uintptr_t, kLeakStackEntries>;

// A header as the tracker works with it; lives in the block only as bytes.
struct TLeakBlockHeader {
  uint8_t* PrevBlock = nullptr;
  uint8_t* NextBlock = nullptr;
  TLeakBlockStatus BlockStatus = TLeakBlockStatus::bsInUse;
  TLeakBlockKind BlockKind = TLeakBlockKind::bkData;
  uint32_t UserSize = 0;
  TLeakStack AllocStack{};
  TLeakStack FrameStack{};
  uint32_t HeaderGuard = 0;  // LeakBlockGuard while tracked; the leak count after folding
};

TLeakBlockHeader ReadLeakBlockHeader(const uint8_t* block);
void WriteLeakBlockHeader(uint8_t* block, const TLeakBlockHeader& header);

// Single fields, for the hot paths that touch only one of them.
uint32_t ReadHeaderGuard(const uint8_t* block);
TLeakBlockStatus ReadBlockStatus(const uint8_t* block);
void WriteBlockStatus(uint8_t* block, TLeakBlockStatus status);
void WritePrevBlock(uint8_t* block, uint8_t* prev);
void WriteNextBlock(uint8_t* block, uint8_t* next);
uint8_t* ReadPrevBlock(const uint8_t* block);
uint8_t* ReadNextBlock(const uint8_t* block);

// The footer of a block whose caller asked for userSize bytes.
uint32_t ReadFooterGuard(const uint8_t* block, uint32_t userSize);
void WriteFooterGuard(uint8_t* block, uint32_t userSize);

// Sizes and counts added up over leaks never wrap round to a small total.
inline uint32_t AddLeakTotals(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }

inline uint8_t* UserPointerOf(uint8_t* block) { return block + BlockOverHead; }
inline uint8_t* BlockOfUserPointer(void* user) { return static_cast<uint8_t*>(user) - BlockOverHead; }

}  // namespace qm::crashreport
