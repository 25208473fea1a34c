// Counted strings in streams. Every reader checks the stored count against
// the bytes left in the stream before it allocates, and assigns its output
// only after the whole string was read.
#include "platform/rt/strings.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/rt/read_problem.h"

namespace qm::platform {

namespace {

constexpr std::size_t kShortStringMax = 255;

// Reads an int32 count and checks that count units of unit_size bytes are
// still in the stream.
bool ReadCheckedCount(TStream& s, std::size_t unit_size, std::size_t& count) {
  int32_t stored = 0;
  if (!ReadInt32(s, stored) || !CountFits(s, stored, static_cast<int64_t>(unit_size), u"characters of a text")) return false;
  count = static_cast<std::size_t>(stored);
  return true;
}

// The stored count of a string, or -1 (refused by the writers) when the
// string is too long for an int32 count.
int32_t CountOrInvalid(std::size_t size) {
  return size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) ? -1
                                                                              : static_cast<int32_t>(size);
}

bool WriteUnits16(TStream& s, const char16_t* units, std::size_t count) {
  std::vector<uint8_t> bytes(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
  }
  return s.Write(bytes.data(), bytes.size());
}

bool ReadUnits16(TStream& s, std::size_t count, std::u16string& text) {
  std::vector<uint8_t> bytes(count * 2);
  if (!s.Read(bytes.data(), bytes.size())) return false;
  std::u16string units(count, u'\0');
  for (std::size_t i = 0; i < count; ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  text = std::move(units);
  return true;
}

bool ReadBytes(TStream& s, std::size_t count, std::string& text) {
  std::string bytes(count, '\0');
  if (!s.Read(bytes.data(), count)) return false;
  text = std::move(bytes);
  return true;
}

// A counted string whose count and units all lie in a memory stream's bytes
// is taken from them at once (a word list reads three for each row). False,
// with the stream as it was, when they do not: the checked reading then
// reads it, or notes why it cannot.
template <typename TText>
bool TakenFromMemory(TStream& s, TText& text) {
  constexpr std::size_t kUnit = sizeof(typename TText::value_type);
  const std::span<const uint8_t> ahead = s.BytesAhead();
  if (ahead.size() < 4) return false;
  const auto stored = static_cast<int32_t>(static_cast<uint32_t>(ahead[0]) | (static_cast<uint32_t>(ahead[1]) << 8) |
                                           (static_cast<uint32_t>(ahead[2]) << 16) |
                                           (static_cast<uint32_t>(ahead[3]) << 24));
  if (stored < 0 || static_cast<std::size_t>(stored) > (ahead.size() - 4) / kUnit) return false;
  const auto count = static_cast<std::size_t>(stored);
  const uint8_t* units = ahead.data() + 4;
  if constexpr (kUnit == 1) {
    text.assign(reinterpret_cast<const char*>(units), count);
  } else {
    text.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      text[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
  }
  return s.Seek(s.Position() + 4 + static_cast<int64_t>(count * kUnit));
}

bool ReadCounted16(TStream& s, std::u16string& text) {
  if (TakenFromMemory(s, text)) return true;
  std::size_t count = 0;
  return ReadCheckedCount(s, 2, count) && ReadUnits16(s, count, text);
}

bool ReadCounted8(TStream& s, std::string& text) {
  if (TakenFromMemory(s, text)) return true;
  std::size_t count = 0;
  return ReadCheckedCount(s, 1, count) && ReadBytes(s, count, text);
}

}  // namespace

bool WriteAString(TStream& s, const std::u16string& text) {
  return WriteKnownLengthPointer(s, text.data(), true, CountOrInvalid(text.size()));
}

bool ReadAString(TStream& s, std::u16string& text) { return ReadCounted16(s, text); }

bool WriteShortString(TStream& s, const std::string& text1252) {
  const std::size_t length = text1252.size() < kShortStringMax ? text1252.size() : kShortStringMax;
  return WriteByte(s, static_cast<uint8_t>(length)) && s.Write(text1252.data(), length);
}

bool ReadShortString(TStream& s, std::string& text1252) {
  uint8_t length = 0;
  return ReadByte(s, length) && ReadBytes(s, length, text1252);
}

bool WriteUnknownLengthPointer(TStream& s, const std::string& word8) {
  return WriteKnownLengthPointer(s, word8.data(), false, CountOrInvalid(word8.size()));
}

bool WriteUnknownLengthPointer(TStream& s, const std::u16string& word16) {
  return WriteKnownLengthPointer(s, word16.data(), true, CountOrInvalid(word16.size()));
}

bool ReadUnknownLengthPointer(TStream& s, bool unicode, std::string& word8, std::u16string& word16) {
  if (unicode) return ReadCounted16(s, word16);
  return ReadCounted8(s, word8);
}

bool WriteKnownLengthPointer(TStream& s, const void* characters, bool unicode, int32_t count) {
  if (count < 0 || (count > 0 && characters == nullptr)) return false;
  if (!WriteInt32(s, count)) return false;
  const auto n = static_cast<std::size_t>(count);
  if (unicode) return WriteUnits16(s, static_cast<const char16_t*>(characters), n);
  return s.Write(characters, n);
}

}  // namespace qm::platform
