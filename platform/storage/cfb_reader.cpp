// The compound file reader.
#include "platform/storage/cfb_reader.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/rt/stream.h"
#include "platform/storage/cfb_format.h"
#include "platform/storage/storage_error.h"

namespace qm::platform {

namespace {

// Storages nested deeper than this are taken as a malformed file; no real
// document comes near it, and it bounds the reader's recursion.
constexpr int kMaxNesting = 128;

// Throws instead of returning, so code after a check that calls this can rely on the checked
// condition.
[[noreturn]] void Malformed(const std::string& what) {
  throw TStorageError("the compound file is damaged: " + what);
}

// One reader serves one parse. The tables it builds depend on each other: the header gives the
// sector size, the FAT lets chains be followed, the directory is itself such a chain, and the root
// entry leads to the mini stream. The input is borrowed and has to outlive the reader; stream
// contents are copied out of it.
class TReader {
 public:
  explicit TReader(std::span<const uint8_t> bytes) : fBytes(bytes) {}

  std::unique_ptr<TStorage> Read() {
    ReadHeader();
    ReadFat();
    ReadDirectory();
    // Entry 0 exists, because ReadDirectory refuses an empty chain and a sector holds at least
    // four entries. The reference stays valid as fEntries no longer grows from here on.
    const TDirEntry& root = fEntries[0];
    if (root.type != cfb::TObjectType::Root) Malformed("the first directory entry is not the root");
    ReadMiniStream(root);
    fReached.assign(fEntries.size(), false);
    // With the root marked beforehand, a link that leads back to it is refused like any other
    // second visit.
    fReached[0] = true;
    auto storage = std::make_unique<TStorage>(root.name, false, root.classId);
    FillStorage(*storage, root.child, 0);
    return storage;
  }

 private:
  struct TDirEntry {
    std::u16string name;
    cfb::TObjectType type = cfb::TObjectType::Unallocated;
    TClassId classId{};
    uint32_t left = cfb::kNoStream, right = cfb::kNoStream, child = cfb::kNoStream;
    uint32_t start = cfb::kEndOfChain;
    uint64_t size = 0;
  };

  // Reads through a bare pointer with no bounds check of its own: the offset must already be
  // covered by the header size check or by CheckSector.
  uint32_t U32(std::size_t offset) const { return GetUInt32At(fBytes.data(), offset); }
  uint16_t U16(std::size_t offset) const { return GetUInt16At(fBytes.data(), offset); }
  // The header takes up one whole sector, hence the + 1: sector 0 starts at byte 512 in a version
  // 3 file and at 4,096 in version 4.
  std::size_t SectorOffset(uint32_t sector) const { return (static_cast<std::size_t>(sector) + 1) * fSectorSize; }
  std::size_t IdsPerSector() const { return fSectorSize / 4; }

  void CheckSector(uint32_t sector, const char* what) const {
    if (sector >= fSectorCount) Malformed(std::string(what) + " points past the end of the file");
  }

  void ReadHeader() {
    // Has to come first, as the fields below are read at fixed offsets within these 512 bytes.
    if (fBytes.size() < cfb::kHeaderSize) Malformed("it is shorter than a compound file header");
    if (!std::equal(cfb::kSignature.begin(), cfb::kSignature.end(), fBytes.begin()))
      throw TStorageError("the file is not a compound file");
    if (U16(cfb::kOffByteOrder) != cfb::kByteOrderMark) Malformed("the byte order mark is wrong");
    const uint16_t major = U16(cfb::kOffMajorVersion);
    const uint16_t shift = U16(cfb::kOffSectorShift);
    // Version and shift are accepted only as a matching pair, which also limits the shift used
    // below to 9 or 12.
    if (!(major == cfb::kMajorVersion3 && shift == cfb::kSectorShift3) &&
        !(major == cfb::kMajorVersion4 && shift == cfb::kSectorShift4))
      Malformed("unknown version or sector size");
    fVersion3 = major == cfb::kMajorVersion3;
    fSectorSize = std::size_t{1} << shift;
    if (U16(cfb::kOffMiniSectorShift) != cfb::kMiniSectorShift) Malformed("the mini sector size is wrong");
    if (U32(cfb::kOffMiniStreamCutoff) != cfb::kMiniStreamCutoff) Malformed("the mini stream cut-off is wrong");
    // A version 4 file can pass the 512-byte test and still be too short. With 600 bytes, 600 /
    // 4096 - 1 would wrap around to a huge sector count.
    if (fBytes.size() < fSectorSize) Malformed("it is shorter than its header sector");
    // Only whole sectors after the header sector hold data.
    fSectorCount = fBytes.size() / fSectorSize - 1;
  }

