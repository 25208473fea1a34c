// Reads the bytes of a compound file (versions 3 and 4) into a read-only
// tree of storages and streams. Nothing read from the file is trusted: every
// sector number, chain, size, name and directory link is checked, chains are
// walked with loop detection, and any fault gives a TStorageError naming it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/storage/storage_tree.h"

namespace qm::platform {

std::unique_ptr<TStorage> ParseCompoundFile(std::span<const uint8_t> bytes);

}  // namespace qm::platform
