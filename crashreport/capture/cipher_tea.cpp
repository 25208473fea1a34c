// The library's TEA-family cipher (see cipher_tea.h).
#include "crashreport/capture/cipher_tea.h"

#include <bit>
#include <cstring>

#include "crashreport/capture/checksum_md5.h"

namespace qm::crashreport {
namespace {

// Derives a per-thread key from a password and uses it to decipher buffers in 8-byte blocks. The
// block functions take no key argument: they read the calling thread's key, so
// TEASetKeyFromPassword has to run first on that same thread. TEADecryptCBC uses both directions,
// TEADecryptBlock for whole blocks and TEAEncryptBlock to make the mask for a short tail.
constexpr uint32_t kDelta = 0x9E3779B9;
constexpr uint32_t kDecryptStartSum = 0xC6EF3720;  // 32 * kDelta modulo 2^32
// Tied to kDecryptStartSum, which is the sum encryption reaches after this many rounds.
constexpr int kRounds = 32;
constexpr std::size_t kBlockSize = 8;

thread_local TCipherKey tCipherKey{};
// Refilled at the start of each TEADecryptCBC call, so no chaining carries over between buffers.
thread_local std::array<uint8_t, kBlockSize> tChainingVector{};

uint32_t LoadBigEndian32(const uint8_t* bytes) {
  // Widening before the shift keeps a top byte of 0x80 or more out of signed arithmetic.
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
         uint32_t(bytes[3]);
}

void StoreBigEndian32(uint32_t value, uint8_t* bytes) {
  bytes[0] = uint8_t(value >> 24);
  bytes[1] = uint8_t(value >> 16);
  bytes[2] = uint8_t(value >> 8);
  bytes[3] = uint8_t(value);
}

uint32_t Mix(uint32_t half, uint32_t sum, uint32_t keyA, uint32_t keyB) {
  return (half << 4) + (half ^ keyA) + ((half >> 5) ^ sum) + keyB;
}

}  // namespace

const TCipherKey& CipherKey() { return tCipherKey; }

void TEASetKeyFromPassword(std::string_view password) {
  uint8_t digest[16];
  MD5Digest(digest, std::span(reinterpret_cast<const uint8_t*>(password.data()), password.size()));
  for (int i = 0; i < 4; ++i) tCipherKey[i] = LoadBigEndian32(digest + 4 * i);
}

void TEAEncryptBlock(const uint8_t* source, uint8_t* destination) {
  const TCipherKey& k = tCipherKey;
  uint32_t y = LoadBigEndian32(source), z = LoadBigEndian32(source + 4), sum = 0;
  for (int round = 0; round < kRounds; ++round) {
    sum += kDelta;
    y += Mix(z, sum, k[0], k[1]);
    z += Mix(y, sum, k[2], k[3]);
  }
  StoreBigEndian32(y, destination);
  StoreBigEndian32(z, destination + 4);
}

void TEADecryptBlock(const uint8_t* source, uint8_t* destination) {
  const TCipherKey& k = tCipherKey;
  uint32_t y = LoadBigEndian32(source), z = LoadBigEndian32(source + 4), sum = kDecryptStartSum;
  for (int round = 0; round < kRounds; ++round) {
    // Undoes a round backwards: encryption changed z last, using the new y, so z must be restored
    // before y.
    z -= Mix(y, sum, k[2], k[3]);
    y -= Mix(z, sum, k[0], k[1]);
    sum -= kDelta;
  }
  StoreBigEndian32(y, destination);
  StoreBigEndian32(z, destination + 4);
}

void TEADecryptCBC(const uint8_t* source, uint8_t* destination, std::size_t length) {
  tChainingVector.fill(0xFF);
  std::size_t done = 0;
  for (; done + kBlockSize <= length; done += kBlockSize) {
    uint8_t cipherText[kBlockSize];
    // Copied first because in-place decryption overwrites this block, which is still needed as the
    // next vector.
    std::memcpy(cipherText, source + done, kBlockSize);
    TEADecryptBlock(cipherText, destination + done);
    XorBytes(destination + done, tChainingVector.data(), kBlockSize);
    std::memcpy(tChainingVector.data(), cipherText, kBlockSize);
  }
  if (done < length) {
    // With length 11, the last 3 bytes are XORed with the encryption of the first cipher block;
    // below 8, with that of the initial vector.
    TEAEncryptBlock(tChainingVector.data(), tChainingVector.data());
    for (std::size_t i = 0; done + i < length; ++i)
      destination[done + i] = source[done + i] ^ tChainingVector[i];
  }
}

void XorBytes(uint8_t* target, const uint8_t* source, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) target[i] ^= source[i];
}

uint32_t ByteSwap32(uint32_t value) { return __builtin_bswap32(value); }

// The remainder keeps the count within 0 to 31, so 33 rotates by 1.
uint32_t RotateLeft32(uint32_t value, unsigned count) { return std::rotl(value, int(count % 32)); }

}  // namespace qm::crashreport
