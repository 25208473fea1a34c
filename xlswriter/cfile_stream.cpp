// Streams of a compound file for the spreadsheet library.
#include "xlswriter/cfile_stream.h"

#include <array>

#include "xlswriter/cfile_error.h"

namespace qm::xlswriter {

// Passes reads, writes and seeks on to a platform stream and builds whole-value helpers on top of
// them. Scalars travel through small byte arrays, so their order in the file does not depend on
// the machine. Each helper compares the count moved with the count wanted and reports a short
// transfer as false. The position belongs to the platform stream, so successive calls continue
// where the last one stopped.
TCFileStream::TCFileStream(std::string AName, platform::TStorageStream& AStream)
    : TCFileItem(std::move(AName)), FStream(&AStream) {}

int32_t TCFileStream::Read(void* Buffer, int32_t Count) {
  // Rejects negative counts before the cast to size_t, which would turn -1 into an enormous
  // length.
  if (Count <= 0 || Buffer == nullptr) return 0;
  return static_cast<int32_t>(FStream->Read(Buffer, static_cast<std::size_t>(Count)));
}

int32_t TCFileStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0 || Buffer == nullptr) return 0;
  return static_cast<int32_t>(FStream->Write(Buffer, static_cast<std::size_t>(Count)));
}

int64_t TCFileStream::Seek(int64_t Offset, uint16_t Origin) {
  if (Origin > 2) return -1;
  return FStream->Seek(Offset, static_cast<platform::TSeekOrigin>(Origin));
}

void TCFileStream::SetPosition(int64_t APosition) {
  // Seek reports -1 on failure, which can never equal a position that passed the first test, so
  // one comparison covers every refusal.
  if (APosition < 0 || Seek(APosition, 0) != APosition) throw ECFileError(TCFileErrorCode::ECFILE_STREAM_SETPOSITION);
}

namespace {

template <std::size_t N>
std::array<uint8_t, N> LittleEndian(uint32_t value) {
  std::array<uint8_t, N> bytes{};
  // With N = 2, the value 0x1234 becomes the bytes 0x34, 0x12.
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

template <std::size_t N>
uint32_t FromLittleEndian(const std::array<uint8_t, N>& bytes) {
  uint32_t value = 0;
  // The byte is widened to unsigned before the shift; otherwise a top byte of 0x80 or more would
  // be shifted into the sign bit of an int.
  for (std::size_t i = 0; i < N; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  return value;
}

}  // namespace

bool TCFileStream::WriteByte(uint8_t AValue) { return Write(&AValue, 1) == 1; }

bool TCFileStream::WriteWord(uint16_t AValue) {
  const auto bytes = LittleEndian<2>(AValue);
  return Write(bytes.data(), 2) == 2;
}

bool TCFileStream::WriteDWord(uint32_t AValue) {
  const auto bytes = LittleEndian<4>(AValue);
  return Write(bytes.data(), 4) == 4;
}

bool TCFileStream::WriteBytes(const void* Buff, int32_t Size) {
  if (Buff == nullptr) return false;
  // A Size of 0 with a non-null buffer succeeds, since Write then returns 0.
  return Size >= 0 && Write(Buff, Size) == Size;
}

bool TCFileStream::ReadWord(uint16_t* Buff) {
  std::array<uint8_t, 2> bytes{};
  // The bytes land in a local array first, so the caller's value stays as it was when the read
  // comes up short.
  if (Buff == nullptr || Read(bytes.data(), 2) != 2) return false;
  *Buff = static_cast<uint16_t>(FromLittleEndian(bytes));
  return true;
}

bool TCFileStream::ReadDWord(uint32_t* Buff) {
  std::array<uint8_t, 4> bytes{};
  if (Buff == nullptr || Read(bytes.data(), 4) != 4) return false;
  *Buff = FromLittleEndian(bytes);
  return true;
}

bool TCFileStream::ReadBytes(void* Buff, int32_t Size) {
  if (Buff == nullptr) return false;
  // A block read in part is a failure: callers read fixed-size structures.
  return Size >= 0 && Read(Buff, Size) == Size;
}

}  // namespace qm::xlswriter
