// A compound file laid out by hand, not by our writer: version 4 with
// 4,096-byte sectors, a stream in two regular sectors with a 64-bit size
// field, and a storage whose stream sits in the mini stream. Our reader must
// take files of other writers as well as its own.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/rt/stream.h"
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/storage_fixture.h"

namespace qm::platform::testing {
namespace {

// Builds a compound file of a header and six sectors byte by byte, then checks that the reader
// finds its tree and contents. VersionFourFile fills in the header, the allocation table, the
// directory and the data, with PutEntry writing the directory records; the test copies the result
// into memory, opens it and walks down from the root. Sector n starts at (n + 1) * 4096 because
// the header takes the first 4,096 bytes, so the directory in sector 1 lies at 2 * kSector.
constexpr std::size_t kSector = 4096;
constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD;

// The name length counts bytes and includes the terminator: "Big" gives (3 + 1) * 2 = 8. The
// terminator itself is not written, so the entry must come in zeroed. The left link is set to
// kFree, so siblings can hang to the right only.
void PutEntry(uint8_t* e, std::u16string_view name, uint8_t type, uint32_t child, uint32_t right, uint32_t start,
              uint64_t size) {
  for (std::size_t u = 0; u < name.size(); ++u) PutUInt16At(e, 2 * u, name[u]);
  PutUInt16At(e, 64, static_cast<uint16_t>((name.size() + 1) * 2));
  e[66] = type;
  e[67] = 1;  // black
  PutUInt32At(e, 68, kFree);
  PutUInt32At(e, 72, right);
  PutUInt32At(e, 76, child);
  PutUInt32At(e, 116, start);
  PutInt64At(e, 120, static_cast<int64_t>(size));
}

// Sectors: 0 FAT, 1 directory, 2-3 "Big", 4 mini FAT, 5 mini stream.
std::vector<uint8_t> VersionFourFile() {
  std::vector<uint8_t> f(kSector * 7, 0);
  const uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(f.data(), signature, 8);
  PutUInt16At(f.data(), 24, 0x3E);
  PutUInt16At(f.data(), 26, 4);
  PutUInt16At(f.data(), 28, 0xFFFE);
  PutUInt16At(f.data(), 30, 12);
  PutUInt16At(f.data(), 32, 6);
  PutUInt32At(f.data(), 40, 1);
  PutUInt32At(f.data(), 44, 1);
  PutUInt32At(f.data(), 48, 1);
  PutUInt32At(f.data(), 56, 4096);
  PutUInt32At(f.data(), 60, 4);
  PutUInt32At(f.data(), 64, 1);
  PutUInt32At(f.data(), 68, kEnd);
  for (std::size_t i = 0; i < 109; ++i) PutUInt32At(f.data(), 76 + 4 * i, i == 0 ? 0 : kFree);

  uint8_t* fat = f.data() + kSector;
  // Entry n names the sector that follows n: 2 leads to 3 and 3 ends the chain, which gives "Big"
  // its two sectors.
  const uint32_t chain[] = {kFat, kEnd, 3, kEnd, kEnd, kEnd};
  for (std::size_t i = 0; i < kSector / 4; ++i) PutUInt32At(fat, 4 * i, i < 6 ? chain[i] : kFree);

  uint8_t* dir = f.data() + 2 * kSector;
  // A zero link would point at entry 0, the root, so unused entries need kFree too.
  for (std::size_t i = 0; i < kSector / 128; ++i) {
    PutUInt32At(dir + 128 * i, 68, kFree);
    PutUInt32At(dir + 128 * i, 72, kFree);
    PutUInt32At(dir + 128 * i, 76, kFree);
  }
  // The root's start and size describe the mini stream: 128 bytes are the two 64-byte mini sectors
  // that the 100 bytes of "Small" need.
  PutEntry(dir, u"Root Entry", 5, 1, kFree, 5, 128);
  // Shorter names sort first, so "Folder" belongs to the right of "Big".
  PutEntry(dir + 128, u"Big", 2, kFree, 2, 2, 5000);
  PutEntry(dir + 256, u"Folder", 1, 3, kFree, 0, 0);
  PutEntry(dir + 384, u"Small", 2, kFree, kFree, 0, 100);

  const std::vector<uint8_t> big = Pattern(5000, 7);
  std::memcpy(f.data() + 3 * kSector, big.data(), big.size());
  uint8_t* miniFat = f.data() + 5 * kSector;
  for (std::size_t i = 0; i < kSector / 4; ++i) PutUInt32At(miniFat, 4 * i, i == 0 ? 1 : i == 1 ? kEnd : kFree);
  const std::vector<uint8_t> small = Pattern(100, 9);
  std::memcpy(f.data() + 6 * kSector, small.data(), small.size());
  return f;
}

TEST(HandmadeFile, AVersionFourFileIsRead) {
  const std::vector<uint8_t> bytes = VersionFourFile();
  TLockBytes memory;
  memory.WriteAt(0, bytes.data(), bytes.size());
  auto file = TCompoundFile::OpenInMemory(memory);
  TStorage& root = file->Root();
  ASSERT_EQ(root.Children().size(), 2u);
  TStorageStream* big = root.FindStream(u"big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(ReadAll(*big), Pattern(5000, 7));
  TStorage* folder = root.FindStorage(u"Folder");
  ASSERT_NE(folder, nullptr);
  TStorageStream* small = folder->FindStream(u"Small");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(ReadAll(*small), Pattern(100, 9));
}

}  // namespace
}  // namespace qm::platform::testing
