// Byte layout of the settings records: typed fields land at their offsets,
// little-endian, and texts stay inside their slots.
#include "platform/toolhub/records.h"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

TEST(SettingsBlock, WritesLittleEndianAtTheOffset) {
  TSettingsBlock<16> block;
  block.SetInt32(4, 0x01020304);
  block.SetInt16(10, -2);
  EXPECT_EQ(block.bytes[4], 0x04);
  EXPECT_EQ(block.bytes[7], 0x01);
  EXPECT_EQ(block.bytes[10], 0xFE);
  EXPECT_EQ(block.bytes[11], 0xFF);
  EXPECT_EQ(block.GetInt32(4), 0x01020304);
  EXPECT_EQ(block.GetInt16(10), -2);
}

}  // namespace
}  // namespace qm::platform
