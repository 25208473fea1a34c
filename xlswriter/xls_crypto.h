// RC4 encryption of workbooks with an MD5 key (version 1.1 of the binary
// document encryption): the key digest from a password and a salt, the RC4
// key of each 1,024-byte block of the record stream, and the salt, verifier
// and verifier hash of the FILEPASS record, made for writing and checked for
// reading.
//
// The scheme keeps 40 bits of key and is weak by design; it is here because
// the file format prescribes it, not to keep secrets well.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "xlswriter/md5.h"
#include "xlswriter/rc4.h"

namespace qm::xlswriter {

// The password that encrypts a workbook that is protected but saved without
// a password of its own; readers try it first.
inline constexpr std::u16string_view kDefaultEncryptionPassword =
    u"VelvetSweatshop";

inline constexpr size_t kCryptBlockSize = 1024;

using TFilePassBytes = std::array<uint8_t, 16>;

// The one MD5 block of a password: its UTF-16LE bytes, 0x80, zeros, and the
// bit count (characters x 16) in byte 56. More than 15 characters throw
// Exception("File protection password must have 0-15 characters.").
std::array<uint8_t, 64> PasswordBlock(std::u16string_view Password);

// The key digest of Password and Salt; only its first 5 bytes enter the
// block keys. Throws as PasswordBlock.
TMD5Digest MakeKeyDigest(std::u16string_view Password,
                         std::span<const uint8_t, 16> Salt);

// The RC4 key of block BlockNumber (stream bytes 1,024 x n to 1,024 x n +
// 1,023): the MD5 of the digest's first 5 bytes and the block number.
void MakeBlockKey(uint32_t BlockNumber, const TMD5Digest& KeyDigest,
                  TRC4Key& RC4Key);

// Target := Source encrypted, or decrypted, with the key of BlockNumber,
// from its first keystream byte. Source and Target may be the same bytes.
void CryptBlock(std::span<const uint8_t, kCryptBlockSize> Source,
                std::span<uint8_t, kCryptBlockSize> Target,
                uint32_t BlockNumber, const TMD5Digest& KeyDigest,
                TRC4Key& RC4Key);

// The FILEPASS contents for Password: a fresh random salt, a stored
// verifier drawn independently of it, the stored verifier hash, and the key
// digest for encrypting the stream. Throws as PasswordBlock, and
// std::system_error when the system gives no random bytes.
void MakeFilePass(std::u16string_view Password, TFilePassBytes& Salt,
                  TFilePassBytes& Verifier, TFilePassBytes& VerifierHash,
                  TMD5Digest& KeyDigest);

// True when Password opens a workbook with these FILEPASS contents;
// KeyDigest is the password's key digest either way. Throws as
// PasswordBlock.
bool CheckFilePassword(std::u16string_view Password,
                       std::span<const uint8_t, 16> Salt,
                       std::span<const uint8_t, 16> Verifier,
                       std::span<const uint8_t, 16> VerifierHash,
                       TMD5Digest& KeyDigest);

}  // namespace qm::xlswriter
