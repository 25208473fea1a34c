// Shared helpers of the compound-file tests.
#include "tests/platform/storage/storage_fixture.h"

#include <filesystem>

#include "platform/rt/files.h"

namespace qm::platform::testing {

// Makes the test contents, moves them in and out of streams and gives a test its temporary folder.
// Pattern adds 7 per byte and 1 more per 512 bytes: 7 * 512 is a multiple of 256, so without that
// extra step all sectors would look alike. With seed 1, byte 0 is 1 and byte 512 is 2.
std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
  return bytes;
}

void AddStream(TStorage& parent, const std::u16string& name, const std::vector<uint8_t>& bytes) {
  TStorageStream& stream = parent.CreateStream(name);
  ASSERT_EQ(stream.Write(bytes.data(), bytes.size()), bytes.size());
}

std::vector<uint8_t> ReadAll(TStorageStream& stream) {
  std::vector<uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
  // The position may be anywhere, for instance at the end after writing.
  stream.Seek(0, TSeekOrigin::Begin);
  EXPECT_EQ(stream.Read(bytes.data(), bytes.size()), bytes.size());
  return bytes;
}

void TTempFolderTest::SetUp() {
  const std::string base = NewTempFileName("storage-test-");
  ASSERT_FALSE(base.empty());
  std::filesystem::remove(base);
  // The folder takes its name from the temporary file name, with a suffix, once that file is
  // removed.
  fFolder = base + ".d";
  ASSERT_TRUE(ForceDirectories(fFolder));
}

void TTempFolderTest::TearDown() {
  // With an error code remove_all reports failure without throwing, so cleaning up cannot fail a
  // test.
  std::error_code ignored;
  std::filesystem::remove_all(fFolder, ignored);
}

}  // namespace qm::platform::testing
