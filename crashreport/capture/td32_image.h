// Finding the TD32 debug block of a module: inside its image, through the
// PE debug directory, or in the ".tds" file next to the module's file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "crashreport/capture/td32_scanner.h"

namespace qm::crashreport {

class TCLPeTD32Image {
public:
  // `AModuleImage` is the module's image as loaded (it must outlive this
  // object); `AModuleFileName` its file, whose ".tds" sibling is the second
  // place looked at.
  TCLPeTD32Image(std::span<const uint8_t> AModuleImage, const std::string& AModuleFileName);

  bool IsTD32DebugPresent() const { return FIsTD32DebugPresent; }
  std::span<const uint8_t> TD32DebugData() const { return FTD32DebugData; }
  const TCLTD32InfoScanner* TD32Scanner() const { return FTD32Scanner.get(); }

private:
  bool FindInImage(std::span<const uint8_t> image);
  bool FindInFile(const std::string& moduleFileName);

  bool FIsTD32DebugPresent = false;
  std::span<const uint8_t> FTD32DebugData;
  std::vector<uint8_t> FFileData;  // the ".tds" file, when the block came from there
  std::unique_ptr<TCLTD32InfoScanner> FTD32Scanner;
};

}  // namespace qm::crashreport
