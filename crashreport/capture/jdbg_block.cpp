// Locating the "JDBG" block (see jdbg_block.h).
#include "crashreport/capture/jdbg_block.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "crashreport/capture/debuginfo_peimage.h"
#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

// Takes a module's debug block from its loaded image or, failing that, from a file beside the
// module. The resulting span views either the caller's image or the object's own buffer.
constexpr const char* kSectionName = "JCLDEBUG";

std::span<const uint8_t> SectionData(std::span<const uint8_t> image) {
  const std::optional<TPEImageHeaders> headers = ReadPEImageHeaders(image);
  if (!headers) return {};
  // The smaller size leaves out file padding: a virtual size of 0x1234 with 0x1400 raw bytes gives
  // 0x1234.
  for (const TPESection& section : headers->Sections)
    if (section.Name == kSectionName)
      return ImageBytesAt(image, section.VirtualAddress,
                          std::min(section.VirtualSize, section.SizeOfRawData));
  return {};
}

}  // namespace

TCLJdbgBlock::TCLJdbgBlock(std::span<const uint8_t> image, const std::string& moduleFileName) {
  fBytes = SectionData(image);
  if (!fBytes.empty() || moduleFileName.empty()) return;
  std::ifstream file(ChangeFileExt(moduleFileName, ".jdbg"), std::ios::binary);
  if (!file) return;
  fFileData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // A read error discards the partial data, so the block stays empty.
  if (file.bad()) fFileData.clear();
  fBytes = fFileData;
}

}  // namespace qm::crashreport
