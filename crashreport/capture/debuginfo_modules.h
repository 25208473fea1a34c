// What the debug-information sources need to know of a loaded module: its
// file and its image as loaded. The real answers come from the dynamic
// loader; tests give their own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {

class TCLModuleImages {
public:
  virtual ~TCLModuleImages() = default;
  // The module's file; empty when there is no such module.
  virtual std::string FileName(TModuleHandle module) const = 0;
  // The module's first loaded segment, which begins with its file headers;
  // empty when the module is not loaded.
  virtual std::span<const uint8_t> Image(TModuleHandle module) const = 0;
};

// The modules of this process.
const TCLModuleImages& ProcessModuleImages();

}  // namespace qm::crashreport
