// Helpers of the drawing tests: small pictures of each kind, and a cursor
// that reads a byte string field by field, as the published record
// layouts name them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "xlswriter/easy_stream.h"

namespace qm::xlswriter::testing {

// The signature and header chunk of a PNG of AWidth x AHeight pixels (no
// picture data: only the header is ever read).
inline std::string PngHeader(uint32_t AWidth, uint32_t AHeight) {
  std::string Png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  for (uint32_t Value : {AWidth, AHeight})
    for (int Shift = 24; Shift >= 0; Shift -= 8) Png.push_back(static_cast<char>((Value >> Shift) & 0xFF));
  Png.append("\x08\x02\0\0\0", 5);
  return Png;
}

inline TEasyStream StreamOf(std::string_view ABytes) {
  TEasyStream Stream;
  Stream.WriteBytes(ABytes.data(), static_cast<int32_t>(ABytes.size()));
  return Stream;
}

inline std::string BytesOf(const TEasyStream& AStream) {
  return std::string(AStream.Bytes().begin(), AStream.Bytes().end());
}

// Reads little-endian fields in order; a read past the end fails the test
// and gives 0.
class TFieldCursor {
 public:
  explicit TFieldCursor(std::string_view ABytes) : FBytes(ABytes) {}

  uint32_t Unsigned(size_t ASize) {
    if (FAt + ASize > FBytes.size()) {
      ADD_FAILURE() << "read past the end at " << FAt;
      FAt = FBytes.size();
      return 0;
    }
    uint32_t Value = 0;
    for (size_t I = 0; I < ASize; ++I) Value |= static_cast<uint32_t>(static_cast<uint8_t>(FBytes[FAt + I])) << (8 * I);
    FAt += ASize;
    return Value;
  }
  uint32_t U8() { return Unsigned(1); }
  uint32_t U16() { return Unsigned(2); }
  uint32_t U32() { return Unsigned(4); }
  std::string Take(size_t ACount) {
    const std::string Part(FBytes.substr(FAt, ACount));
    FAt += Part.size();
    return Part;
  }
  // A drawing record header: "version/instance/type/length".
  std::string Header() {
    const uint32_t VersionAndInstance = U16();
    const uint32_t Type = U16();
    const uint32_t Length = U32();
    char Text[64];
    std::snprintf(Text, sizeof Text, "%u/%u/0x%04X/%u", VersionAndInstance & 0x0F, VersionAndInstance >> 4, Type,
                  Length);
    return Text;
  }
  size_t Left() const { return FBytes.size() - FAt; }

 private:
  std::string_view FBytes;
  size_t FAt = 0;
};

}  // namespace qm::xlswriter::testing
