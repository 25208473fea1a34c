// Byte sequences for the code-hooking tests, written as hex pairs
// ("8B 44 24 08").
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace qm::crashreport::testing {

inline std::vector<uint8_t> CodeBytes(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

}  // namespace qm::crashreport::testing
