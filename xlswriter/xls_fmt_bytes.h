// Little-endian fields in byte strings, for the fixed layouts of the font
// and cell-format images and of their BIFF8 record bodies. Readers take the
// offset on trust: callers check the length of the whole layout first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::xlswriter {

inline void FmtAppendU8(std::string& out, uint8_t value) { out.push_back(static_cast<char>(value)); }

inline void FmtAppendU16(std::string& out, uint16_t value) {
  FmtAppendU8(out, static_cast<uint8_t>(value & 0xFF));
  FmtAppendU8(out, static_cast<uint8_t>(value >> 8));
}

inline void FmtAppendU32(std::string& out, uint32_t value) {
  FmtAppendU16(out, static_cast<uint16_t>(value & 0xFFFF));
  FmtAppendU16(out, static_cast<uint16_t>(value >> 16));
}

inline uint8_t FmtReadU8(std::string_view in, size_t offset) { return static_cast<uint8_t>(in[offset]); }

inline uint16_t FmtReadU16(std::string_view in, size_t offset) {
  return static_cast<uint16_t>(FmtReadU8(in, offset) | (FmtReadU8(in, offset + 1) << 8));
}

inline uint32_t FmtReadU32(std::string_view in, size_t offset) {
  return static_cast<uint32_t>(FmtReadU16(in, offset)) | (static_cast<uint32_t>(FmtReadU16(in, offset + 2)) << 16);
}

}  // namespace qm::xlswriter
