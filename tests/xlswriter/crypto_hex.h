// Hex text of byte sequences, for the tables of the cryptography tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qm::xlswriter::testing {

inline std::string Hex(std::span<const uint8_t> bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

inline std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace qm::xlswriter::testing
