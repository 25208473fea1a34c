// Field-by-field access to an options stream. The reader stops at the first
// field it cannot read whole (or whose value is out of range): that field
// and every later one keep their values, and Ok() turns false. The writer
// remembers whether every byte went out.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/options_stream.h"
#include "platform/rt/stream.h"

namespace qm::crashreport {

class TOptionsFieldReader {
public:
  explicit TOptionsFieldReader(platform::TStream& stream) : fStream(stream) {}

  bool Ok() const { return fOk; }
  platform::TStream& Stream() { return fStream; }
  // Marks the stream malformed from here on.
  void Fail() { fOk = false; }

  void Byte(uint8_t& field) { Scalar(field, platform::ReadByte); }
  void Bool(bool& field) { Scalar(field, platform::ReadBool); }
  void Int32(int32_t& field) { Scalar(field, platform::ReadInt32); }
  void UInt16(uint16_t& field) { Scalar(field, platform::ReadUInt16); }
  void String(std::string& field) { fOk = fOk && ReadOptionsString(fStream, field); }

  // One byte holding an ordinal from 0 to last.
  template <typename TEnum>
  void Enum(TEnum& field, TEnum last) {
    uint8_t ordinal = 0;
    Byte(ordinal);
    if (fOk && ordinal > static_cast<uint8_t>(last)) fOk = false;
    if (fOk) field = static_cast<TEnum>(ordinal);
  }

  // The set's bits in `bytes` bytes (its stored width when 0).
  template <typename TSet>
  void Set(TSet& field, int bytes = 0) {
    uint64_t bits = 0;
    if (Bits(bits, bytes == 0 ? TSet::kStoredBytes : bytes)) field = TSet::FromBits(bits);
  }
  bool Bits(uint64_t& bits, int bytes);

private:
  template <typename T, typename TRead>
  void Scalar(T& field, TRead read) {
    T value{};
    fOk = fOk && read(fStream, value);
    if (fOk) field = value;
  }

  platform::TStream& fStream;
  bool fOk = true;
};

class TOptionsFieldWriter {
public:
  explicit TOptionsFieldWriter(platform::TStream& stream) : fStream(stream) {}

  bool Ok() const { return fOk; }

  void Byte(uint8_t value) { fOk = platform::WriteByte(fStream, value) && fOk; }
  void Bool(bool value) { Byte(value ? 1 : 0); }
  void Int32(int32_t value) { fOk = platform::WriteInt32(fStream, value) && fOk; }
  void UInt16(uint16_t value) { fOk = platform::WriteUInt16(fStream, value) && fOk; }
  void String(const std::string& value) { fOk = WriteOptionsString(fStream, value) && fOk; }
  template <typename TEnum>
  void Enum(TEnum value) {
    Byte(static_cast<uint8_t>(value));
  }
  template <typename TSet>
  void Set(TSet value) {
    for (int i = 0; i < TSet::kStoredBytes; ++i)
      Byte(static_cast<uint8_t>(value.Bits() >> (8 * i)));
  }

private:
  platform::TStream& fStream;
  bool fOk = true;
};

}  // namespace qm::crashreport