  // Marks sectors as a chain visits them; a sector met twice is a loop.
  class TVisits {
   public:
    explicit TVisits(std::size_t count) : fSeen(count, false) {}
    // Indexes without a range check, so the caller has to test the sector against the count first.
    void Visit(uint32_t sector, const char* what) {
      if (fSeen[sector]) Malformed(std::string(what) + " runs in a loop");
      fSeen[sector] = true;
    }

   private:
    std::vector<bool> fSeen;
  };

  // Gathers the numbers of the FAT's sectors, first from the header and then from the DIFAT chain,
  // and joins those sectors into fFat, where slot n holds the sector that follows sector n.
  void ReadFat() {
    const uint32_t fatCount = U32(cfb::kOffFatSectorCount);
    const uint32_t difatCount = U32(cfb::kOffDifatSectorCount);
    if (fatCount > fSectorCount) Malformed("it claims more allocation table sectors than it has");
    if (difatCount > fSectorCount) Malformed("it claims more DIFAT sectors than it has");
    std::vector<uint32_t> fatSectors;
    for (std::size_t i = 0; i < std::min<std::size_t>(fatCount, cfb::kHeaderDifatEntries); ++i)
      fatSectors.push_back(U32(cfb::kOffHeaderDifat + i * 4));
    uint32_t difat = U32(cfb::kOffFirstDifatSector);
    TVisits visits(fSectorCount);
    // Runs only when the header's 109 slots are not enough. In a version 3 file with 300 FAT
    // sectors, the header gives 109, the first DIFAT sector 127 and the second the remaining 64.
    for (uint32_t d = 0; fatSectors.size() < fatCount; ++d) {
      if (d >= difatCount || difat > cfb::kMaxRegularSector) Malformed("the DIFAT ends before the allocation table");
      CheckSector(difat, "the DIFAT");
      visits.Visit(difat, "the DIFAT");
      const std::size_t base = SectorOffset(difat);
      // The last slot of a DIFAT sector is left out here because it holds the number of the next
      // DIFAT sector, read below.
      for (std::size_t slot = 0; slot + 1 < IdsPerSector() && fatSectors.size() < fatCount; ++slot)
        fatSectors.push_back(U32(base + slot * 4));
      difat = U32(base + (IdsPerSector() - 1) * 4);
    }
    fFat.reserve(fatSectors.size() * IdsPerSector());
    for (uint32_t sector : fatSectors) {
      CheckSector(sector, "the allocation table");
      const std::size_t base = SectorOffset(sector);
      for (std::size_t i = 0; i < IdsPerSector(); ++i) fFat.push_back(U32(base + i * 4));
    }
  }

  // The sectors of a chain in order: all of it when wanted is 0, else the
  // first wanted ones, which must exist.
  std::vector<uint32_t> Chain(uint32_t start, const std::vector<uint32_t>& table, std::size_t limit,
                              std::size_t wanted, const char* what) const {
    std::vector<uint32_t> sectors;
    TVisits visits(limit);
    uint32_t sector = start;
    // With a wanted count, the walk stops as soon as it has that many sectors and does not look at
    // what the last one links to, so a chain longer than its stream is accepted.
    while (wanted == 0 || sectors.size() < wanted) {
      if (sector == cfb::kEndOfChain) {
        if (wanted == 0) break;
        Malformed(std::string(what) + " is shorter than its size");
      }
      // The limit protects the data the sector stands for, the table size the lookup of the next
      // link; a table may cover fewer sectors than the file has. This must precede Visit, which
      // indexes by sector.
      if (sector >= limit || sector >= table.size()) Malformed(std::string(what) + " runs past the end of the file");
      visits.Visit(sector, what);
      sectors.push_back(sector);
      sector = table[sector];
    }
    return sectors;
  }

