// Helpers shared by the compound-file tests: a private folder per test,
// recognisable stream contents, and a tree with nested storages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/storage_tree.h"

namespace qm::platform::testing {

// Bytes that differ from position to position, so misplaced sectors show.
std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed);

// Writes bytes to a new stream of parent.
void AddStream(TStorage& parent, const std::u16string& name, const std::vector<uint8_t>& bytes);

// The whole content of a stream, read from its start.
std::vector<uint8_t> ReadAll(TStorageStream& stream);

// A folder of its own for each test, removed afterwards.
class TTempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string PathOf(const std::string& name) const { return fFolder + "/" + name; }

  std::string fFolder;
};

}  // namespace qm::platform::testing
