// Hex text of byte sequences and a plain MD5 of whole messages, for the
// cryptography tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "xlswriter/md5.h"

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

// The message followed by the padding of RFC 1321: 0x80, zeros up to byte 56
// of the last block, the bit count as 64-bit little-endian.
inline std::vector<uint8_t> Padded(std::span<const uint8_t> message) {
  std::vector<uint8_t> block(message.begin(), message.end());
  const uint64_t bits = static_cast<uint64_t>(message.size()) * 8;
  block.push_back(0x80);
  while (block.size() % 64 != 56) block.push_back(0);
  for (int i = 0; i < 8; ++i) block.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  return block;
}

inline TMD5Digest MD5Of(std::span<const uint8_t> message) {
  const std::vector<uint8_t> padded = Padded(message);
  TMD5Context context;
  MD5Init(context);
  MD5Update(context, padded);
  return MD5Digest(context);
}

}  // namespace qm::xlswriter::testing