  // Bytes of a chain of regular sectors, cut to size.
  std::vector<uint8_t> RegularData(uint32_t start, uint64_t size, const char* what) const {
    // Tested before anything is allocated, so a made-up size cannot ask for more memory than the
    // file's own length.
    if (size > fBytes.size()) Malformed(std::string(what) + " is larger than the file");
    // Rounds up: 5,000 bytes in 512-byte sectors need 10, the last giving only 392 bytes. Callers
    // pass a size above 0, since a wanted count of 0 would make Chain walk to the end.
    const uint64_t wanted = (size + fSectorSize - 1) / fSectorSize;
    std::vector<uint8_t> data(static_cast<std::size_t>(size));
    std::size_t at = 0;
    for (uint32_t sector : Chain(start, fFat, fSectorCount, static_cast<std::size_t>(wanted), what)) {
      const std::size_t n = std::min<std::size_t>(fSectorSize, data.size() - at);
      std::memcpy(data.data() + at, fBytes.data() + SectorOffset(sector), n);
      at += n;
    }
    return data;
  }

  // Works like RegularData, but on 64-byte pieces of fMiniStream chained through fMiniFat. The
  // mini stream has no header, so piece n starts at n * 64. ReadMiniStream must have run before.
  std::vector<uint8_t> MiniData(uint32_t start, uint64_t size, const char* what) const {
    // Rounds down, so a chain cannot enter an incomplete last piece, and each copy below stays
    // inside the mini stream.
    const std::size_t miniSectors = fMiniStream.size() / cfb::kMiniSectorSize;
    if (size > fMiniStream.size()) Malformed(std::string(what) + " is larger than the mini stream");
    const uint64_t wanted = (size + cfb::kMiniSectorSize - 1) / cfb::kMiniSectorSize;
    std::vector<uint8_t> data(static_cast<std::size_t>(size));
    std::size_t at = 0;
    for (uint32_t mini : Chain(start, fMiniFat, miniSectors, static_cast<std::size_t>(wanted), what)) {
      const std::size_t n = std::min<std::size_t>(cfb::kMiniSectorSize, data.size() - at);
      std::memcpy(data.data() + at, fMiniStream.data() + mini * cfb::kMiniSectorSize, n);
      at += n;
    }
    return data;
  }

  void ReadDirectory() {
    // No length is given for the directory, so its chain is followed to the end marker.
    const auto sectors = Chain(U32(cfb::kOffFirstDirectorySector), fFat, fSectorCount, 0, "the directory");
    if (sectors.empty()) Malformed("the directory is empty");
    const std::size_t perSector = fSectorSize / cfb::kDirectoryEntrySize;
    // Unallocated slots are kept too, because links name entries by their position in this list. A
    // sector yields 4 entries in version 3 and 32 in version 4.
    for (uint32_t sector : sectors)
      for (std::size_t i = 0; i < perSector; ++i)
        fEntries.push_back(ParseEntry(SectorOffset(sector) + i * cfb::kDirectoryEntrySize));
  }

  TDirEntry ParseEntry(std::size_t offset) const {
    TDirEntry entry;
    entry.type = static_cast<cfb::TObjectType>(fBytes[offset + cfb::kOffObjectType]);
    // Leaves before the name check, which an unused slot with a zero name length would fail.
    if (entry.type == cfb::TObjectType::Unallocated) return entry;
    const uint16_t nameBytes = U16(offset + cfb::kOffNameLength);
    // The length is in bytes and counts the terminating zero. A 10-unit name is stored as 22, and
    // the loop below then reads units 0 to 9.
    if (nameBytes < 2 || nameBytes > cfb::kNameBytes || nameBytes % 2 != 0) Malformed("a directory name has a bad length");
    for (std::size_t u = 0; u + 1 < nameBytes / 2u; ++u) entry.name.push_back(U16(offset + u * 2));
    entry.left = U32(offset + cfb::kOffLeftSibling);
    entry.right = U32(offset + cfb::kOffRightSibling);
    entry.child = U32(offset + cfb::kOffChild);
    std::copy_n(fBytes.begin() + static_cast<std::ptrdiff_t>(offset + cfb::kOffClassId), entry.classId.size(),
                entry.classId.begin());
    entry.start = U32(offset + cfb::kOffStartSector);
    // A version 3 file keeps sizes in 32 bits; its upper half is not to be trusted.
    entry.size = fVersion3 ? U32(offset + cfb::kOffStreamSize) : GetInt64At(fBytes.data(), offset + cfb::kOffStreamSize);
    return entry;
  }

  // The root entry's start and size describe the mini stream, which lies in regular sectors. If
  // the root has no size or there is no mini FAT, the tables stay empty and a non-empty small
  // stream is later refused by MiniData or Chain.
  void ReadMiniStream(const TDirEntry& root) {
    if (root.size == 0) return;
    fMiniStream = RegularData(root.start, root.size, "the mini stream");
    const uint32_t first = U32(cfb::kOffFirstMiniFatSector);
    if (first == cfb::kEndOfChain) return;
    for (uint32_t sector : Chain(first, fFat, fSectorCount, 0, "the mini allocation table")) {
      const std::size_t base = SectorOffset(sector);
      for (std::size_t i = 0; i < IdsPerSector(); ++i) fMiniFat.push_back(U32(base + i * 4));
    }
  }

