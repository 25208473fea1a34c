// TOle2File: one stream of a compound file, read from an input byte stream
// or written into a copy of that compound file.
//
// Reading: the object opens the compound file that starts at the input's
// current position, selects a stream by name (ASCII letter case ignored)
// and reads it sequentially. The whole compound file is parsed and checked
// up front by the storage layer, so a damaged file (truncated, with chains
// that loop or point outside it, with unknown sector sizes) is refused when
// it is opened rather than read as zeros or walked forever.
//
// Writing: PrepareForWrite turns the reader into a writer of a copy of its
// compound file in which one stream is rewritten and named storages are
// left out; every other stream keeps its bytes. The record layer appends
// the new stream's bytes, and Close lays out the finished file and writes
// it into the output at the position it had when the writer was prepared.
// The layout of sectors is the storage layer's: each stream's chain ends
// with its last sector.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gridxls/encryption.h"
#include "platform/rt/stream.h"
#include "platform/storage/storage_tree.h"

namespace qm::gridxls {

enum class STGTY : uint8_t {
  STGTY_INVALID = 0,
  STGTY_STORAGE = 1,
  STGTY_STREAM = 2,
  STGTY_LOCKBYTES = 3,
  STGTY_PROPERTY = 4,
  STGTY_ROOT = 5
};

// What the engine learns about one element of the compound file.
struct TOle2Directory {
  std::u16string Name;
  STGTY ObjType = STGTY::STGTY_INVALID;
  int64_t ulSize = 0;
};

class TOle2File {
 public:
  // Opens the compound file that starts at aStream's position. Without
  // AvoidExceptions an input that is not a compound file raises; with it,
  // NotXls97 becomes true and the input is put back where it was.
  explicit TOle2File(platform::TStream& aStream, bool AvoidExceptions = false);
  ~TOle2File();
  TOle2File(const TOle2File&) = delete;
  TOle2File& operator=(const TOle2File&) = delete;

  bool NotXls97() const { return fNotXls97; }
  std::u16string FileName() const { return {}; }

  // ---- Reading ----
  void SelectStream(std::u16string_view StreamName);
  void ReadMem(void* aBuffer, int32_t Count);
  // Reads into the array's first Count bytes; nothing for an empty array.
  void Read(std::vector<uint8_t>& aBuffer, int32_t Count);
  bool NextEof(int32_t Count) const;
  bool Eof() const;
  // Bytes read so far; while writing, bytes written.
  int64_t Position() const;
  int64_t Length() const;
  void SeekForward(int64_t Offset);
  // The first element of that name, streams and storages alike.
  std::optional<TOle2Directory> FindDir(std::u16string_view DirName) const;
  TOle2Directory FindRoot() const;

  // ---- Writing ----
  void PrepareForWrite(platform::TStream& OutStream, std::u16string_view OStreamName,
                       const std::vector<std::u16string>& DeleteStorages);
  bool PreparedForWrite() const { return fOut != nullptr; }
  void WriteMem(const void* Buffer, int32_t Count);
  void WriteRaw(const std::vector<uint8_t>& Buffer, int32_t Count);
  void WriteRaw(const std::vector<uint8_t>& Buffer, int32_t StartPos, int32_t Count);
  // As WriteRaw, passed through the encryption engine when one is attached.
  void Write(const std::vector<uint8_t>& Buffer, int32_t Count);
  void Write(const std::vector<uint8_t>& Buffer, int32_t StartPos, int32_t Count);
  void Write16(uint16_t Value);
  void Write32(uint32_t Value);
  // A record header; its length is what an encryption engine encodes by.
  void WriteHeader(uint16_t Id, uint16_t Len);
  // Finishes a writer: lays out the compound file and writes it into the
  // output. Nothing for a reader. The object is not to be used afterwards.
  // A writer destroyed without Close leaves its output untouched.
  void Close();

  TEncryptionData& Encryption() { return fEncryption; }

 private:
  void CheckReadable(std::u16string_view streamName) const;
  // False when there is nothing to write to; raises when not a writer.
  bool CanWrite() const;
  void Append(const void* buffer, std::size_t count);
  void AppendChecked(const std::vector<uint8_t>& Buffer, int32_t StartPos, int32_t Count);

  std::unique_ptr<platform::TStorage> fRoot;
  const platform::TStorageStream* fSelected = nullptr;
  int64_t fStreamPos = 0;
  bool fNotXls97 = false;
  TEncryptionData fEncryption{u""};

  // Writer state.
  platform::TStream* fOut = nullptr;
  int64_t fOutStart = 0;
  std::unique_ptr<platform::TStorage> fNewRoot;
  platform::TStorageStream* fWritten = nullptr;
  bool fClosed = false;
};

}  // namespace qm::gridxls
