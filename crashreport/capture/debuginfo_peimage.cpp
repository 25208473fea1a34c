// Reading the PE headers of a module image (see debuginfo_peimage.h).
#include "crashreport/capture/debuginfo_peimage.h"

#include "crashreport/capture/debuginfo_bytes.h"

namespace qm::crashreport {
namespace {

// These field offsets count from the start of the NT headers, not of the image. The optional
// header follows the 4-byte signature and the 20-byte file header, so it begins at 24.
constexpr std::size_t kFileHeaderOffset = 4;  // after "PE\0\0"
constexpr std::size_t kSectionCountField = kFileHeaderOffset + 2;
constexpr std::size_t kOptionalHeaderSizeField = kFileHeaderOffset + 16;
constexpr std::size_t kOptionalHeaderOffset = kFileHeaderOffset + 20;
constexpr uint16_t kOptionalHeader64Magic = 0x20B;
constexpr std::size_t kDataDirectories32 = 96;  // inside the optional header
constexpr std::size_t kDataDirectories64 = 112;
constexpr std::size_t kDebugDirectoryIndex = 6;
constexpr std::size_t kPESectionHeaderSize = 40;

}  // namespace

std::optional<TPEImageHeaders> ReadPEImageHeaders(std::span<const uint8_t> image) {
  uint32_t ntOffset = 0;
  // The size test stands first so that the byte reads after it stay inside the block, even for an
  // empty image.
  if (image.size() < kDosHeaderSize || image[0] != 'M' || image[1] != 'Z' ||
      !LoadLittleEndian(image, kNtHeadersOffsetField, ntOffset) || ntOffset == 0)
    return std::nullopt;
  // Subtracting only after the first comparison avoids wrapping. The minimum of 248 bytes also
  // covers the fixed fields read below, which is why their load results are not tested.
  if (ntOffset > image.size() || image.size() - ntOffset < kNtHeadersMinimumSize) return std::nullopt;
  const std::span<const uint8_t> nt = image.subspan(ntOffset);
  if (nt[0] != 'P' || nt[1] != 'E' || nt[2] != 0 || nt[3] != 0) return std::nullopt;

  uint16_t sectionCount = 0, optionalHeaderSize = 0, optionalMagic = 0;
  LoadLittleEndian(nt, kSectionCountField, sectionCount);
  LoadLittleEndian(nt, kOptionalHeaderSizeField, optionalHeaderSize);
  LoadLittleEndian(nt, kOptionalHeaderOffset, optionalMagic);

  TPEImageHeaders headers;
  const std::size_t directories = kOptionalHeaderOffset +
      (optionalMagic == kOptionalHeader64Magic ? kDataDirectories64 : kDataDirectories32);
  const std::size_t debugEntry = directories + kDebugDirectoryIndex * 8;
  // For a 64-bit header the entry lies at 24 + 112 + 6 * 8 = 184 and ends at 192. An optional
  // header too short to hold it leaves the directory at zero.
  if (debugEntry + 8 <= kOptionalHeaderOffset + optionalHeaderSize) {
    LoadLittleEndian(nt, debugEntry, headers.DebugDirectory.VirtualAddress);
    LoadLittleEndian(nt, debugEntry + 4, headers.DebugDirectory.Size);
  }

  // The section table follows the optional header at its declared size: with 240 bytes it starts
  // at 264.
  TByteCursor sections(nt, kOptionalHeaderOffset + optionalHeaderSize);
  for (uint16_t i = 0; i < sectionCount; ++i) {
    std::span<const uint8_t> header;
    // A table cut short rejects the whole image instead of returning part of the sections.
    if (!sections.ReadBytes(kPESectionHeaderSize, header)) return std::nullopt;
    TPESection section;
    // A name of exactly 8 characters, such as "JCLDEBUG", has no closing zero, so the loop is
    // bounded by the count as well.
    for (std::size_t c = 0; c < 8 && header[c] != 0; ++c) section.Name += char(header[c]);
    LoadLittleEndian(header, 8, section.VirtualSize);
    LoadLittleEndian(header, 12, section.VirtualAddress);
    LoadLittleEndian(header, 16, section.SizeOfRawData);
    headers.Sections.push_back(std::move(section));
  }
  return headers;
}

std::span<const uint8_t> ImageBytesAt(std::span<const uint8_t> image, uint32_t relativeAddress,
                                      uint32_t size) {
  // Adding the two 32-bit values could wrap, 0xFFFFFFF0 + 0x20 becoming 0x10, so the size is
  // compared with the bytes that remain.
  if (relativeAddress > image.size() || image.size() - relativeAddress < size) return {};
  return image.subspan(relativeAddress, size);
}

}  // namespace qm::crashreport
