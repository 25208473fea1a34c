// Constants of the compound file format shared by its reader and writer:
// the header's fixed values, the sector markers of the allocation tables and
// the layout of a directory entry. Everything is little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::platform::cfb {

inline constexpr std::array<uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

inline constexpr std::size_t kHeaderSize = 512;
inline constexpr uint16_t kMinorVersion = 0x003E;
inline constexpr uint16_t kMajorVersion3 = 3;
inline constexpr uint16_t kMajorVersion4 = 4;
inline constexpr uint16_t kByteOrderMark = 0xFFFE;
inline constexpr uint16_t kSectorShift3 = 9;   // 512-byte sectors
inline constexpr uint16_t kSectorShift4 = 12;  // 4,096-byte sectors
inline constexpr uint16_t kMiniSectorShift = 6;
inline constexpr std::size_t kMiniSectorSize = 64;
// Streams shorter than this live in the mini stream.
inline constexpr uint32_t kMiniStreamCutoff = 4096;
// Sector numbers of the FAT held in the header itself.
inline constexpr std::size_t kHeaderDifatEntries = 109;

// Header field offsets.
inline constexpr std::size_t kOffMinorVersion = 24;
inline constexpr std::size_t kOffMajorVersion = 26;
inline constexpr std::size_t kOffByteOrder = 28;
inline constexpr std::size_t kOffSectorShift = 30;
inline constexpr std::size_t kOffMiniSectorShift = 32;
inline constexpr std::size_t kOffDirectorySectorCount = 40;
inline constexpr std::size_t kOffFatSectorCount = 44;
inline constexpr std::size_t kOffFirstDirectorySector = 48;
inline constexpr std::size_t kOffMiniStreamCutoff = 56;
inline constexpr std::size_t kOffFirstMiniFatSector = 60;
inline constexpr std::size_t kOffMiniFatSectorCount = 64;
inline constexpr std::size_t kOffFirstDifatSector = 68;
inline constexpr std::size_t kOffDifatSectorCount = 72;
inline constexpr std::size_t kOffHeaderDifat = 76;

// Sector markers in the FAT and mini FAT.
inline constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
inline constexpr uint32_t kDifatSector = 0xFFFFFFFC;
inline constexpr uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;
// An empty sibling or child link of a directory entry.
inline constexpr uint32_t kNoStream = 0xFFFFFFFF;

// Directory entries.
inline constexpr std::size_t kDirectoryEntrySize = 128;
inline constexpr std::size_t kNameBytes = 64;  // 31 UTF-16 units and a terminating zero
inline constexpr std::size_t kMaxNameUnits = 31;
inline constexpr std::size_t kOffNameLength = 64;
inline constexpr std::size_t kOffObjectType = 66;
inline constexpr std::size_t kOffColour = 67;
inline constexpr std::size_t kOffLeftSibling = 68;
inline constexpr std::size_t kOffRightSibling = 72;
inline constexpr std::size_t kOffChild = 76;
inline constexpr std::size_t kOffClassId = 80;  // 16 bytes, storages and the root only
inline constexpr std::size_t kOffStartSector = 116;
inline constexpr std::size_t kOffStreamSize = 120;

enum class TObjectType : uint8_t { Unallocated = 0, Storage = 1, Stream = 2, Root = 5 };
enum class TColour : uint8_t { Red = 0, Black = 1 };

// Largest stream a version 3 file can describe: its size field is 32 bits.
inline constexpr uint64_t kMaxStreamSize = 0xFFFFFFFFu;

}  // namespace qm::platform::cfb
