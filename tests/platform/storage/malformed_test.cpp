// Damaged compound files are refused with a clear message, never a crash,
// an endless walk or a huge allocation.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/rt/stream.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/storage_error.h"
#include "tests/platform/storage/storage_fixture.h"

namespace qm::platform::testing {
namespace {

// A valid file: "Large" in regular sectors, "Small" in the mini stream.
std::vector<uint8_t> ValidFile() {
  // 5,000 bytes lie above the 4,096-byte cut-off and 200 below it, so the damage cases have a
  // regular chain and a mini chain to break.
  TLockBytes memory;
  auto file = TCompoundFile::CreateInMemory(memory);
  AddStream(file->Root(), u"Large", Pattern(5000, 1));
  AddStream(file->Root(), u"Small", Pattern(200, 2));
  file->Commit();
  return memory.Bytes();
}

// Offsets inside the valid file, found through its header.
struct TFileMap {
  // Keeps a reference, not a copy: the vector must outlive the map, and later lookups see the
  // damage already done.
  explicit TFileMap(const std::vector<uint8_t>& f) : file(f) {}
  // The header fills the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
  std::size_t Sector(uint32_t n) const { return (n + 1) * 512u; }
  // Takes the first table sector from the header's list at offset 76. Its 128 entries of four
  // bytes cover sectors 0 to 127, so the sector asked for must be in that range.
  std::size_t FatEntry(uint32_t sector) const { return Sector(GetUInt32At(file.data(), 76)) + sector * 4; }
  // A sector holds four entries of 128 bytes; an index above 3 relies on the directory's sectors
  // lying one after another.
  std::size_t Entry(std::size_t index) const { return Sector(GetUInt32At(file.data(), 48)) + index * 128; }
  // The loop ends only at a match, so the name must be in the directory. It compares just the
  // first name.size() units, so an earlier entry that merely begins with the name would be taken
  // instead.
  std::size_t EntryNamed(const std::u16string& name) const {
    for (std::size_t i = 0;; ++i) {
      std::u16string n;
      for (std::size_t u = 0; u < name.size(); ++u) n += GetUInt16At(file.data(), Entry(i) + 2 * u);
      if (n == name) return Entry(i);
    }
  }
  uint32_t StartOf(const std::u16string& name) const { return GetUInt32At(file.data(), EntryNamed(name) + 116); }
  std::size_t MiniFatEntry(uint32_t mini) const { return Sector(GetUInt32At(file.data(), 60)) + mini * 4; }
  const std::vector<uint8_t>& file;
};

struct TDamageCase {
  const char* name;
  // Changes the bytes in place and may shorten them; offsets must be looked up before the field
  // they depend on is overwritten.
  std::function<void(std::vector<uint8_t>&)> damage;
  const char* expected;  // part of the message
};

// Each case spoils one property and leaves the rest intact, so that the expected part of the
// message can come from the check meant. The sizes are picked for that: 4,000 for "Small" stays
// below the 4,096 cut-off, so it is still looked up in the mini stream, which is far shorter.
// Entry 3 is unused because the root and the two streams take entries 0 to 2. A name length of 66
// exceeds the 64 bytes of the name field, and a sector shift of 10 would mean 1,024 bytes, neither
// 512 nor 4,096.
const TDamageCase kDamages[] = {
    {"TruncatedHeader", [](auto& f) { f.resize(300); }, "shorter than a compound file header"},
    {"NotACompoundFile", [](auto& f) { f[0] = 'P'; }, "not a compound file"},
    {"UnknownSectorSize", [](auto& f) { PutUInt16At(f.data(), 30, 10); }, "sector size"},
    {"ChainLoop",
     [](auto& f) {
       const TFileMap map(f);
       const uint32_t start = map.StartOf(u"Large");
       // Sends the second sector back to the first. This counts on the writer having laid the
       // sectors of "Large" one after another, so that start + 1 is the second.
       PutUInt32At(f.data(), map.FatEntry(start + 1), start);
     },
     "loop"},
    {"ChainPastTheEnd",
     [](auto& f) {
       const TFileMap map(f);
       PutUInt32At(f.data(), map.FatEntry(map.StartOf(u"Large")), 0x00FFFFFF);
     },
     "past the end"},
    {"ChainEndsEarly",
     [](auto& f) {
       const TFileMap map(f);
       // The chain now ends after one sector, 512 bytes, while the directory still claims 5,000.
       PutUInt32At(f.data(), map.FatEntry(map.StartOf(u"Large")), 0xFFFFFFFE);
     },
     "shorter than its size"},
    {"FileCutShort", [](auto& f) { f.resize(f.size() - 1024); }, "past the end"},
    {"HugeStreamSize",
     [](auto& f) { PutUInt32At(f.data(), TFileMap(f).EntryNamed(u"Large") + 120, 0xFFFFFFF0); },
     "larger than the file"},
    {"HugeMiniStreamSize",
     [](auto& f) { PutUInt32At(f.data(), TFileMap(f).EntryNamed(u"Small") + 120, 4000); },
     "larger than the mini stream"},
    {"MiniChainLoop",
     [](auto& f) {
       const TFileMap map(f);
       const uint32_t start = map.StartOf(u"Small");
       // The same loop in the mini table: 200 bytes take four mini sectors, so start + 1 is still
       // inside the chain.
       PutUInt32At(f.data(), map.MiniFatEntry(start + 1), start);
     },
     "loop"},
    {"BadDirectoryIndex", [](auto& f) { PutUInt32At(f.data(), TFileMap(f).Entry(0) + 76, 9999); }, "past the directory"},
    {"DirectoryCycle",
     [](auto& f) {
       const TFileMap map(f);
       const uint32_t top = GetUInt32At(f.data(), map.Entry(0) + 76);
       // Offset 68 is the left sibling link; the topmost entry becomes its own sibling.
       PutUInt32At(f.data(), map.Entry(top) + 68, top);
     },
     "reached twice"},
    {"LinkToUnusedEntry", [](auto& f) { PutUInt32At(f.data(), TFileMap(f).Entry(0) + 76, 3); }, "neither storage nor stream"},
    {"RootMissing", [](auto& f) { f[TFileMap(f).Entry(0) + 66] = 1; }, "not the root"},
    {"BadNameLength", [](auto& f) { PutUInt16At(f.data(), TFileMap(f).EntryNamed(u"Large") + 64, 66); }, "name"},
    {"TwinNames",
     [](auto& f) {
       const std::size_t entry = TFileMap(f).EntryNamed(u"Small");
       const std::u16string twin = u"LARGE";
       // "LARGE" has as many letters as "Small", so the stored name length stays right and only
       // the clash with "Large" is left to find.
       for (std::size_t u = 0; u < twin.size(); ++u) PutUInt16At(f.data(), entry + 2 * u, twin[u]);
     },
     "share a name"},
    {"StreamsSharingSectors",
     [](auto& f) {
       // Both streams point at the 5,000 bytes of "Large": together more than the file.
       const TFileMap map(f);
       const std::size_t small = map.EntryNamed(u"Small");
       PutUInt32At(f.data(), small + 116, map.StartOf(u"Large"));
       PutUInt32At(f.data(), small + 120, 5000);
     },
     "claim more data"},
    {"TooManyFatSectors", [](auto& f) { PutUInt32At(f.data(), 44, 1000); }, "more allocation table sectors"},
    {"FatSectorPastTheEnd", [](auto& f) { PutUInt32At(f.data(), 76, 5000); }, "past the end"},
};

// googletest calls this to print the parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const TDamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedFile : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(DamagedFile, IsRefusedWithAMessage) {
  std::vector<uint8_t> bytes = ValidFile();
  GetParam().damage(bytes);
  TLockBytes memory;
  memory.WriteAt(0, bytes.data(), bytes.size());
  try {
    // Only a TStorageError counts as a refusal. FAIL ends the test if the open succeeds, and an
    // exception of another type leaves the body and is reported by googletest as a failure.
    TCompoundFile::OpenInMemory(memory);
    FAIL() << "a damaged file was opened";
  } catch (const TStorageError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
  }
}

// These names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged directory tree need not keep its siblings in name order; twins
// that are not neighbours in the walk are refused as well, since no tree
// could be rebuilt with them.
TEST(DamagedFile, TwinNamesOutOfNameOrderAreRefused) {
  TLockBytes memory;
  auto file = TCompoundFile::CreateInMemory(memory);
  file->Root().CreateStorage(u"Aa");
  AddStream(file->Root(), u"Bb", Pattern(10, 1));
  AddStream(file->Root(), u"Cc", Pattern(10, 2));
  file->Commit();
  std::vector<uint8_t> bytes = memory.Bytes();
  // The stream "Cc" becomes "AA", the twin of the storage, with "Bb" between.
  const std::size_t entry = TFileMap(bytes).EntryNamed(u"Cc");
  // Two letters replace two, so the stored length stays valid. The walk then meets "Aa", "Bb",
  // "AA", where comparing neighbours alone would miss the pair.
  const std::u16string twin = u"AA";
  for (std::size_t u = 0; u < twin.size(); ++u) PutUInt16At(bytes.data(), entry + 2 * u, twin[u]);
  TLockBytes damaged;
  damaged.WriteAt(0, bytes.data(), bytes.size());
  try {
    TCompoundFile::OpenInMemory(damaged);
    FAIL() << "a storage and a stream of one name were opened";
  } catch (const TStorageError& e) {
    EXPECT_NE(std::string(e.what()).find("share a name"), std::string::npos) << e.what();
  }
}

// Random damage to the header, tables and directory: every outcome is
// either a tree or a TStorageError.
TEST(DamagedFileSweep, RandomBytesNeverCrashTheReader) {
  const std::vector<uint8_t> valid = ValidFile();
  // A fixed seed repeats the same damage in each run, so a failing round can be reproduced.
  std::mt19937 random(20261212);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = valid;
    // One to four bytes are hit: round 0 changes one, round 3 four, round 4 one again.
    for (int hits = 1 + round % 4; hits > 0; --hits) {
      // Keeps the hits within the header and the first three sectors, 2,048 bytes, where structure
      // is likelier to be struck than stream contents.
      const std::size_t at = random() % std::min<std::size_t>(bytes.size(), 4 * 512);
      bytes[at] = static_cast<uint8_t>(random());
    }
    TLockBytes memory;
    memory.WriteAt(0, bytes.data(), bytes.size());
    try {
      TCompoundFile::OpenInMemory(memory);
    } catch (const TStorageError&) {
    }
  }
}

}  // namespace
}  // namespace qm::platform::testing
