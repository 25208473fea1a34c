// The key derivation and the FILEPASS verifier of RC4 workbook encryption.
#include "xlswriter/xls_crypto.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

namespace {

constexpr size_t kMaxPasswordLength = 15;
constexpr size_t kDigestPrefixLength = 5;  // the 40 bits of key
constexpr size_t kKeyDigestRepetitions = 16;

using TBlock = std::array<uint8_t, 64>;

void PutBitCount(TBlock& block, uint32_t bits) {
  block[56] = static_cast<uint8_t>(bits);
  block[57] = static_cast<uint8_t>(bits >> 8);
}

// The MD5 of data that the caller has already padded into whole blocks.
TMD5Digest DigestOfPadded(std::span<const uint8_t> blocks) {
  TMD5Context context;
  MD5Init(context);
  MD5Update(context, blocks);
  return MD5Digest(context);
}

// The MD5 of at most 55 bytes: they, 0x80, zeros, their bit count.
TMD5Digest DigestOfShort(std::span<const uint8_t> data) {
  TBlock block{};
  std::copy(data.begin(), data.end(), block.begin());
  block[data.size()] = 0x80;
  PutBitCount(block, static_cast<uint32_t>(data.size() * 8));
  return DigestOfPadded(block);
}

void FillRandom(TFilePassBytes& bytes) {
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<size_t>(got);
  }
}

// The verifier and its hash run through the first 32 keystream bytes of
// block 0, in that order; the same pass encrypts and decrypts.
void CryptVerifier(const TMD5Digest& KeyDigest, TFilePassBytes& Verifier,
                   TFilePassBytes& VerifierHash) {
  TRC4Key key;
  MakeBlockKey(0, KeyDigest, key);
  RC4Crypt(Verifier, key);
  RC4Crypt(VerifierHash, key);
}

void RefuseLongPassword(std::u16string_view Password) {
  if (Password.size() > kMaxPasswordLength) {
    throw Exception("File protection password must have 0-15 characters.");
  }
}

TFilePassBytes Copied(std::span<const uint8_t, 16> bytes) {
  TFilePassBytes copy{};
  std::copy(bytes.begin(), bytes.end(), copy.begin());
  return copy;
}

}  // namespace

std::array<uint8_t, 64> PasswordBlock(std::u16string_view Password) {
  RefuseLongPassword(Password);
  TBlock block{};
  size_t at = 0;
  for (char16_t unit : Password) {
    block[at++] = static_cast<uint8_t>(unit);
    block[at++] = static_cast<uint8_t>(unit >> 8);
  }
  block[at] = 0x80;
  PutBitCount(block, static_cast<uint32_t>(Password.size() * 16));
  return block;
}

TMD5Digest MakeKeyDigest(std::u16string_view Password,
                         std::span<const uint8_t, 16> Salt) {
  const auto passwordHash = DigestOfPadded(PasswordBlock(Password)).Bytes();
  // 16 x (5 + 16) = 336 bytes, then the padding up to 6 whole blocks.
  std::array<uint8_t, 6 * 64> sequence{};
  size_t at = 0;
  for (size_t i = 0; i < kKeyDigestRepetitions; ++i) {
    at = std::copy_n(passwordHash.begin(), kDigestPrefixLength,
                     sequence.begin() + at) - sequence.begin();
    at = std::copy(Salt.begin(), Salt.end(), sequence.begin() + at) -
         sequence.begin();
  }
  sequence[at] = 0x80;
  const uint32_t bits = static_cast<uint32_t>(at * 8);
  sequence[sequence.size() - 8] = static_cast<uint8_t>(bits);
  sequence[sequence.size() - 7] = static_cast<uint8_t>(bits >> 8);
  return DigestOfPadded(sequence);
}

void MakeBlockKey(uint32_t BlockNumber, const TMD5Digest& KeyDigest,
                  TRC4Key& RC4Key) {
  std::array<uint8_t, kDigestPrefixLength + 4> data{};
  const auto digest = KeyDigest.Bytes();
  std::copy_n(digest.begin(), kDigestPrefixLength, data.begin());
  for (size_t i = 0; i < 4; ++i) {
    data[kDigestPrefixLength + i] = static_cast<uint8_t>(BlockNumber >> (8 * i));
  }
  RC4Init(DigestOfShort(data).Bytes(), RC4Key);
}

void CryptBlock(std::span<const uint8_t, kCryptBlockSize> Source,
                std::span<uint8_t, kCryptBlockSize> Target,
                uint32_t BlockNumber, const TMD5Digest& KeyDigest,
                TRC4Key& RC4Key) {
  if (Source.data() != Target.data()) {
    std::copy(Source.begin(), Source.end(), Target.begin());
  }
  MakeBlockKey(BlockNumber, KeyDigest, RC4Key);
  RC4Crypt(Target, RC4Key);
}

void MakeFilePass(std::u16string_view Password, TFilePassBytes& Salt,
                  TFilePassBytes& Verifier, TFilePassBytes& VerifierHash,
                  TMD5Digest& KeyDigest) {
  RefuseLongPassword(Password);
  FillRandom(Salt);
  // The scheme wants the verifier as a random value of its own; taking the
  // salt for it would make the two fields equal in every file we write.
  TFilePassBytes plainVerifier{};
  FillRandom(plainVerifier);
  KeyDigest = MakeKeyDigest(Password, Salt);
  Verifier = plainVerifier;
  VerifierHash = DigestOfShort(plainVerifier).Bytes();
  CryptVerifier(KeyDigest, Verifier, VerifierHash);
}

bool CheckFilePassword(std::u16string_view Password,
                       std::span<const uint8_t, 16> Salt,
                       std::span<const uint8_t, 16> Verifier,
                       std::span<const uint8_t, 16> VerifierHash,
                       TMD5Digest& KeyDigest) {
  KeyDigest = MakeKeyDigest(Password, Salt);
  TFilePassBytes verifier = Copied(Verifier);
  TFilePassBytes verifierHash = Copied(VerifierHash);
  CryptVerifier(KeyDigest, verifier, verifierHash);
  return DigestOfShort(verifier).Bytes() == verifierHash;
}

}  // namespace qm::xlswriter
