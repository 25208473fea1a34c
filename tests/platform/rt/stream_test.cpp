// Streams: scalar round trips, exact-size reads and writes, seeking, and
// the fixed-layout block accessors.
#include "platform/rt/stream.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/rt/temp_folder.h"

namespace qm::platform {
namespace {

// Writes every scalar kind with its extreme values and reads them back.
void WriteAllScalars(TStream& s) {
  ASSERT_TRUE(WriteByte(s, 0xAB));
  ASSERT_TRUE(WriteBool(s, true));
  ASSERT_TRUE(WriteInt16(s, std::numeric_limits<int16_t>::min()));
  ASSERT_TRUE(WriteUInt16(s, 0xFFFE));
  ASSERT_TRUE(WriteInt32(s, std::numeric_limits<int32_t>::min()));
  ASSERT_TRUE(WriteUInt32(s, 0xDEADBEEF));
  // This value has just its highest and lowest bits set, so losing either half of the eight bytes
  // would show.
  ASSERT_TRUE(WriteInt64(s, std::numeric_limits<int64_t>::min() + 1));
  ASSERT_TRUE(WriteFloat(s, -1.5e-30f));
  // The smallest positive double would come back as zero if it passed through a float on the way.
  ASSERT_TRUE(WriteDouble(s, std::numeric_limits<double>::denorm_min()));
}

// The reads must keep the order of WriteAllScalars, because the stream holds bare values with no
// tags between them. A failed ASSERT here leaves this helper only, and the calling test runs on.
void ExpectAllScalars(TStream& s) {
  uint8_t b = 0;
  bool flag = false;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  float f = 0;
  double d = 0;
  ASSERT_TRUE(ReadByte(s, b));
  ASSERT_TRUE(ReadBool(s, flag));
  ASSERT_TRUE(ReadInt16(s, i16));
  ASSERT_TRUE(ReadUInt16(s, u16));
  ASSERT_TRUE(ReadInt32(s, i32));
  ASSERT_TRUE(ReadUInt32(s, u32));
  ASSERT_TRUE(ReadInt64(s, i64));
  ASSERT_TRUE(ReadFloat(s, f));
  ASSERT_TRUE(ReadDouble(s, d));
  EXPECT_EQ(b, 0xAB);
  EXPECT_TRUE(flag);
  EXPECT_EQ(i16, std::numeric_limits<int16_t>::min());
  EXPECT_EQ(u16, 0xFFFE);
  EXPECT_EQ(i32, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(u32, 0xDEADBEEFu);
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min() + 1);
  EXPECT_EQ(f, -1.5e-30f);
  EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(s.AtEnd());
}

TEST(MemoryStream, ScalarsRoundTrip) {
  TMemoryStream s;
  WriteAllScalars(s);
  EXPECT_EQ(s.Size(), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 4 + 8);
  ASSERT_TRUE(s.Seek(0));
  ExpectAllScalars(s);
}

TEST(MemoryStream, ScalarsAreLittleEndian) {
  TMemoryStream s;
  ASSERT_TRUE(WriteInt32(s, 0x01020304));
  ASSERT_TRUE(WriteDouble(s, 1.0));
  // The integer comes lowest byte first. The double 1.0 has the bits 0x3FF0000000000000, so six
  // zero bytes come before F0 and 3F.
  const std::vector<uint8_t> expected{4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  EXPECT_EQ(s.Bytes(), expected);
}

TEST(MemoryStream, ShortReadFailsAndMovesNothing) {
  TMemoryStream s(std::vector<uint8_t>{1, 2, 3});
  int32_t v = 77;
  // Four bytes are wanted and three are there. The read is refused as a whole, which is why the
  // three-byte read below can still start from byte 0.
  EXPECT_FALSE(ReadInt32(s, v));
  EXPECT_EQ(s.Position(), 0);
  uint8_t bytes[3];
  EXPECT_TRUE(s.Read(bytes, 3));
  EXPECT_FALSE(s.Read(bytes, 1));
}

TEST(MemoryStream, BufferShrunkUnderThePositionReadsNothing) {
  TMemoryStream s(std::vector<uint8_t>(8, 1));
  ASSERT_TRUE(s.Seek(6));
  // Bytes() gives access to the live buffer, so the position stays at 6 while the size drops to 2.
  // Remaining() must then be 0 and not 2 - 6 = -4, which would turn into a huge number if
  // converted to an unsigned size.
  s.Bytes().resize(2);
  uint8_t b = 0;
  EXPECT_FALSE(s.Read(&b, 1));
  // Counted readers compare their count with this before allocating.
  EXPECT_EQ(s.Remaining(), 0);
  EXPECT_TRUE(s.AtEnd());
}

TEST(MemoryStream, SeekStaysWithinTheStream) {
  TMemoryStream s(std::vector<uint8_t>(4));
  // The position just past the last byte is valid and means the end. The two refused seeks below
  // leave it at 4.
  EXPECT_TRUE(s.Seek(4));
  EXPECT_TRUE(s.AtEnd());
  EXPECT_FALSE(s.Seek(5));
  EXPECT_FALSE(s.Seek(-1));
  EXPECT_EQ(s.Position(), 4);
}

TEST(MemoryStream, WritingInsideOverwritesAndPastTheEndGrows) {
  TMemoryStream s(std::vector<uint8_t>{9, 9, 9});
  ASSERT_TRUE(s.Seek(2));
  // The write starts on the last byte: 0x01 replaces the final 9 and 0x02 extends the buffer to
  // four bytes.
  ASSERT_TRUE(WriteUInt16(s, 0x0201));
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{9, 9, 1, 2}));
}

using FileStream = testing::TTempFolderTest;

TEST_F(FileStream, ScalarsRoundTripThroughAFile) {
  const std::string path = PathOf("scalars.bin");
  {
    // The inner block destroys the writer before the file is opened again, so all 34 bytes have to
    // reach the file without a call to Close.
    TFileStream out;
    ASSERT_TRUE(out.Open(path, TFileStream::TMode::Create));
    WriteAllScalars(out);
  }
  TFileStream in;
  ASSERT_TRUE(in.Open(path, TFileStream::TMode::Read));
  EXPECT_EQ(in.Size(), 34);
  ExpectAllScalars(in);
  int32_t extra = 0;
  EXPECT_FALSE(ReadInt32(in, extra));
}

TEST_F(FileStream, ReadAfterWriteSeesTheWrittenBytes) {
  TFileStream s;
  ASSERT_TRUE(s.Open(PathOf("mixed.bin"), TFileStream::TMode::Create));
  ASSERT_TRUE(WriteInt32(s, 11));
  ASSERT_TRUE(WriteInt32(s, 22));
  EXPECT_EQ(s.Size(), 8);
  EXPECT_EQ(s.Remaining(), 0);
  // The position is 8 after two writes, so the stream must go back to byte 4 to read the second
  // integer. That read ends at 8 again, which is why the next write appends and the size becomes
  // 12.
  ASSERT_TRUE(s.Seek(4));
  int32_t v = 0;
  ASSERT_TRUE(ReadInt32(s, v));
  EXPECT_EQ(v, 22);
  ASSERT_TRUE(WriteInt32(s, 33));
  EXPECT_EQ(s.Size(), 12);
}

// Small writes gather before they reach the file; what the stream reports
// and what lands must be what a memory stream given the same calls holds,
// across the gathering buffer's end, a block larger than it, a seek back
// and a read in between.
TEST_F(FileStream, GatheredWritesLandAsAMemoryStreamHoldsThem) {
  const std::string path = PathOf("gathered.bin");
  TFileStream file;
  ASSERT_TRUE(file.Open(path, TFileStream::TMode::Create));
  TMemoryStream memory;
  const std::vector<uint8_t> block(150000, 7);
  // Both streams go through the same calls, so the memory stream serves as the model for what the
  // file must hold.
  for (TStream* s : std::initializer_list<TStream*>{&file, &memory}) {
    // The integers take 120000 bytes; the block of 150000 and the final two bytes bring the size
    // to 270002.
    for (int32_t i = 0; i < 30000; ++i) ASSERT_TRUE(WriteInt32(*s, i));
    EXPECT_EQ(s->Position(), 120000);
    ASSERT_TRUE(s->Write(block.data(), block.size()));
    ASSERT_TRUE(WriteUInt16(*s, 0xBEEF));
    EXPECT_EQ(s->Size(), 270002);
    // Byte 8 holds the integer 2, which -5 replaces. The read then takes 3 from byte 12, and -6
    // replaces the 4 at byte 16, leaving the position at 20. Switching between writing and reading
    // must not lose or shift bytes.
    ASSERT_TRUE(s->Seek(8));
    ASSERT_TRUE(WriteInt32(*s, -5));
    int32_t next = 0;
    ASSERT_TRUE(ReadInt32(*s, next));
    EXPECT_EQ(next, 3);
    ASSERT_TRUE(WriteInt32(*s, -6));
    EXPECT_EQ(s->Position(), 20);
  }
  // Closing comes before the comparison so that writes still gathered reach the file.
  file.Close();
  TMemoryStream landed;
  ASSERT_TRUE(landed.LoadFromFile(path));
  EXPECT_TRUE(landed.Bytes() == memory.Bytes());
}

TEST_F(FileStream, MissingFileDoesNotOpen) {
  TFileStream s;
  EXPECT_FALSE(s.Open(PathOf("absent.bin"), TFileStream::TMode::Read));
  EXPECT_FALSE(s.IsOpen());
  uint8_t b = 0;
  EXPECT_FALSE(s.Read(&b, 1));
  EXPECT_FALSE(s.Write(&b, 1));
}

TEST_F(FileStream, MemoryStreamSavesAndLoads) {
  const std::string path = PathOf("memory.bin");
  TMemoryStream out(std::vector<uint8_t>{1, 2, 3, 250});
  ASSERT_TRUE(out.SaveToFile(path));
  TMemoryStream in;
  ASSERT_TRUE(in.LoadFromFile(path));
  EXPECT_EQ(in.Bytes(), out.Bytes());
  EXPECT_EQ(in.Position(), 0);
  // A failed load keeps the bytes of the load before it, so a caller does not lose its data to a
  // missing file.
  EXPECT_FALSE(in.LoadFromFile(PathOf("absent.bin")));
  EXPECT_EQ(in.Bytes(), out.Bytes());
}

TEST(BlockAccess, EveryWidthRoundTripsAtAnOddOffset) {
  uint8_t block[40];
  // The fill marks bytes that no accessor may touch. The values start at odd offsets, so the
  // accessors cannot rely on alignment.
  std::memset(block, 0xCC, sizeof block);
  PutByteAt(block, 1, 0x7F);
  PutInt16At(block, 3, -2);
  PutUInt16At(block, 5, 0xBEEF);
  PutInt32At(block, 7, -123456789);
  PutUInt32At(block, 11, 0xFEEDFACE);
  PutInt64At(block, 15, -1234567890123LL);
  PutFloatAt(block, 23, 3.25f);
  PutDoubleAt(block, 27, -0.1);
  EXPECT_EQ(GetByteAt(block, 1), 0x7F);
  EXPECT_EQ(GetInt16At(block, 3), -2);
  EXPECT_EQ(GetUInt16At(block, 5), 0xBEEF);
  EXPECT_EQ(GetInt32At(block, 7), -123456789);
  EXPECT_EQ(GetUInt32At(block, 11), 0xFEEDFACEu);
  EXPECT_EQ(GetInt64At(block, 15), -1234567890123LL);
  EXPECT_EQ(GetFloatAt(block, 23), 3.25f);
  EXPECT_EQ(GetDoubleAt(block, 27), -0.1);
  // The first value starts at byte 1 and the last, a double at 27, ends at byte 34. Bytes 0 and 35
  // are thus the nearest neighbours, and a write that ran over would change them.
  EXPECT_EQ(block[0], 0xCC);
  EXPECT_EQ(block[35], 0xCC);
}

TEST(BlockAccess, MatchesTheStreamByteOrder) {
  TMemoryStream s;
  ASSERT_TRUE(WriteInt32(s, -5));
  ASSERT_TRUE(WriteFloat(s, 2.5f));
  // The block accessors must read what the stream writers wrote, the integer at byte 0 and the
  // float right after it at byte 4.
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 0), -5);
  EXPECT_EQ(GetFloatAt(s.Bytes().data(), 4), 2.5f);
}

}  // namespace
}  // namespace qm::platform
