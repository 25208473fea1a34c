// The three-key stream cipher of zip's traditional encryption.
#include "crashreport/report/zip_crypt.h"

#include <zlib.h>

namespace qm::crashreport {
namespace {

// The keys change with every plain byte, so bytes must be enciphered in the order they are stored,
// and each entry needs a new object started from the password.
class TZipKeys {
 public:
  explicit TZipKeys(std::string_view password) {
    for (const char c : password) Update(static_cast<uint8_t>(c));
  }

  uint8_t Encipher(uint8_t plain) {
    // The stream byte is taken before the keys move on, and they move on with the plain byte, not
    // the enciphered one; a reader can only follow in that order.
    const uint8_t cipher = plain ^ StreamByte();
    Update(plain);
    return cipher;
  }

 private:
  // One step of the CRC-32 register, without zlib's inversions.
  static uint32_t CrcStep(uint32_t crc, uint8_t byte) {
    // zlib inverts the register on the way in and out; the two "~" here cancel that.
    return ~static_cast<uint32_t>(crc32(~crc & 0xFFFFFFFFu, &byte, 1));
  }

  uint8_t StreamByte() const {
    // With temp held to 16 bits the product below fits in 32 bits.
    const uint32_t temp = (fKey2 | 2) & 0xFFFF;
    return static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
  }

  void Update(uint8_t plain) {
    // Each key feeds the next with its new value, so these three lines cannot be reordered.
    fKey0 = CrcStep(fKey0, plain);
    fKey1 = (fKey1 + (fKey0 & 0xFF)) * 134775813u + 1;
    fKey2 = CrcStep(fKey2, static_cast<uint8_t>(fKey1 >> 24));
  }

  uint32_t fKey0 = 0x12345678;
  uint32_t fKey1 = 0x23456789;
  uint32_t fKey2 = 0x34567890;
};

constexpr std::size_t kHeadSize = 12;

}  // namespace

std::vector<uint8_t> EncipherZipEntry(std::span<const uint8_t> compressed, std::string_view password,
                                      uint32_t contentCrc, const TZipCryptHead& randomHead) {
  TZipKeys keys(password);
  std::vector<uint8_t> stored;
  stored.reserve(kHeadSize + compressed.size());
  for (const uint8_t byte : randomHead) stored.push_back(keys.Encipher(byte));
  // For a CRC of 0xAABBCCDD the header ends with 0xBB, then 0xAA, both enciphered.
  stored.push_back(keys.Encipher(static_cast<uint8_t>(contentCrc >> 16)));
  stored.push_back(keys.Encipher(static_cast<uint8_t>(contentCrc >> 24)));
  for (const uint8_t byte : compressed) stored.push_back(keys.Encipher(byte));
  return stored;
}

}  // namespace qm::crashreport
