// The FILEPASS record of an encrypted workbook as the reader takes it: the
// kind of encryption and, for RC4, the salt and verifier that tell whether
// a password opens the file.
#pragma once

#include <cstdint>
#include <string_view>

#include "xlswriter/md5.h"
#include "xlswriter/xls_crypto.h"

namespace qm::xlswriter {

enum class TFilePassKind : uint8_t { fpRC4, fpStrongRC4, fpOtherEncryption };

struct TFilePass {
  TFilePassKind Kind = TFilePassKind::fpOtherEncryption;
  TFilePassBytes Salt{};
  TFilePassBytes Verifier{};
  TFilePassBytes VerifierHash{};
};

// u16 encryption type; type 1 (RC4): 2 bytes passed, a u16 that is 1 for
// RC4 and anything else for strong encryption, then for RC4 the 16-byte
// salt, verifier and verifier hash. Throws RaiseRecordNotProcessed for a
// body too short for its RC4 fields.
TFilePass ParseFilePass(std::string_view ABody);

// True when APassword, or else the file format's default password, opens
// the RC4 encryption of AFilePass; AKeyDigest is then the key of the one
// that does.
bool OpenFilePass(const TFilePass& AFilePass, std::u16string_view APassword, TMD5Digest& AKeyDigest);

}  // namespace qm::xlswriter
