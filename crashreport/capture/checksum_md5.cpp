// MD5 of a whole message in one call, on the runtime layer's hasher.
#include "crashreport/capture/checksum_md5.h"

#include <algorithm>

namespace qm::crashreport {

void MD5Transform(TMD5State& state, std::span<const uint8_t, 64> block) {
  platform::Md5Transform(state, block);
}

void MD5Digest(std::span<uint8_t, 16> destination, std::span<const uint8_t> data) {
  platform::TMd5Hasher hasher;
  hasher.Update(data);
  std::ranges::copy(platform::Md5Bytes(hasher.Finish()), destination.begin());
}

}  // namespace qm::crashreport
