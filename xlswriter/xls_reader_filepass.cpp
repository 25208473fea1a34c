// Reading the FILEPASS record and checking passwords against it.
#include "xlswriter/xls_reader_filepass.h"

#include <algorithm>

#include "xlswriter/xls_reader_body.h"

namespace qm::xlswriter {

namespace {

// Turns a FILEPASS body into a TFilePass, then tries passwords against it. ParseFilePass leaves
// Kind at its fpOtherEncryption default unless the type word is RC4, and fills the salt and
// verifiers only for fpRC4, the one kind OpenFilePass will test.
constexpr uint16_t kRC4EncryptionType = 1;
constexpr uint16_t kRC4MinorVersion = 1;

void ReadFilePassBytes(TReaderBody& ABody, TFilePassBytes& ABytes) {
  const std::string_view bytes = ABody.Bytes(ABytes.size());
  std::transform(bytes.begin(), bytes.end(), ABytes.begin(), [](char c) { return static_cast<uint8_t>(c); });
}

}  // namespace

TFilePass ParseFilePass(std::string_view ABody) {
  TReaderBody body(ABody);
  TFilePass filePass;
  if (body.U16() != kRC4EncryptionType) return filePass;
  body.Skip(2);
  if (body.U16() != kRC4MinorVersion) {
    filePass.Kind = TFilePassKind::fpStrongRC4;
    return filePass;
  }
  filePass.Kind = TFilePassKind::fpRC4;
  // The three reads must stay in this order, since they advance the same body by one field after
  // another.
  ReadFilePassBytes(body, filePass.Salt);
  ReadFilePassBytes(body, filePass.Verifier);
  ReadFilePassBytes(body, filePass.VerifierHash);
  return filePass;
}

bool OpenFilePass(const TFilePass& AFilePass, std::u16string_view APassword, TMD5Digest& AKeyDigest) {
  if (AFilePass.Kind != TFilePassKind::fpRC4) return false;
  // The caller's password goes first, so the default is checked only when that one fails.
  for (std::u16string_view password : {APassword, kDefaultEncryptionPassword}) {
    if (CheckFilePassword(password, AFilePass.Salt, AFilePass.Verifier, AFilePass.VerifierHash, AKeyDigest))
      return true;
  }
  return false;
}

}  // namespace qm::xlswriter
