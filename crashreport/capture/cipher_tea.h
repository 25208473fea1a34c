// The 64-bit block cipher that protects the names in a module's debug data
// and in call-stack entries of the XML log. It is a member of the TEA family
// with a round of its own (see TEAEncryptBlock); data enciphered for the
// library is read with exactly this arrangement, so nothing here may change.
//
// The key and the chaining vector belong to the calling thread: a caller sets
// the key once per password and then decrypts, and another thread doing the
// same at the same time cannot disturb it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm::crashreport {

// k0..k3 of the cipher.
using TCipherKey = std::array<uint32_t, 4>;

// The key of the calling thread, as TEASetKeyFromPassword left it.
const TCipherKey& CipherKey();

// Sets the calling thread's key from the MD5 digest of the password, its four
// 4-byte groups read big-endian.
void TEASetKeyFromPassword(std::string_view password);

// One 8-byte block, halves big-endian. Source and destination may be equal.
void TEAEncryptBlock(const uint8_t* source, uint8_t* destination);
void TEADecryptBlock(const uint8_t* source, uint8_t* destination);

// Decrypts `length` bytes in the chaining mode of the library: whole blocks
// chained from an all-0xFF vector, a short tail XORed with the encrypted
// vector. No padding and no integrity check; source may equal destination.
void TEADecryptCBC(const uint8_t* source, uint8_t* destination, std::size_t length);

void XorBytes(uint8_t* target, const uint8_t* source, std::size_t count);
uint32_t ByteSwap32(uint32_t value);
uint32_t RotateLeft32(uint32_t value, unsigned count);

}  // namespace qm::crashreport
