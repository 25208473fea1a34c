// The zip format's traditional encryption of one entry's stored bytes: a
// 12-byte header (ten random bytes and the two high bytes of the content's
// CRC-32, by which readers test the password) followed by the enciphered
// compressed data. The writer enciphers entries itself because the
// system's minizip computes wrong keys on 64-bit machines.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qm::crashreport {

using TZipCryptHead = std::array<uint8_t, 10>;

// The enciphered header and data for an entry whose content has that CRC.
std::vector<uint8_t> EncipherZipEntry(std::span<const uint8_t> compressed, std::string_view password,
                                      uint32_t contentCrc, const TZipCryptHead& randomHead);

}  // namespace qm::crashreport
