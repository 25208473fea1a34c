// The CRC-32 update behind the hash tables.
#include <gtest/gtest.h>

#include "xlswriter/crc32.h"

namespace qm::xlswriter {
namespace {

// Checks that CRC32Update is the bare update step: it inverts neither start value nor result, so
// callers do both, and text can be fed in pieces by passing each result on as the next start
// value.
TEST(CRC32Test, GivesTheCheckValueWithTheCallersInversion) {
  EXPECT_EQ(CRC32Update(0xFFFFFFFFu, "123456789") ^ 0xFFFFFFFFu, 0xCBF43926u);
}

TEST(CRC32Test, HasNoInversionOfItsOwn) {
  EXPECT_EQ(CRC32Update(0, ""), 0u);
  EXPECT_EQ(CRC32Update(0x0FFFFFFFu, ""), 0x0FFFFFFFu);
  EXPECT_EQ(CRC32Update(0, std::string_view("\0", 1)), 0u);
}

TEST(CRC32Test, UpdatesChain) {
  EXPECT_EQ(CRC32Update(CRC32Update(0x0FFFFFFFu, "1234"), "56789"),
            CRC32Update(0x0FFFFFFFu, "123456789"));
}

}  // namespace
}  // namespace qm::xlswriter
