// The compound file as the spreadsheet library uses it: creating on disk and
// in memory, reopening, finding items by name, copying to and from streams,
// and the error codes of each failure.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/rt/utf.h"
#include "tests/xlswriter/cfile_test_support.h"
#include "xlswriter/cfile.h"

namespace qm::xlswriter::testing {
namespace {

// Checks whole compound files, from creation through commit or saving to reopening. Files on disk
// appear under their path only after the root storage is committed, while files in memory are
// copied out to a stream and opened from one. Contents are compared with a generated byte pattern,
// read back by a shared helper. Failures are checked by their error code, which depends on the
// operation that failed.
std::vector<uint8_t> Pattern(std::size_t size) {
  std::vector<uint8_t> bytes(size);
  // i * 13 alone repeats every 256 bytes, so lost or swapped blocks could go unnoticed. Adding i
  // >> 10 sets each kilobyte apart from the next: byte 0 is 0, byte 1024 is 1.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + (i >> 10));
  return bytes;
}

std::vector<uint8_t> ReadStream(TCFileStream& stream) {
  std::vector<uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
  // A stream just written stands at its end, so it is rewound before the whole of it is read.
  stream.SetPosition(0);
  EXPECT_TRUE(stream.ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
  return bytes;
}

TEST(CFileError, EveryCodeCarriesItsText) {
  const std::pair<TCFileErrorCode, const char*> cases[] = {
      {TCFileErrorCode::ECFILE_CREATE_DOCFILE, "Can not create a file"},
      {TCFileErrorCode::ECFILE_CREATE_STREAM, "Can not create a stream"},
      {TCFileErrorCode::ECFILE_CREATE_STORAGE, "Can not create a storage"},
      {TCFileErrorCode::ECFILE_OPEN_DOCFILE, "Can not open a file (probably it is already opened or does not exist)"},
      {TCFileErrorCode::ECFILE_OPEN_STREAM, "Can not open a stream"},
      {TCFileErrorCode::ECFILE_OPEN_STORAGE, "Can not open a storage"},
      {TCFileErrorCode::ECFILE_STREAM_SETPOSITION, "Can not set stream position"},
      {TCFileErrorCode::ECFILE_COMMIT_STORAGE, "Can not commit a storage"},
  };
  for (const auto& [code, text] : cases) {
    const ECFileError error(code);
    EXPECT_STREQ(error.what(), text);
    EXPECT_EQ(error.ErrorCode(), code);
  }
}

class CFileOnDisk : public TCFileFolderTest {};

TEST_F(CFileOnDisk, WrittenItemsAreFoundAgainInTheirOrder) {
  const std::u16string path = PathOf("book.xls");
  {
    // Lives in a block of its own, so that it is destroyed before the same path is opened again
    // below.
    TCFile file(TCFileCreateMode::cfCreateNew, path);
    EXPECT_EQ(file.Root()->Name(), "Root Entry");
    // Only a file in memory has lock bytes; one on disk gives null.
    EXPECT_EQ(file.LockBytes(), nullptr);
    TCFileStream* workbook = file.Root()->AddNewStream("Workbook");
    ASSERT_TRUE(workbook->WriteBytes(Pattern(5000).data(), 5000));
    TCFileStorage* sub = file.Root()->AddNewStorage("Sub");
    ASSERT_TRUE(sub->AddNewStream("Inner")->WriteDWord(0x04030201));
    // Without the commit the items would not reach the path, and the reopening below would fail.
    file.Root()->Commit();
  }
  TCFile file(TCFileCreateMode::cfCreateFromFile, path);
  EXPECT_EQ(file.Name(), path);
  ASSERT_EQ(file.Root()->Count(), 2);
  // Items are found whatever the case of the name asked for, but they keep the name they were
  // created with.
  auto* workbook = dynamic_cast<TCFileStream*>(file.Root()->FindItem("workbook"));
  ASSERT_NE(workbook, nullptr);
  EXPECT_EQ(workbook->Name(), "Workbook");
  EXPECT_EQ(ReadStream(*workbook), Pattern(5000));
  auto* sub = dynamic_cast<TCFileStorage*>(file.Root()->FindItem("SUB"));
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->Count(), 1);
  // WriteDWord puts the lowest byte first, so 0x04030201 comes back as 1, 2, 3, 4.
  EXPECT_EQ(ReadStream(*dynamic_cast<TCFileStream*>(sub->Items(0))), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(file.Root()->FindItem("Missing"), nullptr);
  EXPECT_THROW(sub->Items(1), EListError);
}

// A save that fails before its commit must not cost the user the old file.
TEST_F(CFileOnDisk, AnUncommittedFileLeavesTheOldOneInPlace) {
  const std::u16string path = PathOf("book.xls");
  const std::string utf8 = platform::Utf16ToUtf8(path);
  { std::ofstream(utf8) << "previous workbook"; }
  {
    TCFile file(TCFileCreateMode::cfCreateNew, path);
    // Written but not committed, so the destructor at the end of the block has to drop it rather
    // than save it.
    file.Root()->AddNewStream("Workbook")->WriteDWord(1);
  }
  std::ifstream in(utf8);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "previous workbook");
}

TEST_F(CFileOnDisk, FailuresRaiseTheirCodes) {
  ExpectCFileError([&] { TCFile(TCFileCreateMode::cfCreateFromFile, PathOf("missing.xls")); },
                   TCFileErrorCode::ECFILE_OPEN_DOCFILE);
  ExpectCFileError([&] { TCFile(TCFileCreateMode::cfCreateNew, PathOf("no folder/book.xls")); },
                   TCFileErrorCode::ECFILE_CREATE_DOCFILE);
  { std::ofstream(platform::Utf16ToUtf8(PathOf("text.xls"))) << "not a compound file at all"; }
  ExpectCFileError([&] { TCFile(TCFileCreateMode::cfCreateFromFile, PathOf("text.xls")); },
                   TCFileErrorCode::ECFILE_OPEN_DOCFILE);

  TCFile file(TCFileCreateMode::cfCreateNew, PathOf("book.xls"));
  file.Root()->AddNewStream("Workbook");
  // Names that differ only in case clash, in line with the way FindItem looks them up.
  ExpectCFileError([&] { file.Root()->AddNewStream("WORKBOOK"); }, TCFileErrorCode::ECFILE_CREATE_STREAM);
  // A name in a compound file has room for 31 characters and a terminator, so 32 are refused here
  // and 31 pass below.
  ExpectCFileError([&] { file.Root()->AddNewStream(std::string(32, 'x')); }, TCFileErrorCode::ECFILE_CREATE_STREAM);
  // A slash is not allowed in an item's name. The code is that of the storage, since each Add
  // method reports its own.
  ExpectCFileError([&] { file.Root()->AddNewStorage("a/b"); }, TCFileErrorCode::ECFILE_CREATE_STORAGE);
  EXPECT_NO_THROW(file.Root()->AddNewStream(std::string(31, 'x')));
  file.Root()->Commit();

  TCFile opened(TCFileCreateMode::cfCreateFromFile, PathOf("book.xls"));
  // A file opened from disk is read-only, so adding a stream fails even though the name is free.
  ExpectCFileError([&] { opened.Root()->AddNewStream("Other"); }, TCFileErrorCode::ECFILE_CREATE_STREAM);
  // A storage made on its own belongs to no file; adding to it must raise the usual error.
  ExpectCFileError([&] { TCFileStorage().AddNewStorage("Other"); }, TCFileErrorCode::ECFILE_CREATE_STORAGE);
}

TEST_F(CFileOnDisk, AFileOpenedOnceCannotBeOpenedAgain) {
  {
    TCFile file(TCFileCreateMode::cfCreateNew, PathOf("book.xls"));
    file.Root()->Commit();
  }
  // Has to stay alive through the next statement, because its open file is what makes the second
  // opening fail.
  TCFile first(TCFileCreateMode::cfCreateFromFile, PathOf("book.xls"));
  ExpectCFileError([&] { TCFile(TCFileCreateMode::cfCreateFromFile, PathOf("book.xls")); },
                   TCFileErrorCode::ECFILE_OPEN_DOCFILE);
}

// More than one 100,000-byte chunk each way, appended after what the
// caller's stream already holds.
TEST(CFileInMemory, CopiesToAStreamAndOpensFromOne) {
  TCFile file(TCFileCreateMode::cfCreateNewInMemory, u"");
  ASSERT_NE(file.LockBytes(), nullptr);
  file.Root()->AddNewStream("Workbook")->WriteBytes(Pattern(250000).data(), 250000);
  platform::TMemoryStream out;
  // Stands for data the caller wrote earlier. The copy must come after these 4 bytes, which the
  // size check below counts in.
  ASSERT_TRUE(platform::WriteUInt32(out, 0xDEADBEEF));
  file.SaveLockBytesToStream(out);
  EXPECT_EQ(out.Size(), 4 + static_cast<int64_t>(file.LockBytes()->Size()));

  // Skips the 4 leading bytes, because a compound file has to begin at the start of the stream it
  // is opened from.
  platform::TMemoryStream in(std::vector<uint8_t>(out.Bytes().begin() + 4, out.Bytes().end()));
  in.Seek(in.Size());  // the copy starts from the beginning whatever the position
  const auto reopened = TCFile::CreateFromStream(in);
  EXPECT_EQ(reopened->Root()->Count(), 1);
  EXPECT_EQ(ReadStream(*dynamic_cast<TCFileStream*>(reopened->Root()->FindItem("Workbook"))), Pattern(250000));
}

// Takes limit bytes, then refuses.
class TFullStream final : public platform::TStream {
 public:
  explicit TFullStream(int64_t limit) : fLimit(limit) {}
  bool Read(void*, std::size_t) override { return false; }
  bool Write(const void*, std::size_t n) override {
    // A write is taken whole or not at all: one that would pass the limit is refused and leaves
    // the size unchanged.
    if (fSize + static_cast<int64_t>(n) > fLimit) return false;
    fSize += static_cast<int64_t>(n);
    return true;
  }
  int64_t Position() const override { return fSize; }
  // Only a seek to the present end succeeds, so whoever writes here has to append and cannot go
  // back.
  bool Seek(int64_t p) override { return p == fSize; }
  int64_t Size() const override { return fSize; }

