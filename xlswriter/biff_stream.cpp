// Reading and writing BIFF records in 1,024-byte blocks with per-block RC4.
#include "xlswriter/biff_stream.h"

#include <algorithm>
#include <cstring>

#include "xlswriter/xls_crypto.h"

namespace qm::xlswriter {

// Moves record bytes through one 1,024-byte block at a time, refilled from the stream when read
// and sent out when full on writing. TakeBytes and PutBytes split any run at block edges, so
// records may straddle blocks. FBlockNum numbers the block for the cipher, and FOffsetInBlock is
// the place in it for both directions. Encryption can be switched on midway, and bytes already
// taken or put stay as they were.
TBIFFStream::TBIFFStream(TCFileStream& ACFileStream)
    : FCFileStream(&ACFileStream), FBIFFRecord(std::make_unique<TBIFFRecord>()) {}

void TBIFFStream::Reset() {
  FCFileStream->SetPosition(0);
  // A block left in hand would otherwise be read on as if it followed.
  FBlockInProcess = false;
  // ReadNextBlock and FlushBlock count up before using the number, so the first block becomes 0.
  // The encryption flag and digest survive a reset.
  FBlockNum = -1;
  FOffsetInBlock = 0;
  FValidInBlock = 0;
  FRawBlock.fill(0);
  FCryptBlock.fill(0);
  FMaskBlock.fill(0);
}

// ---- reading ----------------------------------------------------------------

void TBIFFStream::ReadNextBlock() {
  FRawBlock.fill(0);
  FValidInBlock = FCFileStream->Read(FRawBlock.data(), FBlockSize);
  ++FBlockNum;
  FOffsetInBlock = 0;
  if (FBIFF8Encryption) DecryptBlockInHand();
  FBlockInProcess = FValidInBlock > 0;
}

// Fills FCryptBlock beside FRawBlock instead of over it, since headers are still taken from the
// raw bytes.
void TBIFFStream::DecryptBlockInHand() {
  CryptBlock(FRawBlock, FCryptBlock, static_cast<uint32_t>(FBlockNum), FBIFF8Digest, FBIFF8Key);
}

bool TBIFFStream::TakeBytes(uint8_t* Target, int32_t Count, bool APlain) {
  // A reference to the member array, so it shows the new bytes after ReadNextBlock refills it.
  // With 4 bytes wanted at offset 1,022, two come from this block and two from the next.
  const TBlock& source = APlain || !FBIFF8Encryption ? FRawBlock : FCryptBlock;
  while (Count > 0) {
    if (FOffsetInBlock >= FValidInBlock) {
      ReadNextBlock();
      if (!FBlockInProcess) return false;
    }
    const int32_t n = std::min(Count, FValidInBlock - FOffsetInBlock);
    std::memcpy(Target, source.data() + FOffsetInBlock, static_cast<std::size_t>(n));
    Target += n;
    Count -= n;
    FOffsetInBlock += n;
  }
  return true;
}

bool TBIFFStream::ReadBIFFRecord() {
  if (!FBlockInProcess || FOffsetInBlock >= FValidInBlock) ReadNextBlock();
  if (!FBlockInProcess) return false;

  uint8_t header[4];
  if (!TakeBytes(header, 4, true)) return false;
  const int32_t id = header[0] | header[1] << 8;
  const int32_t length = header[2] | header[3] << 8;
  if (id == 0) return false;

  TEasyStream& data = FBIFFRecord->Data();
  data.SetSize(length);
  // A BOUNDSHEET body of 20 bytes is taken as 4 plain and 16 decrypted.
  const int32_t plainPart = id == kBIFFRecordBoundSheet ? std::min(length, 4) : 0;
  uint8_t* body = data.Memory();
  if (!TakeBytes(body, plainPart, true) || !TakeBytes(body + plainPart, length - plainPart, false)) return false;
  data.Seek(0);
  FBIFFRecord->RecNum = id;
  FBIFFRecord->Size = length;
  return true;
}

void TBIFFStream::SetBIFF8Encryption(const TMD5Digest& Digest) {
  FBIFF8Digest = Digest;
  FBIFF8Encryption = true;
  // Before the first read the number is -1 and there is nothing to decrypt; ReadNextBlock handles
  // later blocks.
  if (FBlockNum >= 0) DecryptBlockInHand();
}

// ---- writing ----------------------------------------------------------------

bool TBIFFStream::PutBytes(const uint8_t* Source, int32_t Count, bool APlain) {
  // Marked per byte when put, so switching encryption on in mid-block leaves the earlier bytes
  // plain.
  const uint8_t mark = APlain || !FBIFF8Encryption ? 1 : 0;
  while (Count > 0) {
    const int32_t n = std::min(Count, FBlockSize - FOffsetInBlock);
    std::memcpy(FRawBlock.data() + FOffsetInBlock, Source, static_cast<std::size_t>(n));
    std::fill_n(FMaskBlock.begin() + FOffsetInBlock, n, mark);
    Source += n;
    Count -= n;
    FOffsetInBlock += n;
    // Flushing as soon as the block is full keeps the offset below 1,024, so n is at least 1 on
    // each pass.
    if (FOffsetInBlock == FBlockSize && !FlushBlock()) return false;
  }
  return true;
}

bool TBIFFStream::FlushBlock() {
  ++FBlockNum;
  const TBlock* out = &FRawBlock;
  if (FBIFF8Encryption) {
    // The whole block is encrypted first and the marked bytes are put back after, which keeps
    // every byte at its own keystream position.
    CryptBlock(FRawBlock, FCryptBlock, static_cast<uint32_t>(FBlockNum), FBIFF8Digest, FBIFF8Key);
    for (int32_t i = 0; i < FBlockSize; ++i)
      if (FMaskBlock[i] != 0) FCryptBlock[i] = FRawBlock[i];
    out = &FCryptBlock;
  }
  const bool written = FCFileStream->Write(out->data(), FBlockSize) == FBlockSize;
  FOffsetInBlock = 0;
  FRawBlock.fill(0);
  FCryptBlock.fill(0);
  // Marks of a block written before encryption began must not keep the
  // unwritten tail of a later block plain.
  FMaskBlock.fill(0);
  return written;
}

bool TBIFFStream::WriteBIFFRecord() {
  const TEasyStream& data = FBIFFRecord->Data();
  const int64_t length = data.Size();
  if (length > kMaxBIFFRecordBody) return false;
  const int32_t id = FBIFFRecord->RecNum;
  const uint8_t header[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(length),
                             static_cast<uint8_t>(length >> 8)};
  if (!PutBytes(header, 4, true)) return false;
  const auto bodyLength = static_cast<int32_t>(length);
  const int32_t plainPart = id == kBIFFRecordBoundSheet ? std::min(bodyLength, 4) : 0;
  return PutBytes(data.Memory(), plainPart, true) &&
         PutBytes(data.Memory() + plainPart, bodyLength - plainPart, false);
}

// Offset 0 means PutBytes has already flushed the last full block, so no empty one is added.
bool TBIFFStream::WriteBIFFRecordFinal() { return FOffsetInBlock == 0 || FlushBlock(); }

void TBIFFStream::SetBIFF8EncryptionForWrite(const TMD5Digest& Digest) {
  FBIFF8Digest = Digest;
  FBIFF8Encryption = true;
}

}  // namespace qm::xlswriter
