// What callers rely on beyond the byte layout: names, positions, the
// read-only state of opened files, create-or-replace that never loses the
// old file, and exclusive holding of a file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/storage/compound_file.h"
#include "platform/storage/storage_error.h"
#include "tests/platform/storage/storage_fixture.h"

namespace qm::platform::testing {
namespace {

// Storage trees, streams and whole files are built through the public calls and then read back, in
// memory or in a temporary folder. Refusals come in two forms: storages and files throw
// TStorageError, while streams answer with -1, 0 or false and stay usable. Files in memory keep
// their bytes in a TLockBytes that outlives the file object, so one object can write and the next
// can open the result. For files on disk, the raw bytes are compared before and after a commit.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StorageNames, TheFormatsRulesAreKept) {
  struct TCase {
    std::u16string name;
    bool valid;
  };
  // The limit is 31 characters, so 31 pass and 32 do not. Slash, backslash, colon and exclamation
  // mark are refused, but a leading control character is allowed.
  const TCase cases[] = {{u"Workbook", true},        {std::u16string(31, u'x'), true}, {std::u16string(32, u'x'), false},
                         {u"", false},               {u"a/b", false},                  {u"a\\b", false},
                         {u"a:b", false},            {u"a!b", false},                  {u"\u0005SummaryInformation", true}};
  for (const TCase& c : cases) {
    // A new root for each case, so that no name can clash with one from an earlier case.
    TStorage root(u"Root Entry", true);
    TStorage& nested = root.CreateStorage(u"Nested");
    if (c.valid) {
      EXPECT_NO_THROW(root.CreateStream(c.name));
      // Made in the nested storage because the root already has a stream of this name, and a
      // stream and a storage in one place may not share a name.
      EXPECT_NO_THROW(nested.CreateStorage(c.name));
    } else {
      EXPECT_THROW(root.CreateStream(c.name), TStorageError);
      EXPECT_THROW(root.CreateStorage(c.name), TStorageError);
    }
  }
}

TEST(StorageNames, CompareShorterFirstThenIgnoringCase) {
  EXPECT_EQ(CompareStorageNames(u"workbook", u"Workbook"), 0);
  // Length decides first: two characters sort before three, although z comes after a.
  EXPECT_LT(CompareStorageNames(u"Zz", u"aaa"), 0);
  EXPECT_LT(CompareStorageNames(u"abc", u"ABD"), 0);
  // Case is ignored for accented letters too, not just for ASCII.
  EXPECT_EQ(CompareStorageNames(u"\u00e9t\u00e9", u"\u00c9T\u00c9"), 0);
}

TEST(StorageNames, ADuplicateInAnyCaseIsRefused) {
  TStorage root(u"Root Entry", true);
  root.CreateStream(u"Workbook");
  EXPECT_THROW(root.CreateStream(u"WORKBOOK"), TStorageError);
  EXPECT_THROW(root.CreateStorage(u"workbook"), TStorageError);
  EXPECT_NE(root.FindStream(u"wORKBOOK"), nullptr);
  // The name exists but belongs to a stream, so a search for a storage finds nothing.
  EXPECT_EQ(root.FindStorage(u"Workbook"), nullptr);
}

TEST(StorageStream, SeekMovesWithinWhatTheStreamCanReach) {
  struct TCase {
    int64_t offset;
    TSeekOrigin origin;
    bool writable;
    int64_t expected;  // -1: refused, position stays at 4
  };
  // The stream has 10 bytes and starts at 4. Read-only, it can reach 0 to 10: Current with -4
  // gives 0, with -5 is refused. Writable, it may pass the end, so End with 100 gives 110, up to
  // 0xFFFFFFFF. The last case would overflow 64 bits if 10 were simply added to the offset.
  const TCase cases[] = {
      {2, TSeekOrigin::Begin, false, 2},    {10, TSeekOrigin::Begin, false, 10},   {11, TSeekOrigin::Begin, false, -1},
      {-1, TSeekOrigin::Begin, false, -1},  {-4, TSeekOrigin::Current, false, 0},  {-5, TSeekOrigin::Current, false, -1},
      {-3, TSeekOrigin::End, false, 7},     {1, TSeekOrigin::End, false, -1},      {100, TSeekOrigin::End, true, 110},
      {0xFFFFFFFFll, TSeekOrigin::Begin, true, 0xFFFFFFFFll}, {0x100000000ll, TSeekOrigin::Begin, true, -1},
      {INT64_MIN, TSeekOrigin::Current, true, -1},            {INT64_MAX, TSeekOrigin::End, true, -1},
  };
  for (const TCase& c : cases) {
    TStorageStream stream(u"s", Pattern(10, 0), c.writable);
    // Starting at 4 and not at 0 shows that a refused seek leaves the position alone instead of
    // resetting it.
    ASSERT_EQ(stream.Seek(4, TSeekOrigin::Begin), 4);
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.offset;
    EXPECT_EQ(stream.Position(), c.expected < 0 ? 4 : c.expected);
  }
}

TEST(StorageStream, WritingBeyondTheEndLeavesZerosInTheGap) {
  TStorageStream stream(u"s", {}, true);
  stream.Seek(5, TSeekOrigin::Begin);
  const uint8_t byte = 9;
  EXPECT_EQ(stream.Write(&byte, 1), 1u);
  // One byte written at position 5 of an empty stream makes it 6 bytes long.
  EXPECT_EQ(stream.Data(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 9}));
  uint8_t buffer[4];
  stream.Seek(4, TSeekOrigin::Begin);
  EXPECT_EQ(stream.Read(buffer, 4), 2u);  // short read at the end
}

