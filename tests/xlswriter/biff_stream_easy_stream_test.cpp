// The library's memory stream: typed reads that never return half a value,
// counted writes, and strings and skips bounded by what remains.
#include <gtest/gtest.h>

#include "xlswriter/easy_stream.h"

namespace qm::xlswriter::testing {
namespace {

TEST(EasyStream, TypedValuesRoundTripLittleEndian) {
  TEasyStream stream;
  EXPECT_EQ(stream.WriteByte(0xAB), 1);
  EXPECT_EQ(stream.WriteWord(0x1234), 2);
  EXPECT_EQ(stream.WriteDWord(0xDEADBEEF), 4);
  // Four 0xFF bytes are the two's complement form of -1, which ReadInt must give back below.
  EXPECT_EQ(stream.WriteBytes("\xFF\xFF\xFF\xFF", 4), 4);
  // A null source writes nothing and reports 0; the byte list that follows would show any stray
  // bytes.
  EXPECT_EQ(stream.WriteBytes(nullptr, 4), 0);
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Writing leaves the position behind the last byte, so reading needs a return to the start.
  stream.Seek(0);
  uint8_t b = 0;
  uint16_t w = 0;
  uint32_t d = 0;
  int32_t i = 0;
  EXPECT_TRUE(stream.ReadByte(b));
  EXPECT_TRUE(stream.ReadWord(w));
  EXPECT_TRUE(stream.ReadDWord(d));
  EXPECT_TRUE(stream.ReadInt(i));
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(d, 0xDEADBEEFu);
  EXPECT_EQ(i, -1);
  // The reads take 1 + 2 + 4 + 4 = 11 bytes, exactly what was written.
  EXPECT_EQ(stream.ReadableSize(), 0);
}

TEST(EasyStream, ReadsPastTheEndFailAndKeepTheValue) {
  TEasyStream stream;
  stream.WriteBytes("abc", 3);
  // One byte of three remains. The two-byte reads must fail without moving, or the one-byte read
  // after them could not still return "c".
  stream.Seek(2);
  uint16_t w = 7;
  EXPECT_FALSE(stream.ReadWord(w));
  EXPECT_EQ(w, 7);
  std::string s = "kept";
  EXPECT_FALSE(stream.ReadString(s, 2));
  EXPECT_EQ(s, "kept");
  EXPECT_TRUE(stream.ReadString(s, 1));
  EXPECT_EQ(s, "c");
  char buffer[4];
  stream.Seek(0);
  EXPECT_FALSE(stream.ReadBytes(buffer, 4));
  EXPECT_EQ(stream.Position(), 0);
  // A negative count fails as well and leaves the position at 0, so the three-byte read still
  // succeeds.
  EXPECT_FALSE(stream.ReadBytes(buffer, -1));
  EXPECT_TRUE(stream.ReadBytes(buffer, 3));
}

TEST(EasyStream, SkipsStopAtTheEnds) {
  TEasyStream stream;
  stream.WriteBytes("abcdef", 6);
  stream.Seek(1);
  stream.SkipBytes(3);
  EXPECT_EQ(stream.Position(), 4);
  // From 4, a skip of 100 is cut to the end at 6; the skip of -100 is then cut to 0.
  stream.SkipBytes(100);
  EXPECT_EQ(stream.Position(), 6);
  stream.SkipBytes(-100);
  EXPECT_EQ(stream.Position(), 0);
}

TEST(EasyStream, SetSizeGrowsWithZerosAndKeepsThePositionInside) {
  TEasyStream stream;
  stream.WriteBytes("abcdef", 6);
  // The position stood at 6 and must come back to the new end, 3.
  stream.SetSize(3);
  EXPECT_EQ(stream.Position(), 3);
  // Growing again must give zeros, not the 'd' and 'e' that were cut off before.
  stream.SetSize(5);
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{'a', 'b', 'c', 0, 0}));
}

}  // namespace
}  // namespace qm::xlswriter::testing
