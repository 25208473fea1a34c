// Locating the TD32 block (see td32_image.h).
#include "crashreport/capture/td32_image.h"

#include <fstream>
#include <iterator>

#include "crashreport/capture/debuginfo_bytes.h"
#include "crashreport/capture/debuginfo_peimage.h"
#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

// Finds a module's TD32 block and builds a scanner over it. The constructor tries the loaded image
// first and reads the ".tds" file only when the image yields no valid block. Either search leaves
// FTD32DebugData viewing bytes held elsewhere, in the caller's image or in FFileData, so those
// bytes must stay in place while the scanner is used.
constexpr std::size_t kDebugEntrySize = 28;
constexpr std::size_t kSizeOfDataField = 16;
constexpr std::size_t kAddressOfRawDataField = 20;

}  // namespace

TCLPeTD32Image::TCLPeTD32Image(std::span<const uint8_t> AModuleImage,
                                     const std::string& AModuleFileName) {
  if (!FindInImage(AModuleImage) && !FindInFile(AModuleFileName)) return;
  FTD32Scanner = std::make_unique<TCLTD32InfoScanner>(FTD32DebugData);
  FIsTD32DebugPresent = FTD32Scanner->ValidData();
  // When the scanner rejects the block, scanner, view and file bytes are dropped together, so the
  // accessors agree that there is none.
  if (!FIsTD32DebugPresent) {
    FTD32Scanner.reset();
    FTD32DebugData = {};
    FFileData.clear();
  }
}

bool TCLPeTD32Image::FindInImage(std::span<const uint8_t> image) {
  const std::optional<TPEImageHeaders> headers = ReadPEImageHeaders(image);
  if (!headers || headers->DebugDirectory.Size == 0) return false;
  bool sectionFound = false;
  for (const TPESection& section : headers->Sections)
    sectionFound = sectionFound || section.VirtualAddress == headers->DebugDirectory.VirtualAddress;
  const std::span<const uint8_t> entry =
      ImageBytesAt(image, headers->DebugDirectory.VirtualAddress, kDebugEntrySize);
  // The debug directory must start exactly where a section starts. A non-empty entry has its full
  // 28 bytes, so the field reads below, ending at byte 24, stay inside it.
  if (!sectionFound || entry.empty()) return false;
  uint32_t size = 0, address = 0;
  LoadLittleEndian(entry, kSizeOfDataField, size);
  LoadLittleEndian(entry, kAddressOfRawDataField, address);
  const std::span<const uint8_t> block = ImageBytesAt(image, address, size);
  if (!TCLTD32InfoParser::IsTD32DebugInfoValid(block)) return false;
  FTD32DebugData = block;
  return true;
}

bool TCLPeTD32Image::FindInFile(const std::string& moduleFileName) {
  if (moduleFileName.empty()) return false;
  std::ifstream file(ChangeFileExt(moduleFileName, ".tds"), std::ios::binary);
  if (!file) return false;
  FFileData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad() || !TCLTD32InfoParser::IsTD32DebugInfoValid(FFileData)) {
    FFileData.clear();
    return false;
  }
  // The view is taken only after the file is fully read, since growing the vector could move its
  // bytes.
  FTD32DebugData = FFileData;
  return true;
}

}  // namespace qm::crashreport