  // Sibling and child links pass through here before their entry is used. As an entry may be
  // reached only once in the whole directory, circular links cannot keep the walk going.
  const TDirEntry& EntryAt(uint32_t index) {
    if (index >= fEntries.size()) Malformed("a directory link points past the directory");
    if (fReached[index]) Malformed("a directory entry is reached twice");
    fReached[index] = true;
    const TDirEntry& entry = fEntries[index];
    if (entry.type != cfb::TObjectType::Storage && entry.type != cfb::TObjectType::Stream)
      Malformed("a directory link points to an entry that is neither storage nor stream");
    return entry;
  }

  // Adds the entries of one sibling tree to storage, in tree order.
  void FillStorage(TStorage& storage, uint32_t top, int depth) {
    if (depth > kMaxNesting) Malformed("storages are nested too deeply");
    // An explicit stack, so a sibling tree degenerated into a long list does not deepen the
    // recursion; only nested storages do.
    std::vector<uint32_t> pending;
    // A damaged tree need not be in name order, so a repeated name (which
    // no tree could be rebuilt with) is looked for among all siblings.
    const auto nameOrder = [](std::u16string_view a, std::u16string_view b) { return CompareStorageNames(a, b) < 0; };
    std::set<std::u16string_view, decltype(nameOrder)> names(nameOrder);
    uint32_t at = top;
    while (at != cfb::kNoStream || !pending.empty()) {
      // Goes down the left links, stacking entries; EntryAt checks each one in the loop's step,
      // before it is taken off again. For B with left A and right C, the stack gets B and A, and
      // the order out is A, B, C.
      for (; at != cfb::kNoStream; at = EntryAt(at).left) pending.push_back(at);
      const TDirEntry& entry = fEntries[pending.back()];
      pending.pop_back();
      // The set holds views of the names inside fEntries, which must therefore not change during
      // the walk.
      if (!names.insert(entry.name).second) Malformed("two elements of one storage share a name");
      storage.Adopt(Element(entry, depth));
      at = entry.right;
    }
  }

  // Makes one child of a storage; for a nested storage it calls back into FillStorage, one level
  // deeper.
  TStorage::TChild Element(const TDirEntry& entry, int depth) {
    TStorage::TChild child;
    if (!StorageNameProblem(entry.name).empty()) Malformed("a directory entry has a name the format does not allow");
    if (entry.type == cfb::TObjectType::Storage) {
      child.storage = std::make_unique<TStorage>(entry.name, false, entry.classId);
      FillStorage(*child.storage, entry.child, depth + 1);
      return child;
    }
    std::vector<uint8_t> data;
    // The size alone decides where the data lies: 4,095 bytes are in the mini stream, 4,096 in
    // regular sectors. For an empty stream the start sector is not looked at.
    if (entry.size >= cfb::kMiniStreamCutoff) data = RegularData(entry.start, entry.size, "a stream");
    else if (entry.size > 0) data = MiniData(entry.start, entry.size, "a stream");
    // Streams of a sound file share no sectors, so together they fit in it;
    // this bounds what a file whose chains overlap can make us allocate.
    fClaimedBytes += entry.size;
    // The sum is tested after the copy, which is already limited to the file's length for a single
    // stream.
    if (fClaimedBytes > fBytes.size()) Malformed("its streams claim more data than the file holds");
    child.stream = std::make_unique<TStorageStream>(entry.name, std::move(data), false);
    return child;
  }

  std::span<const uint8_t> fBytes;
  bool fVersion3 = true;
  std::size_t fSectorSize = 512;
  std::size_t fSectorCount = 0;
  std::vector<uint32_t> fFat;
  std::vector<uint32_t> fMiniFat;
  std::vector<uint8_t> fMiniStream;
  std::vector<TDirEntry> fEntries;
  // Shared by all storages of the file, so an entry cannot belong to two of them either.
  std::vector<bool> fReached;
  uint64_t fClaimedBytes = 0;
};

}  // namespace

std::unique_ptr<TStorage> ParseCompoundFile(std::span<const uint8_t> bytes) { return TReader(bytes).Read(); }

}  // namespace qm::platform