 private:
  int64_t fLimit;
  int64_t fSize = 0;
};

TEST(CFileInMemory, AStreamThatTakesTooLittleIsAFailure) {
  TCFile file(TCFileCreateMode::cfCreateNewInMemory, u"");
  file.Root()->AddNewStream("Workbook")->WriteBytes(Pattern(150000).data(), 150000);
  // The copy goes out in chunks of 100,000 bytes. The first fits, the second would bring the total
  // above 120,000 and is refused, so the failure comes halfway through and not at the first write.
  TFullStream full(120000);
  ExpectCFileError([&] { file.SaveLockBytesToStream(full); }, TCFileErrorCode::ECFILE_CREATE_DOCFILE);
}

// Bad bytes from a stream give the code for creating a file, whereas a bad file on disk gives the
// one for opening. An empty stream is refused in the same way as one with wrong contents.
TEST(CFileInMemory, BytesThatAreNoCompoundFileAreRefused) {
  platform::TMemoryStream garbage(std::vector<uint8_t>(2000, 0xAB));
  ExpectCFileError([&] { TCFile::CreateFromStream(garbage); }, TCFileErrorCode::ECFILE_CREATE_DOCFILE);
  platform::TMemoryStream empty;
  ExpectCFileError([&] { TCFile::CreateFromStream(empty); }, TCFileErrorCode::ECFILE_CREATE_DOCFILE);
}

}  // namespace
}  // namespace qm::xlswriter::testing
