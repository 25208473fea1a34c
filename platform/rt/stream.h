// Byte streams of the runtime layer: a memory stream and a file stream behind
// one interface, plus the little-endian scalar readers and writers that every
// saved file of the suite is built from.
//
// Every Read and Write reports success only when exactly the bytes asked for
// moved; a short read leaves the destination unspecified and the caller must
// not keep what it half read. Readers of counted data compare each count with
// Remaining() before they allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qm::platform {

class TStream {
public:
  virtual ~TStream() = default;

  // True only when all n bytes were read / written.
  virtual bool Read(void* buffer, std::size_t n) = 0;
  virtual bool Write(const void* buffer, std::size_t n) = 0;

  virtual int64_t Position() const = 0;
  // Moves to an absolute position in [0, Size()]; false otherwise.
  virtual bool Seek(int64_t position) = 0;
  virtual int64_t Size() const = 0;

  // Never negative: a buffer shrunk under the position has nothing left,
  // and a reader that compares a count with it must not see a huge value.
  // The bytes after the position when the stream holds them in memory;
  // none otherwise. A reader of many small fields takes them from there and
  // Seeks past them.
  virtual std::span<const uint8_t> BytesAhead() const { return {}; }

  int64_t Remaining() const {
    const int64_t left = Size() - Position();
    return left > 0 ? left : 0;
  }
  bool AtEnd() const { return Position() >= Size(); }
  // Whether the stream ended before what the last read asked for (a file
  // stream is then at its end; a memory stream stays where it was).
  virtual bool ShortOfBytes() const { return AtEnd(); }
};

// A growable in-memory stream; writing past the end extends it.
class TMemoryStream final : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes);

  bool Read(void* buffer, std::size_t n) override;
  bool Write(const void* buffer, std::size_t n) override;
  int64_t Position() const override;
  bool Seek(int64_t position) override;
  int64_t Size() const override;
  bool ShortOfBytes() const override { return fShortOfBytes || AtEnd(); }
  std::span<const uint8_t> BytesAhead() const override;

  const std::vector<uint8_t>& Bytes() const { return fBytes; }
  std::vector<uint8_t>& Bytes() { return fBytes; }
  void Clear();
  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) const;  // temporary file + rename

private:
  std::vector<uint8_t> fBytes;
  std::size_t fPosition = 0;
  bool fShortOfBytes = false;
};

// A stream on a file. Open* return false (and leave the stream closed) when
// the file cannot be opened.
class TFileStream final : public TStream {
public:
  enum class TMode { Read, Create, ReadWrite };

  TFileStream() = default;
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  bool Open(const std::string& path, TMode mode);
  void Close();
  bool IsOpen() const { return fFile != nullptr; }
  const std::string& FileName() const { return fPath; }
  // Hands buffered bytes to the system; false when it refuses them (a
  // full disk).
  bool Flush();
  // Flush, then waits until the file is on disk.
  bool FlushToDisk();

  bool Read(void* buffer, std::size_t n) override;
  bool Write(const void* buffer, std::size_t n) override;
  int64_t Position() const override;
  bool Seek(int64_t position) override;
  int64_t Size() const override;

private:
  // stdio needs a positioning call between a write and a read (and back).
  enum class TLastAccess { None, Read, Write };
  bool SwitchTo(TLastAccess access);
  // Hands the gathered writes to the C library; false when it refuses them.
  bool FlushPending();

  std::FILE* fFile = nullptr;
  std::string fPath;
  TLastAccess fLast = TLastAccess::None;
  // Writes gather here before they reach the C library: files are saved
  // field by field, a few bytes a call, and a call into the library per
  // field cost more than the field.
  std::unique_ptr<char[]> fPending;
  std::size_t fPendingBytes = 0;
};

// Little-endian scalars. Each returns false on a short read or write.
bool ReadByte(TStream& s, uint8_t& v);
bool ReadBool(TStream& s, bool& v);  // one byte, non-zero is true
bool ReadInt16(TStream& s, int16_t& v);
bool ReadUInt16(TStream& s, uint16_t& v);
bool ReadInt32(TStream& s, int32_t& v);
bool ReadUInt32(TStream& s, uint32_t& v);
bool ReadInt64(TStream& s, int64_t& v);
bool ReadFloat(TStream& s, float& v);
bool ReadDouble(TStream& s, double& v);

bool WriteByte(TStream& s, uint8_t v);
bool WriteBool(TStream& s, bool v);
bool WriteInt16(TStream& s, int16_t v);
bool WriteUInt16(TStream& s, uint16_t v);
bool WriteInt32(TStream& s, int32_t v);
bool WriteUInt32(TStream& s, uint32_t v);
bool WriteInt64(TStream& s, int64_t v);
bool WriteFloat(TStream& s, float v);
bool WriteDouble(TStream& s, double v);

// Little-endian access to fixed-layout byte blocks (settings records, headers).
// The caller guarantees offset + width <= the block's size.
uint8_t GetByteAt(const uint8_t* block, std::size_t offset);
int16_t GetInt16At(const uint8_t* block, std::size_t offset);
uint16_t GetUInt16At(const uint8_t* block, std::size_t offset);
int32_t GetInt32At(const uint8_t* block, std::size_t offset);
uint32_t GetUInt32At(const uint8_t* block, std::size_t offset);
int64_t GetInt64At(const uint8_t* block, std::size_t offset);
float GetFloatAt(const uint8_t* block, std::size_t offset);
double GetDoubleAt(const uint8_t* block, std::size_t offset);

void PutByteAt(uint8_t* block, std::size_t offset, uint8_t v);
void PutInt16At(uint8_t* block, std::size_t offset, int16_t v);
void PutUInt16At(uint8_t* block, std::size_t offset, uint16_t v);
void PutInt32At(uint8_t* block, std::size_t offset, int32_t v);
void PutUInt32At(uint8_t* block, std::size_t offset, uint32_t v);
void PutInt64At(uint8_t* block, std::size_t offset, int64_t v);
void PutFloatAt(uint8_t* block, std::size_t offset, float v);
void PutDoubleAt(uint8_t* block, std::size_t offset, double v);

}  // namespace qm::platform
