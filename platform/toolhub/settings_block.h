// A fixed-size settings record held as its on-disk bytes.
//
// The suite's settings records have fixed layouts that other files embed
// whole (key-word files carry the key-word settings, concordance files the
// concordance settings...), so each record is kept as exactly its bytes and
// read through typed little-endian accessors at fixed offsets. Nothing is
// ever copied from a C++ object's memory layout.
//
// An accessor whose field would run past the end of the block is a
// programming error and throws std::out_of_range; offsets are constants of
// the record types in records.h.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace qm::platform {

// Whether a UTF-16 text slot must keep room for a terminating zero.
enum class TTerminator { Required, Optional };

template <std::size_t N>
class TSettingsBlock {
public:
  static constexpr std::size_t kSize = N;

  std::array<uint8_t, N> bytes{};

  uint8_t GetByte(std::size_t offset) const { return Field(offset, 1)[0]; }
  void SetByte(std::size_t offset, uint8_t v) { Field(offset, 1)[0] = v; }

  bool GetBool(std::size_t offset) const { return GetByte(offset) != 0; }
  void SetBool(std::size_t offset, bool v) { SetByte(offset, v ? 1 : 0); }

  int16_t GetInt16(std::size_t offset) const {
    return static_cast<int16_t>(GetUInt16(offset));
  }
  void SetInt16(std::size_t offset, int16_t v) {
    SetUInt16(offset, static_cast<uint16_t>(v));
  }
  uint16_t GetUInt16(std::size_t offset) const {
    return static_cast<uint16_t>(GetUnsigned(offset, 2));
  }
  void SetUInt16(std::size_t offset, uint16_t v) { PutUnsigned(offset, 2, v); }

  int32_t GetInt32(std::size_t offset) const {
    return static_cast<int32_t>(GetUInt32(offset));
  }
  void SetInt32(std::size_t offset, int32_t v) {
    SetUInt32(offset, static_cast<uint32_t>(v));
  }
  uint32_t GetUInt32(std::size_t offset) const {
    return static_cast<uint32_t>(GetUnsigned(offset, 4));
  }
  void SetUInt32(std::size_t offset, uint32_t v) { PutUnsigned(offset, 4, v); }

  float GetFloat(std::size_t offset) const {
    return std::bit_cast<float>(GetUInt32(offset));
  }
  void SetFloat(std::size_t offset, float v) {
    SetUInt32(offset, std::bit_cast<uint32_t>(v));
  }
  double GetDouble(std::size_t offset) const {
    return std::bit_cast<double>(GetUnsigned(offset, 8));
  }
  void SetDouble(std::size_t offset, double v) {
    PutUnsigned(offset, 8, std::bit_cast<uint64_t>(v));
  }

  // A UTF-16 text in a slot of `slotChars` code units, zero-terminated when
  // shorter. Reading stops at the first zero unit or the end of the slot.
  std::u16string GetWideText(std::size_t offset, std::size_t slotChars) const {
    const uint8_t* p = Field(offset, slotChars * 2);
    std::u16string text;
    for (std::size_t i = 0; i < slotChars; ++i) {
      char16_t unit = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
      if (unit == 0) break;
      text.push_back(unit);
    }
    return text;
  }
  // Keeps what fits (with room for a terminator unless the slot may be full
  // without one), never ending on the first half of a surrogate pair; the
  // rest of the slot is zero-filled.
  void SetWideText(std::size_t offset, std::size_t slotChars,
                   const std::u16string& text,
                   TTerminator terminator = TTerminator::Required) {
    uint8_t* p = Field(offset, slotChars * 2);
    std::memset(p, 0, slotChars * 2);
    if (slotChars == 0) return;
    std::size_t room = terminator == TTerminator::Required ? slotChars - 1 : slotChars;
    std::size_t n = std::min(text.size(), room);
    if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
      --n;
    for (std::size_t i = 0; i < n; ++i) {
      p[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
      p[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
  }

  // Copies a nested fixed-size record in or out (language block, font block).
  template <std::size_t M>
  TSettingsBlock<M> GetBlock(std::size_t offset) const {
    TSettingsBlock<M> inner;
    std::memcpy(inner.bytes.data(), Field(offset, M), M);
    return inner;
  }
  template <std::size_t M>
  void SetBlock(std::size_t offset, const TSettingsBlock<M>& inner) {
    std::memcpy(Field(offset, M), inner.bytes.data(), M);
  }

  bool operator==(const TSettingsBlock&) const = default;

private:
  const uint8_t* Field(std::size_t offset, std::size_t width) const {
    if (offset > N || width > N - offset)
      throw std::out_of_range("settings field beyond the end of its record");
    return bytes.data() + offset;
  }
  uint8_t* Field(std::size_t offset, std::size_t width) {
    return const_cast<uint8_t*>(std::as_const(*this).Field(offset, width));
  }
  uint64_t GetUnsigned(std::size_t offset, std::size_t width) const {
    const uint8_t* p = Field(offset, width);
    uint64_t v = 0;
    for (std::size_t i = width; i-- > 0;) v = (v << 8) | p[i];
    return v;
  }
  void PutUnsigned(std::size_t offset, std::size_t width, uint64_t v) {
    uint8_t* p = Field(offset, width);
    for (std::size_t i = 0; i < width; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
  }
};

}  // namespace qm::platform
