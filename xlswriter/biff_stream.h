// The BIFF record stream: reads and writes BIFF8 records (u16 identifier,
// u16 body length, body) over one compound-file stream in blocks of 1,024
// bytes, the unit of the format's RC4 encryption.
//
// Headers are never encrypted, nor the first 4 body bytes of BOUNDSHEET (the
// sheet's stream offset); with encryption on, every other body byte is
// encrypted with byte (offset mod 1,024) of the keystream of block
// (offset div 1,024). Plain bytes still use up their keystream position.
//
// One record holder is reused for every record. A stream is either read or
// written through one TBIFFStream, not both.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "xlswriter/cfile_stream.h"
#include "xlswriter/easy_stream.h"
#include "xlswriter/md5.h"
#include "xlswriter/rc4.h"

namespace qm::xlswriter {

inline constexpr int32_t kBIFFRecordBoundSheet = 0x0085;
// The longest record body the format allows.
inline constexpr int32_t kMaxBIFFRecordBody = 8224;

class TBIFFRecord {
 public:
  TBIFFRecord() : FDataStream(std::make_unique<TEasyStream>()) {}

  // The record body.
  TEasyStream& Data() const { return *FDataStream; }

  int32_t RecNum = 0;  // the identifier, a u16
  int32_t Size = 0;    // the body length, a u16

 private:
  std::unique_ptr<TEasyStream> FDataStream;
};

class TBIFFStream {
 public:
  // ACFileStream is read or written from its current position and must
  // outlive this object.
  explicit TBIFFStream(TCFileStream& ACFileStream);

  TBIFFRecord& BIFFRecord() const { return *FBIFFRecord; }
  int64_t Size() const { return FCFileStream->Size(); }
  int64_t Position() const { return FCFileStream->Position(); }

  // Back to the start of the stream, with no block in hand.
  void Reset();

  // Reads the next record into the holder. False at the end of the data, at
  // an identifier of 0 (the writer's zero padding), and when the record's
  // header or body runs past the bytes the stream holds.
  bool ReadBIFFRecord();

  // Writes the holder's record: RecNum and the size of Data. False, with
  // nothing written, for a body longer than kMaxBIFFRecordBody; false when
  // the stream took less than a whole block.
  bool WriteBIFFRecord();
  // Writes the last, partly filled block whole (zero bytes after the data,
  // encrypted when encryption is on). False when the stream took less.
  bool WriteBIFFRecordFinal();

  // Reading: bodies from here on are decrypted with Digest's block keys,
  // including the rest of the block in hand.
  void SetBIFF8Encryption(const TMD5Digest& Digest);
  // Writing: body bytes put from here on are encrypted.
  void SetBIFF8EncryptionForWrite(const TMD5Digest& Digest);

 private:
  static constexpr int32_t FBlockSize = 1024;
  using TBlock = std::array<uint8_t, FBlockSize>;

  void ReadNextBlock();
  void DecryptBlockInHand();
  // Copies Count bytes of the record stream into Target, from the plain
  // block or (with encryption on and APlain false) the decrypted one.
  bool TakeBytes(uint8_t* Target, int32_t Count, bool APlain);
  bool PutBytes(const uint8_t* Source, int32_t Count, bool APlain);
  bool FlushBlock();

  TCFileStream* FCFileStream;
  std::unique_ptr<TBIFFRecord> FBIFFRecord;
  bool FBIFF8Encryption = false;
  TMD5Digest FBIFF8Digest{};
  TRC4Key FBIFF8Key{};
  bool FBlockInProcess = false;
  TBlock FRawBlock{};
  TBlock FCryptBlock{};
  TBlock FMaskBlock{};  // writing: 1 marks a byte stored plain
  int32_t FBlockNum = -1;
  int32_t FOffsetInBlock = 0;
  // Reading: how many bytes of the block in hand came from the stream; the
  // zeros after them are no data.
  int32_t FValidInBlock = 0;
};

}  // namespace qm::xlswriter
