// The library's memory stream with typed reads and writes.
#include "xlswriter/easy_stream.h"

#include <algorithm>
#include <cstring>

namespace qm::xlswriter {

// Stores its content in a byte vector with one position shared by reads, writes and skips. Typed
// values go through the little-endian templates, which call Read and Write and so inherit their
// all-or-nothing rule: a read that asks for too much fails without moving the position. The
// methods keep FPosition between 0 and the vector's size, and the subtractions in the bounds
// checks depend on that.
bool TEasyStream::Read(void* buffer, std::size_t n) {
  if (n > FBytes.size() - FPosition) return false;
  if (n > 0) std::memcpy(buffer, FBytes.data() + FPosition, n);
  FPosition += n;
  return true;
}

bool TEasyStream::Write(const void* buffer, std::size_t n) {
  if (n == 0) return true;
  // Compares by subtraction because FPosition + n could wrap around.
  if (n > FBytes.max_size() - FPosition) return false;
  // Writing before the end overwrites and grows only by the excess: at position 8 of 10 bytes,
  // writing 4 gives a size of 12.
  if (FPosition + n > FBytes.size()) FBytes.resize(FPosition + n);
  std::memcpy(FBytes.data() + FPosition, buffer, n);
  FPosition += n;
  return true;
}

bool TEasyStream::Seek(int64_t position) {
  if (position < 0 || position > Size()) return false;
  FPosition = static_cast<std::size_t>(position);
  return true;
}

void TEasyStream::SetSize(int64_t ASize) {
  FBytes.resize(static_cast<std::size_t>(std::max<int64_t>(ASize, 0)));
  // Cutting 10 bytes to 4 while the position is 7 moves the position to 4.
  FPosition = std::min(FPosition, FBytes.size());
}

void TEasyStream::Clear() {
  FBytes.clear();
  FPosition = 0;
}

namespace {

template <typename T>
bool ReadLittleEndian(TEasyStream& stream, T& value) {
  uint8_t bytes[sizeof(T)];
  if (!stream.Read(bytes, sizeof(T))) return false;
  // Assembled as unsigned so that the top byte of a negative number can be shifted in; FE FF FF FF
  // read as int32_t gives -2.
  std::make_unsigned_t<T> assembled = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) assembled |= static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i);
  value = static_cast<T>(assembled);
  return true;
}

template <typename T>
int32_t WriteLittleEndian(TEasyStream& stream, T value) {
  uint8_t bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
  return stream.Write(bytes, sizeof(T)) ? static_cast<int32_t>(sizeof(T)) : 0;
}

}  // namespace

bool TEasyStream::ReadByte(uint8_t& B) { return ReadLittleEndian(*this, B); }
bool TEasyStream::ReadWord(uint16_t& W) { return ReadLittleEndian(*this, W); }
bool TEasyStream::ReadDWord(uint32_t& D) { return ReadLittleEndian(*this, D); }
bool TEasyStream::ReadInt(int32_t& I) { return ReadLittleEndian(*this, I); }

bool TEasyStream::ReadBytes(void* Buff, int32_t Size) {
  // A null buffer is accepted only when there is nothing to copy.
  return Size >= 0 && (Size == 0 || Buff != nullptr) && Read(Buff, static_cast<std::size_t>(Size));
}

bool TEasyStream::ReadString(std::string& S, int32_t Size) {
  // Checked before S is touched, so a failed call changes neither the string nor the position.
  if (Size < 0 || Size > ReadableSize()) return false;
  S.assign(reinterpret_cast<const char*>(FBytes.data() + FPosition), static_cast<std::size_t>(Size));
  FPosition += static_cast<std::size_t>(Size);
  return true;
}

void TEasyStream::SkipBytes(int32_t Size) {
  // The sum is made in 64 bits and then clamped: from position 7 of 10, skipping 5 stops at 10 and
  // skipping -9 stops at 0.
  const int64_t target = std::clamp<int64_t>(Position() + Size, 0, this->Size());
  FPosition = static_cast<std::size_t>(target);
}

int32_t TEasyStream::WriteByte(uint8_t B) { return WriteLittleEndian(*this, B); }
int32_t TEasyStream::WriteWord(uint16_t W) { return WriteLittleEndian(*this, W); }
int32_t TEasyStream::WriteDWord(uint32_t D) { return WriteLittleEndian(*this, D); }

int32_t TEasyStream::WriteBytes(const void* Buff, int32_t Size) {
  if (Size <= 0 || Buff == nullptr) return 0;
  return Write(Buff, static_cast<std::size_t>(Size)) ? Size : 0;
}

}  // namespace qm::xlswriter
