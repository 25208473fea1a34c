// Finding a module's "JDBG" debug block: the image's section "JCLDEBUG", or
// else the file with the module's name and the extension ".jdbg".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qm::crashreport {

class TCLJdbgBlock {
public:
  // `image` is the module's loaded image and must outlive this object.
  TCLJdbgBlock(std::span<const uint8_t> image, const std::string& moduleFileName);
  TCLJdbgBlock(const TCLJdbgBlock&) = delete;
  TCLJdbgBlock& operator=(const TCLJdbgBlock&) = delete;

  // The block; empty when neither place has one.
  std::span<const uint8_t> Bytes() const { return fBytes; }

private:
  std::span<const uint8_t> fBytes;
  std::vector<uint8_t> fFileData;
};

}  // namespace qm::crashreport