TEST(StorageStream, AStreamOfAnOpenedFileIsReadOnly) {
  TLockBytes memory;
  {
    // The inner block ends the writing object before the same memory is opened again.
    auto file = TCompoundFile::CreateInMemory(memory);
    AddStream(file->Root(), u"Workbook", Pattern(10, 0));
    file->Commit();
  }
  auto file = TCompoundFile::OpenInMemory(memory);
  TStorageStream* stream = file->Root().FindStream(u"Workbook");
  const uint8_t byte = 1;
  EXPECT_EQ(stream->Write(&byte, 1), 0u);
  EXPECT_FALSE(stream->SetSize(3));
  EXPECT_EQ(stream->Size(), 10);
  EXPECT_THROW(file->Root().CreateStream(u"Other"), TStorageError);
  // Committing an opened file is allowed even though nothing in it can be changed.
  EXPECT_NO_THROW(file->Commit());
}

class CreateOnDisk : public TTempFolderTest {};

TEST_F(CreateOnDisk, TheOldFileStaysUntilTheNewOneIsCommitted) {
  const std::string path = PathOf("book.xls");
  { std::ofstream(path) << "the user's old file"; }
  const std::vector<uint8_t> old = FileBytes(path);
  {
    auto file = TCompoundFile::CreateOnDisk(path);
    AddStream(file->Root(), u"Workbook", Pattern(100, 0));
    // The old content is still there while the new file is open and being filled.
    EXPECT_EQ(FileBytes(path), old);
  }  // dropped without a commit, as after a failed save
  EXPECT_EQ(FileBytes(path), old);
  {
    auto file = TCompoundFile::CreateOnDisk(path);
    AddStream(file->Root(), u"Workbook", Pattern(100, 0));
    file->Commit();
  }
  auto reopened = TCompoundFile::OpenFile(path);
  EXPECT_EQ(ReadAll(*reopened->Root().FindStream(u"Workbook")), Pattern(100, 0));
}

TEST_F(CreateOnDisk, APlaceThatCannotHoldTheFileIsRefusedAtOnce) {
  // The refusal comes from the creation itself, before a caller has filled a file that could not
  // be saved: a missing parent folder, a path that is a folder, and no name.
  EXPECT_THROW(TCompoundFile::CreateOnDisk(PathOf("no such folder/book.xls")), TStorageError);
  EXPECT_THROW(TCompoundFile::CreateOnDisk(fFolder), TStorageError);
  EXPECT_THROW(TCompoundFile::CreateOnDisk(""), TStorageError);
}

TEST_F(CreateOnDisk, AFileHeldOpenCannotBeOpenedOrReplacedByAnother) {
  const std::string path = PathOf("book.xls");
  auto first = TCompoundFile::CreateOnDisk(path);
  first->Commit();
  // The first object is still alive, but after its commit it no longer keeps others from opening
  // the file.
  auto reader = TCompoundFile::OpenFile(path);
  EXPECT_THROW(TCompoundFile::OpenFile(path), TStorageError);
  EXPECT_THROW(TCompoundFile::CreateOnDisk(path), TStorageError);
  // Letting go of the reader is what frees the file for the next open.
  reader.reset();
  EXPECT_NO_THROW(TCompoundFile::OpenFile(path));
}

TEST_F(CreateOnDisk, AMissingFileCannotBeOpened) {
  EXPECT_THROW(TCompoundFile::OpenFile(PathOf("missing.xls")), TStorageError);
}

}  // namespace
}  // namespace qm::platform::testing
