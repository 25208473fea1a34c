// Compound files written by us read back the same, by our reader and by
// olefile: streams on both sides of the mini-stream cut-off, a stream large
// enough to need DIFAT sectors, nested storages with their class ids, on
// disk and in memory.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/outside_reader.h"
#include "tests/platform/storage/storage_fixture.h"

namespace qm::platform::testing {
namespace {

// Writes a tree of storages and streams, reads it back and compares names, contents and class ids.
// For the size cases FillTree builds the tree, ExpectTree checks it through our reader and
// ExpectedListing states what olefile should print; the three repeat the same names, sizes and
// pattern seeds and have to be changed together. Files on disk go through both readers, those in
// memory through ours alone. The class id test skips the file layer and goes straight from
// serializer to parser.
enum class TWhere { Disk, Memory };

struct TRoundTripCase {
  std::size_t size;
  TWhere where;
};

void PrintTo(const TRoundTripCase& c, std::ostream* out) {
  *out << c.size << (c.where == TWhere::Disk ? " bytes on disk" : " bytes in memory");
}

// Test names may hold only letters, digits and underscores, so this cannot reuse the text of
// PrintTo: 4,095 on disk becomes "4095_on_disk".
std::string CaseName(const ::testing::TestParamInfo<TRoundTripCase>& info) {
  return std::to_string(info.param.size) + (info.param.where == TWhere::Disk ? "_on_disk" : "_in_memory");
}

// The main stream has the size under test; the nested storages hold one
// stream on each side of the cut-off and an empty one.
void FillTree(TStorage& root, std::size_t size) {
  AddStream(root, u"Workbook", Pattern(size, 1));
  TStorage& nested = root.CreateStorage(u"Nested");
  AddStream(nested, u"Inner", Pattern(300, 2));
  AddStream(nested, u"Empty", {});
  TStorage& deeper = nested.CreateStorage(u"Deeper");
  AddStream(deeper, u"Deepest", Pattern(5000, 3));
}

// Builds the lines in the format of the Python script: a storage is its path alone, a stream adds
// size and checksum. The empty stream gives "Nested/Empty 0 1", since the checksum of no bytes is
// 1.
std::vector<std::string> ExpectedListing(std::size_t size) {
  auto stream = [](const std::string& name, const std::vector<uint8_t>& bytes) {
    return name + " " + std::to_string(bytes.size()) + " " + std::to_string(Adler32(bytes));
  };
  std::vector<std::string> lines = {
      "Nested", "Nested/Deeper", stream("Nested/Deeper/Deepest", Pattern(5000, 3)),
      stream("Nested/Empty", {}), stream("Nested/Inner", Pattern(300, 2)), stream("Workbook", Pattern(size, 1))};
  // The script sorts whole lines, so the same must be done here before the two lists are compared.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The ASSERT macros return from this function only; the calling test goes on after a failure here.
void ExpectTree(TStorage& root, std::size_t size) {
  ASSERT_EQ(root.Children().size(), 2u);
  // Asks in another case than the stream was written in, since lookups ignore case.
  TStorageStream* workbook = root.FindStream(u"WORKBOOK");
  ASSERT_NE(workbook, nullptr);
  EXPECT_EQ(ReadAll(*workbook), Pattern(size, 1));
  TStorage* nested = root.FindStorage(u"nested");
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(nested->Children().size(), 3u);
  EXPECT_EQ(ReadAll(*nested->FindStream(u"Inner")), Pattern(300, 2));
  EXPECT_EQ(nested->FindStream(u"Empty")->Size(), 0);
  TStorage* deeper = nested->FindStorage(u"Deeper");
  ASSERT_NE(deeper, nullptr);
  EXPECT_EQ(ReadAll(*deeper->FindStream(u"Deepest")), Pattern(5000, 3));
}

class RoundTrip : public TTempFolderTest, public ::testing::WithParamInterface<TRoundTripCase> {};

TEST_P(RoundTrip, OurReaderAndOlefileSeeWhatWasWritten) {
  const auto [size, where] = GetParam();
  const std::string path = PathOf("file.cfb");
  TLockBytes memory;
  {
    // The inner block destroys the writing object before the file is opened again, so the reader
    // depends on what Commit stored and not on the live tree.
    auto file = where == TWhere::Disk ? TCompoundFile::CreateOnDisk(path) : TCompoundFile::CreateInMemory(memory);
    FillTree(file->Root(), size);
    file->Commit();
  }
  auto reopened = where == TWhere::Disk ? TCompoundFile::OpenFile(path) : TCompoundFile::OpenInMemory(memory);
  EXPECT_FALSE(reopened->IsWritable());
  EXPECT_EQ(reopened->Root().Name(), u"Root Entry");
  ExpectTree(reopened->Root(), size);

  // olefile is given a path, so the memory cases are finished here.
  if (where == TWhere::Memory) return;
  // Comes after our own reader's checks, so those run even where olefile is missing.
  if (!OlefileAvailable()) GTEST_SKIP() << "/usr/bin/python3 cannot import olefile (Debian package python3-olefile)";
  std::string refusal;
  const auto listing = OlefileListing(path, refusal);
  ASSERT_TRUE(listing.has_value()) << refusal;
  EXPECT_EQ(*listing, ExpectedListing(size));
}

// 8 MB needs more than the 109 allocation-table sectors the header lists.
constexpr std::size_t kBeyondHeaderDifat = 8u * 1024 * 1024 + 123;

// 4,095, 4,096 and 4,097 stand around the cut-off: below it a stream goes to the mini stream, from
// 4,096 on to regular sectors. 0 and 1 are the smallest contents. With 512-byte sectors a table
// sector covers 128 * 512 = 65,536 bytes, so the header's 109 reach 7,143,424 bytes, and the
// largest size goes past that.
INSTANTIATE_TEST_SUITE_P(Sizes, RoundTrip,
                         ::testing::Values(TRoundTripCase{0, TWhere::Disk}, TRoundTripCase{1, TWhere::Disk},
                                           TRoundTripCase{4095, TWhere::Disk}, TRoundTripCase{4096, TWhere::Disk},
                                           TRoundTripCase{4097, TWhere::Disk}, TRoundTripCase{100000, TWhere::Disk},
                                           TRoundTripCase{kBeyondHeaderDifat, TWhere::Disk},
                                           TRoundTripCase{0, TWhere::Memory}, TRoundTripCase{4095, TWhere::Memory},
                                           TRoundTripCase{4096, TWhere::Memory},
                                           TRoundTripCase{kBeyondHeaderDifat, TWhere::Memory}),
                         CaseName);

// Many siblings make a deep directory tree; every name must still be found
// by both readers, whatever its case.
class ManySiblings : public TTempFolderTest {};

TEST_F(ManySiblings, EveryNameIsFoundAfterTheRoundTrip) {
  const std::string path = PathOf("siblings.cfb");
  std::vector<std::u16string> names;
  for (int i = 0; i < 70; ++i) {
    // The number of letters is i % 9 and the closing digit i / 9, so no two names are equal even
    // when case is ignored. i = 10 gives "sA1" and i = 11 gives "sab1"; odd numbers get small
    // letters, even ones capitals.
    std::u16string name = u"s";
    for (int k = 0; k < i % 9; ++k) name += static_cast<char16_t>(i % 2 ? u'a' + k : u'A' + k);
    name += static_cast<char16_t>(u'0' + i / 9);
    names.push_back(name);
  }
  {
    auto file = TCompoundFile::CreateOnDisk(path);
    // The sizes run from 0 to 690 bytes, so all contents share the mini stream and a wrongly
    // matched name shows as a wrong size.
    for (std::size_t i = 0; i < names.size(); ++i) AddStream(file->Root(), names[i], Pattern(i * 10, 4));
    file->Commit();
  }
  auto reopened = TCompoundFile::OpenFile(path);
  ASSERT_EQ(reopened->Root().Children().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::u16string other_case = names[i];
    // Swaps the case of the ASCII letters, 32 apart, and leaves digits alone: "sA1" is looked up
    // as "Sa1".
    for (char16_t& c : other_case) c = c >= u'a' && c <= u'z' ? c - 32 : c >= u'A' && c <= u'Z' ? c + 32 : c;
    TStorageStream* stream = reopened->Root().FindStream(other_case);
    ASSERT_NE(stream, nullptr) << i;
    EXPECT_EQ(ReadAll(*stream), Pattern(i * 10, 4));
  }
  if (!OlefileAvailable()) GTEST_SKIP() << "/usr/bin/python3 cannot import olefile (Debian package python3-olefile)";
  std::string refusal;
  const auto listing = OlefileListing(path, refusal);
  ASSERT_TRUE(listing.has_value()) << refusal;
  // The root holds streams and no storages, so there is one line for each name.
  EXPECT_EQ(listing->size(), names.size());
}

// The class id tells a reader what a storage holds; a file that loses it
// is opened as the wrong kind of document, or not at all.
TEST(ClassIds, TheRootsAndEveryStoragesComeBack) {
  const TClassId rootClass = {0x20, 0x08, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  // All sixteen bytes differ, so an exchange of bytes on the way out or back would show.
  const TClassId innerClass = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  TStorage root(u"Root Entry", true, rootClass);
  AddStream(root, u"Workbook", Pattern(5000, 1));
  TStorage::TChild inner;
  // CreateStorage is given just a name here, so a storage with a class id is built by itself and
  // then adopted by the root.
  inner.storage = std::make_unique<TStorage>(u"Inner", true, innerClass);
  AddStream(*inner.storage, u"Data", Pattern(10, 2));
  // The child is moved in because it owns its storage through a unique_ptr; inner must not be used
  // afterwards.
  root.Adopt(std::move(inner));
  root.CreateStorage(u"Plain");

  const std::unique_ptr<TStorage> back = ParseCompoundFile(SerializeCompoundFile(root));
  EXPECT_EQ(back->ClassId(), rootClass);
  TStorage* backInner = back->FindStorage(u"Inner");
  TStorage* backPlain = back->FindStorage(u"Plain");
  ASSERT_NE(backInner, nullptr);
  ASSERT_NE(backPlain, nullptr);
  EXPECT_EQ(backInner->ClassId(), innerClass);
  // A storage made without a class id must come back with zeros, not with the id of its parent or
  // neighbour.
  EXPECT_EQ(backPlain->ClassId(), TClassId{});
  EXPECT_EQ(ReadAll(*backInner->FindStream(u"Data")), Pattern(10, 2));
}

}  // namespace
}  // namespace qm::platform::testing
