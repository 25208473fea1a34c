// Encryption of a finished record stream with a password (RC4 with an MD5
// key, the scheme whose FILEPASS record the globals carry).
//
// The stream is encrypted in memory, record by record, from the record
// after FILEPASS on: every record header stays plain, and so do the BOF
// records of the globals and of every sheet, FILEPASS and INTERFACEHDR as a
// whole, and the first four body bytes of each BOUNDSHEET (its sheet
// offset); a reader finds the sheets and checks the password before it
// decrypts anything. Plain bytes still use up their keystream: the byte at
// stream offset o is encrypted with byte o mod 1,024 of the keystream of
// block o div 1,024. The stream is then filled up to a whole 1,024-byte
// block with encrypted zero bytes.
#pragma once

#include <string>
#include <string_view>

#include "xlswriter/md5.h"

namespace qm::xlswriter {

// The FILEPASS body for APassword, and in AKeyDigest the key that
// EncryptRecordStream needs. Throws Exception("File protection password
// must have 0-15 characters.") for a longer password.
std::string MakeFilePassBody(std::u16string_view APassword, TMD5Digest& AKeyDigest);

// Encrypts AStream, a complete record stream whose globals hold FILEPASS,
// in place and fills it to a multiple of 1,024 bytes. A stream without
// FILEPASS is only filled.
void EncryptRecordStream(std::string& AStream, const TMD5Digest& AKeyDigest);

}  // namespace qm::xlswriter
