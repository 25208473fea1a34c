// The few facts the debug-data readers need from a module image in the PE
// layout: its section table and its debug data directory. The image is a
// byte block (a loaded image or a file read into memory); every header,
// count and address is checked against the block before it is used, and an
// image that is not in that layout (an ELF object, say) simply has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm::crashreport {

// Where an image in the PE layout keeps its NT headers: the DOS header is
// 64 bytes and holds their offset at 0x3C; they take at least 248 bytes.
inline constexpr std::size_t kDosHeaderSize = 64;
inline constexpr std::size_t kNtHeadersOffsetField = 0x3C;
inline constexpr std::size_t kNtHeadersMinimumSize = 248;

struct TPESection {
  std::string Name;  // up to 8 characters, trailing zeros removed
  uint32_t VirtualSize = 0;
  uint32_t VirtualAddress = 0;
  uint32_t SizeOfRawData = 0;
};

struct TPEDataDirectory {
  uint32_t VirtualAddress = 0;
  uint32_t Size = 0;
};

struct TPEImageHeaders {
  std::vector<TPESection> Sections;
  TPEDataDirectory DebugDirectory;
};

// The headers of a loaded image; nullopt when the block has no DOS header
// ("MZ" and a non-zero offset of the NT headers) or no "PE\0\0" headers.
std::optional<TPEImageHeaders> ReadPEImageHeaders(std::span<const uint8_t> image);

// `size` bytes at an address relative to the image base, when all of them
// lie inside the image; an empty view otherwise.
std::span<const uint8_t> ImageBytesAt(std::span<const uint8_t> image, uint32_t relativeAddress,
                                      uint32_t size);

}  // namespace qm::crashreport
