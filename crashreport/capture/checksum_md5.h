// The MD5 digest (RFC 1321), which turns a password into the key of the
// cipher in cipher_tea.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/rt/md5.h"

namespace qm::crashreport {

using TMD5State = platform::TMd5State;

// Writes the 16-byte digest of `data` to `destination`.
void MD5Digest(std::span<uint8_t, 16> destination, std::span<const uint8_t> data);

// The compression step: folds one 64-byte block into the state.
void MD5Transform(TMD5State& state, std::span<const uint8_t, 64> block);

}  // namespace qm::crashreport
