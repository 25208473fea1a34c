// Token bytes for formula tests, written as hexadecimal text ("44 00 00").
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qm::gridxls::test {

inline std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> bytes;
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ' ') continue;
    bytes.push_back(static_cast<uint8_t>(digit(text[i]) * 16 + digit(text[i + 1])));
    ++i;
  }
  return bytes;
}

// The token length, the tokens and their extra data, as formulas are
// stored, with the tokens starting at offset 2.
inline std::vector<uint8_t> TokenBlock(std::string_view tokens, std::string_view extra = "") {
  std::vector<uint8_t> block = Hex(tokens);
  const std::size_t length = block.size();
  block.insert(block.begin(), {static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)});
  const std::vector<uint8_t> extraBytes = Hex(extra);
  block.insert(block.end(), extraBytes.begin(), extraBytes.end());
  return block;
}

}  // namespace qm::gridxls::test
