// Encrypting the record stream of a password-protected save.
#include "xlswriter/xls_writer_crypt.h"

#include <array>
#include <cstdint>

#include "xlswriter/xls_crypto.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

constexpr uint16_t kRC4Encryption = 1;
constexpr uint16_t kVersionMajor = 1;
constexpr uint16_t kVersionMinor = 1;
constexpr size_t kPlainBoundSheetBytes = 4;

void AppendBytes(std::string& ABody, const TFilePassBytes& ABytes) {
  ABody.append(reinterpret_cast<const char*>(ABytes.data()), ABytes.size());
}

// Readers look for these before they decrypt anything: the BOF of the
// globals and of every sheet, the password record and the record after it.
bool StaysPlain(uint16_t AId) {
  return AId == kRecordBOF || AId == kRecordFILEPASS || AId == kRecordINTERFACEHDR;
}

// The keystream of the 1,024-byte blocks, one block at a time.
class TBlockKeystream {
 public:
  explicit TBlockKeystream(const TMD5Digest& AKeyDigest) : FKeyDigest(AKeyDigest) {}

  uint8_t At(size_t AOffset) {
    const auto block = static_cast<uint32_t>(AOffset / kCryptBlockSize);
    if (block != FBlock) {
      const std::array<uint8_t, kCryptBlockSize> zeros{};
      CryptBlock(zeros, FMask, block, FKeyDigest, FKey);
      FBlock = block;
    }
    return FMask[AOffset % kCryptBlockSize];
  }

 private:
  TMD5Digest FKeyDigest;
  TRC4Key FKey{};
  std::array<uint8_t, kCryptBlockSize> FMask{};
  uint32_t FBlock = UINT32_MAX;
};

}  // namespace

std::string MakeFilePassBody(std::u16string_view APassword, TMD5Digest& AKeyDigest) {
  TFilePassBytes salt{};
  TFilePassBytes verifier{};
  TFilePassBytes verifierHash{};
  MakeFilePass(APassword, salt, verifier, verifierHash, AKeyDigest);
  std::string body;
  FmtAppendU16(body, kRC4Encryption);
  FmtAppendU16(body, kVersionMajor);
  FmtAppendU16(body, kVersionMinor);
  AppendBytes(body, salt);
  AppendBytes(body, verifier);
  AppendBytes(body, verifierHash);
  return body;
}

void EncryptRecordStream(std::string& AStream, const TMD5Digest& AKeyDigest) {
  TBlockKeystream keystream(AKeyDigest);
  bool encrypting = false;
  size_t offset = 0;
  while (offset + kRecordHeaderSize <= AStream.size()) {
    const auto id = FmtReadU16(AStream, offset);
    const size_t length = FmtReadU16(AStream, offset + 2);
    const size_t bodyStart = offset + kRecordHeaderSize;
    if (id == 0 || bodyStart + length > AStream.size()) break;
    if (encrypting && !StaysPlain(id)) {
      const size_t plain = id == kRecordBOUNDSHEET ? kPlainBoundSheetBytes : 0;
      for (size_t i = bodyStart + plain; i < bodyStart + length; ++i)
        AStream[i] = static_cast<char>(static_cast<uint8_t>(AStream[i]) ^ keystream.At(i));
    }
    encrypting = encrypting || id == kRecordFILEPASS;
    offset = bodyStart + length;
  }
  // Whatever follows the last record becomes encrypted zeros up to the end
  // of its block.
  const size_t filled = (AStream.size() + kCryptBlockSize - 1) / kCryptBlockSize * kCryptBlockSize;
  AStream.resize(filled, '\0');
  if (!encrypting) return;
  for (size_t i = offset; i < filled; ++i) AStream[i] = static_cast<char>(keystream.At(i));
}

}  // namespace qm::xlswriter
