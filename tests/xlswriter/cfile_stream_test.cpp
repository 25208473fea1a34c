// Positioned and typed reads and writes of a compound-file stream.
#include <gtest/gtest.h>

#include "tests/xlswriter/cfile_test_support.h"
#include "xlswriter/cfile.h"

namespace qm::xlswriter::testing {
namespace {

// Checks reading, writing and positioning in one stream of a compound file. Reads and writes share
// a single position that moves on as they succeed, so the tests write, set the position back and
// then read. A read or write that cannot be done returns false, while a position out of reach
// raises an error with its code. Most tests use a new file in memory; the read-only one saves such
// a file and opens it again.
class CFileStream : public ::testing::Test {
 protected:
  TCFile fFile{TCFileCreateMode::cfCreateNewInMemory, u""};
  // Reached through fFile, which must therefore stay declared first.
  TCFileStream& fStream = *fFile.Root()->AddNewStream("Workbook");
};

TEST_F(CFileStream, ScalarsAreWrittenLeastSignificantByteFirst) {
  EXPECT_TRUE(fStream.WriteByte(0x01));
  EXPECT_TRUE(fStream.WriteWord(0x0302));
  EXPECT_TRUE(fStream.WriteDWord(0x07060504));
  EXPECT_FALSE(fStream.WriteBytes(nullptr, 1));
  EXPECT_EQ(fStream.Size(), 7);
  // The stream holds the bytes 01 to 07. From position 1 the word takes 02 03 and the double word
  // 04 to 07, which gives the two numbers written.
  fStream.SetPosition(1);
  uint16_t word = 0;
  uint32_t dword = 0;
  EXPECT_TRUE(fStream.ReadWord(&word));
  EXPECT_TRUE(fStream.ReadDWord(&dword));
  EXPECT_EQ(word, 0x0302);
  EXPECT_EQ(dword, 0x07060504u);
}

// Fixed-size reads succeed only when every byte came.
TEST_F(CFileStream, AShortReadIsAFailure) {
  const uint8_t bytes[3] = {1, 2, 3};
  ASSERT_TRUE(fStream.WriteBytes(bytes, 3));
  struct TCase {
    int64_t from;
    int32_t size;
    bool expected;
  };
  // From position 2 just one byte is left, so a read of 2 fails. A read of no bytes succeeds even
  // at the end.
  const TCase cases[] = {{0, 3, true}, {0, 4, false}, {1, 2, true}, {2, 2, false}, {3, 1, false}, {3, 0, true}};
  uint8_t buffer[8];
  for (const TCase& c : cases) {
    fStream.SetPosition(c.from);
    EXPECT_EQ(fStream.ReadBytes(buffer, c.size), c.expected) << c.from << "+" << c.size;
  }
  fStream.SetPosition(2);
  uint16_t word = 0;
  uint32_t dword = 0;
  EXPECT_FALSE(fStream.ReadWord(&word));
  fStream.SetPosition(0);
  EXPECT_FALSE(fStream.ReadDWord(&dword));
  EXPECT_FALSE(fStream.ReadBytes(nullptr, 1));
  EXPECT_FALSE(fStream.ReadWord(nullptr));
  EXPECT_FALSE(fStream.ReadDWord(nullptr));
}

TEST_F(CFileStream, SeekReportsTheNewPosition) {
  ASSERT_TRUE(fStream.WriteBytes("abcdefgh", 8));
  // The second argument picks the base: 0 the start, 1 the current position, 2 the end. So 2, then
  // 2 + 3 = 5, then 8 - 1 = 7. An unknown base gives -1 and does not move the position.
  EXPECT_EQ(fStream.Seek(2, 0), 2);
  EXPECT_EQ(fStream.Seek(3, 1), 5);
  EXPECT_EQ(fStream.Seek(-1, 2), 7);
  EXPECT_EQ(fStream.Seek(0, 3), -1);
  EXPECT_EQ(fStream.Position(), 7);
  EXPECT_EQ(fStream.Size(), 8);
}

TEST_F(CFileStream, APositionOutOfReachRaises) {
  ExpectCFileError([&] { fStream.SetPosition(-1); }, TCFileErrorCode::ECFILE_STREAM_SETPOSITION);
  ExpectCFileError([&] { fStream.SetPosition(int64_t{1} << 32); }, TCFileErrorCode::ECFILE_STREAM_SETPOSITION);
  fStream.SetPosition(100);  // a writable stream may be positioned past its end
  EXPECT_EQ(fStream.Position(), 100);
  // Positioning alone does not make the stream longer.
  EXPECT_EQ(fStream.Size(), 0);
}

TEST(CFileStreamReadOnly, APositionBeyondTheEndRaises) {
  TCFile written(TCFileCreateMode::cfCreateNewInMemory, u"");
  written.Root()->AddNewStream("Workbook")->WriteBytes("abcd", 4);
  platform::TMemoryStream bytes;
  written.SaveLockBytesToStream(bytes);
  const auto file = TCFile::CreateFromStream(bytes);
  auto* stream = dynamic_cast<TCFileStream*>(file->Root()->FindItem("Workbook"));
  ASSERT_NE(stream, nullptr);
  // The position right after the last byte is still valid in a read-only stream; one further is
  // not.
  stream->SetPosition(4);
  ExpectCFileError([&] { stream->SetPosition(5); }, TCFileErrorCode::ECFILE_STREAM_SETPOSITION);
  EXPECT_FALSE(stream->WriteByte(1));
}

}  // namespace
}  // namespace qm::xlswriter::testing
