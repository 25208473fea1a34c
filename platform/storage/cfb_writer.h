// Lays a tree of storages and streams out as the bytes of a compound file,
// version 3: streams of 4,096 bytes and more in 512-byte sectors, shorter
// ones in 64-byte sectors of the mini stream, the allocation table extended
// through DIFAT sectors beyond the header's 109 entries, and each storage's
// children in a balanced red-black tree ordered as the format orders names.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/storage/storage_tree.h"

namespace qm::platform {

std::vector<uint8_t> SerializeCompoundFile(const TStorage& root);

}  // namespace qm::platform
