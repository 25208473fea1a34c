// The compound file writer. Layout, in sector order: the FAT, the DIFAT,
// the directory, the mini FAT, the mini stream, then every large stream.
// Every region is contiguous, so each chain simply runs from its first
// sector to its last.
#include "platform/storage/cfb_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/rt/stream.h"
#include "platform/storage/cfb_format.h"

namespace qm::platform {

namespace {

// Turns a storage tree into the bytes of a version 3 compound file, built wholly in memory.
// TDirectoryBuilder flattens the tree into entries, and TWriter then works in two phases: it
// places the streams and counts sectors until TLayout can fix where each region begins, and only
// then fills a zeroed buffer region by region. The entries point into the tree's names, class ids
// and streams instead of copying them, so the tree must stay alive and unchanged until writing is
// done.
constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kIdsPerSector = kSectorSize / 4;

// Rounds up: with a unit of 512, 0 gives 0, 512 gives 1 and 513 gives 2. It also serves for table
// slots, with the slots per sector as the unit.
std::size_t SectorsFor(uint64_t bytes, std::size_t unit) {
  return static_cast<std::size_t>((bytes + unit - 1) / unit);
}

// One directory entry before it is written. The builder initialises it by position, so name and
// type must remain the first two members. Size 0 with an end-of-chain start is the state an empty
// stream keeps.
struct TEntry {
  const std::u16string* name = nullptr;
  cfb::TObjectType type = cfb::TObjectType::Unallocated;
  const TStorageStream* stream = nullptr;
  const TClassId* classId = nullptr;  // storages and the root
  cfb::TColour colour = cfb::TColour::Black;
  uint32_t left = cfb::kNoStream;
  uint32_t right = cfb::kNoStream;
  uint32_t child = cfb::kNoStream;
  uint32_t start = cfb::kEndOfChain;
  uint64_t size = 0;
};

// Flattens the tree into directory entries, entry 0 the root.
class TDirectoryBuilder {
 public:
  std::vector<TEntry> Build(const TStorage& root) {
    fEntries.push_back({&root.Name(), cfb::TObjectType::Root});
    fEntries[0].classId = &root.ClassId();
    // The call appends to fEntries and may move its storage. Assignment evaluates its right side
    // first, so the element on the left is looked up only afterwards.
    fEntries[0].child = AddChildren(root);
    return std::move(fEntries);
  }

 private:
  // Returns the index of the root of the children's tree.
  uint32_t AddChildren(const TStorage& storage) {
    std::vector<const TStorage::TChild*> sorted;
    for (const TStorage::TChild& child : storage.Children()) sorted.push_back(&child);
    // Entries are stored in name order, so a tree built over their positions is also a search tree
    // over their names.
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
      return CompareStorageNames(a->Name(), b->Name()) < 0;
    });
    const std::size_t first = fEntries.size();
    for (const TStorage::TChild* child : sorted) {
      TEntry entry{&child->Name()};
      entry.type = child->storage ? cfb::TObjectType::Storage : cfb::TObjectType::Stream;
      entry.stream = child->stream.get();
      if (child->storage) entry.classId = &child->storage->ClassId();
      fEntries.push_back(entry);
    }
    const int deepest = TreeDepth(sorted.size());
    const uint32_t top = Balance(first, 0, sorted.size(), 0, deepest);
    // Descends only after all siblings are stored and linked. They have to fill one unbroken block
    // from first on, since Balance and this loop find them by position; grandchildren go behind
    // it.
    for (std::size_t i = 0; i < sorted.size(); ++i)
      if (sorted[i]->storage) fEntries[first + i].child = AddChildren(*sorted[i]->storage);
    return top;
  }

  // Depth (root 0) of the deepest node of a midpoint-balanced tree of n nodes.
  static int TreeDepth(std::size_t n) {
    // The full sizes run 0, 1, 3, 7, so 5 nodes give depth 2, one node 0 and none -1.
    int depth = -1;
    for (std::size_t full = 0; full < n; full = full * 2 + 1) ++depth;
    return depth;
  }

  // Links entries [first+lo, first+hi) into a tree by midpoints. Every path
  // to an empty link then passes the same number of nodes above the deepest
  // level, so colouring that level red (under a black root) keeps the
  // red-black rules.
  uint32_t Balance(std::size_t first, std::size_t lo, std::size_t hi, int depth, int deepest) {
    if (lo >= hi) return cfb::kNoStream;
    // Five children give position 2 at the top, 1 and 4 below it, and 0 and 3 on the deepest
    // level, which become red.
    const std::size_t mid = lo + (hi - lo) / 2;
    TEntry& entry = fEntries[first + mid];
    // The depth > 0 test keeps an only child black, as it is the top and the deepest node at once.
    entry.colour = depth == deepest && depth > 0 ? cfb::TColour::Red : cfb::TColour::Black;
    const uint32_t left = Balance(first, lo, mid, depth + 1, deepest);
    const uint32_t right = Balance(first, mid + 1, hi, depth + 1, deepest);
    fEntries[first + mid].left = left;
    fEntries[first + mid].right = right;
    return static_cast<uint32_t>(first + mid);
  }

  std::vector<TEntry> fEntries;
};

// Sector counts of every region, the FAT and DIFAT sized to cover them all.
struct TLayout {
  std::size_t fatSectors = 0, difatSectors = 0, directorySectors = 0;
  std::size_t miniFatSectors = 0, miniStreamSectors = 0, largeSectors = 0;

  std::size_t Total() const {
    return fatSectors + difatSectors + directorySectors + miniFatSectors + miniStreamSectors + largeSectors;
  }
  std::size_t FirstDifat() const { return fatSectors; }
  std::size_t FirstDirectory() const { return FirstDifat() + difatSectors; }
  std::size_t FirstMiniFat() const { return FirstDirectory() + directorySectors; }
  std::size_t FirstMiniStream() const { return FirstMiniFat() + miniFatSectors; }
  std::size_t FirstLarge() const { return FirstMiniStream() + miniStreamSectors; }

  void SizeAllocationTables() {
    // Growing the FAT can need another DIFAT sector, which needs FAT room.
    for (;;) {
      // The FAT needs a slot for every sector, its own included. With 1,020 other sectors the
      // first pass gives 8 FAT sectors; the total of 1,028 then needs 9, and 1,029 still fits
      // those 9.
      const std::size_t needed = SectorsFor(Total(), kIdsPerSector);
      // The header lists 109 FAT sectors and a DIFAT sector 127 more: 110 to 236 need one DIFAT
      // sector, 237 need two.
      const std::size_t difat = needed > cfb::kHeaderDifatEntries
                                    ? SectorsFor(needed - cfb::kHeaderDifatEntries, kIdsPerSector - 1)
                                    : 0;
      if (needed == fatSectors && difat == difatSectors) return;
      // The counts may only grow, so the loop cannot swing back and forth between two sizes.
      fatSectors = std::max(fatSectors, needed);
      difatSectors = std::max(difatSectors, difat);
    }
  }
};

// Links count neighbouring slots: first 4 and count 3 store 5, 6 and the end marker in slots 4, 5
// and 6. A count of 0 writes nothing, so empty regions need no special case.
void ChainRun(std::vector<uint32_t>& table, std::size_t first, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    table[first + i] = i + 1 < count ? static_cast<uint32_t>(first + i + 1) : cfb::kEndOfChain;
}

class TWriter {
 public:
  explicit TWriter(const TStorage& root) : fEntries(TDirectoryBuilder().Build(root)) {}

  // The order matters: region sizes depend on the placed streams, absolute starts on the final
  // sizes, and the tables and data on those starts. It can run only once, as the buffer is moved
  // out.
  std::vector<uint8_t> Write() {
    PlaceStreams();
    fLayout.directorySectors = SectorsFor(fEntries.size() * cfb::kDirectoryEntrySize, kSectorSize);
    fLayout.miniFatSectors = SectorsFor(fMiniFat.size(), kIdsPerSector);
    fLayout.miniStreamSectors = SectorsFor(fMiniStreamSize, kSectorSize);
    fLayout.SizeAllocationTables();
    // Much is left to this zero fill: the padding after a stream's end, the terminating zeros of
    // names, and header and entry fields that are not set below.
    fBytes.assign(cfb::kHeaderSize + fLayout.Total() * kSectorSize, 0);
    FixStreamStarts();
    WriteHeader();
    WriteAllocationTables();
    WriteDirectory();
    WriteMiniFat();
    WriteStreamData();
    return std::move(fBytes);
  }

 private:
  uint8_t* Sector(std::size_t n) { return fBytes.data() + cfb::kHeaderSize + n * kSectorSize; }

  // Gives each stream its start, counted from the start of its region for now.
  void PlaceStreams() {
    for (TEntry& entry : fEntries) {
      // Storages and empty streams keep size 0 and the end-of-chain start.
      if (entry.stream == nullptr || entry.stream->Size() == 0) continue;
      entry.size = static_cast<uint64_t>(entry.stream->Size());
      if (entry.size < cfb::kMiniStreamCutoff) {
        const std::size_t count = SectorsFor(entry.size, cfb::kMiniSectorSize);
        // The mini FAT's length is the next free mini sector. A 100-byte stream takes two, so the
        // stream after it starts two further on and the mini stream grows by 128 bytes.
        entry.start = static_cast<uint32_t>(fMiniFat.size());
        fMiniFat.resize(fMiniFat.size() + count);
        ChainRun(fMiniFat, entry.start, count);
        fMiniStreamSize += count * cfb::kMiniSectorSize;
      } else {
        // Only the place is reserved here; the chain is written in WriteAllocationTables, when the
        // absolute sector numbers are known.
        entry.start = static_cast<uint32_t>(fLayout.largeSectors);
        fLayout.largeSectors += SectorsFor(entry.size, kSectorSize);
      }
    }
  }

  void FixStreamStarts() {
    // Small streams keep their start, which counts mini sectors from the beginning of the mini
    // stream. The root must still have size 0 here, or a large mini stream would have its start
    // shifted as well.
    for (TEntry& entry : fEntries)
      if (entry.size >= cfb::kMiniStreamCutoff) entry.start += static_cast<uint32_t>(fLayout.FirstLarge());
    if (fMiniStreamSize > 0) {
      fEntries[0].start = static_cast<uint32_t>(fLayout.FirstMiniStream());
      fEntries[0].size = fMiniStreamSize;
    }
  }

  void WriteHeader() {
    uint8_t* h = fBytes.data();
    std::copy(cfb::kSignature.begin(), cfb::kSignature.end(), h);
    PutUInt16At(h, cfb::kOffMinorVersion, cfb::kMinorVersion);
    PutUInt16At(h, cfb::kOffMajorVersion, cfb::kMajorVersion3);
    PutUInt16At(h, cfb::kOffByteOrder, cfb::kByteOrderMark);
    PutUInt16At(h, cfb::kOffSectorShift, cfb::kSectorShift3);
    PutUInt16At(h, cfb::kOffMiniSectorShift, cfb::kMiniSectorShift);
    PutUInt32At(h, cfb::kOffFatSectorCount, static_cast<uint32_t>(fLayout.fatSectors));
    PutUInt32At(h, cfb::kOffFirstDirectorySector, static_cast<uint32_t>(fLayout.FirstDirectory()));
    PutUInt32At(h, cfb::kOffMiniStreamCutoff, cfb::kMiniStreamCutoff);
    // A region with no sectors is announced by the end marker, not by the number where it would
    // have begun.
    PutUInt32At(h, cfb::kOffFirstMiniFatSector,
                fLayout.miniFatSectors > 0 ? static_cast<uint32_t>(fLayout.FirstMiniFat()) : cfb::kEndOfChain);
    PutUInt32At(h, cfb::kOffMiniFatSectorCount, static_cast<uint32_t>(fLayout.miniFatSectors));
    PutUInt32At(h, cfb::kOffFirstDifatSector,
                fLayout.difatSectors > 0 ? static_cast<uint32_t>(fLayout.FirstDifat()) : cfb::kEndOfChain);
    PutUInt32At(h, cfb::kOffDifatSectorCount, static_cast<uint32_t>(fLayout.difatSectors));
  }

  // The FAT itself, and the DIFAT: the header's 109 slots, then DIFAT
  // sectors of 127 FAT sector numbers and the number of the next one.
  void WriteAllocationTables() {
    // Slots beyond the last sector of the file stay marked free.
    std::vector<uint32_t> fat(fLayout.fatSectors * kIdsPerSector, cfb::kFreeSector);
    std::fill_n(fat.begin(), fLayout.fatSectors, cfb::kFatSector);
    std::fill_n(fat.begin() + fLayout.FirstDifat(), fLayout.difatSectors, cfb::kDifatSector);
    ChainRun(fat, fLayout.FirstDirectory(), fLayout.directorySectors);
    ChainRun(fat, fLayout.FirstMiniFat(), fLayout.miniFatSectors);
    ChainRun(fat, fLayout.FirstMiniStream(), fLayout.miniStreamSectors);
    // The type test leaves out the root, whose size can also reach the cut-off; its chain is the
    // mini stream's, linked just above.
    for (const TEntry& entry : fEntries)
      if (entry.size >= cfb::kMiniStreamCutoff && entry.type == cfb::TObjectType::Stream)
        ChainRun(fat, entry.start, SectorsFor(entry.size, kSectorSize));
    for (std::size_t i = 0; i < fat.size(); ++i) PutUInt32At(Sector(0), i * 4, fat[i]);

    // The FAT occupies the first sectors of the file, so its i-th sector simply has number i.
    for (std::size_t i = 0; i < cfb::kHeaderDifatEntries; ++i)
      PutUInt32At(fBytes.data(), cfb::kOffHeaderDifat + i * 4,
                  i < fLayout.fatSectors ? static_cast<uint32_t>(i) : cfb::kFreeSector);
    std::size_t fatIndex = cfb::kHeaderDifatEntries;
    for (std::size_t d = 0; d < fLayout.difatSectors; ++d) {
      uint8_t* sector = Sector(fLayout.FirstDifat() + d);
      // Goes on counting past the last FAT sector to fill the rest with free markers. With 200 FAT
      // sectors, the one DIFAT sector holds 91 numbers and 36 free slots.
      for (std::size_t slot = 0; slot + 1 < kIdsPerSector; ++slot, ++fatIndex)
        PutUInt32At(sector, slot * 4, fatIndex < fLayout.fatSectors ? static_cast<uint32_t>(fatIndex) : cfb::kFreeSector);
      const bool last = d + 1 == fLayout.difatSectors;
      PutUInt32At(sector, (kIdsPerSector - 1) * 4,
                  last ? cfb::kEndOfChain : static_cast<uint32_t>(fLayout.FirstDifat() + d + 1));
    }
  }

  void WriteDirectory() {
    uint8_t* base = Sector(fLayout.FirstDirectory());
    const std::size_t slots = fLayout.directorySectors * kSectorSize / cfb::kDirectoryEntrySize;
    for (std::size_t i = 0; i < slots; ++i) {
      uint8_t* e = base + i * cfb::kDirectoryEntrySize;
      // Fills up the last directory sector: 6 entries leave 2 spare slots. Their type is already
      // 0, unallocated, but their links need the explicit empty marker, since 0 would name the
      // root.
      if (i >= fEntries.size()) {
        PutUInt32At(e, cfb::kOffLeftSibling, cfb::kNoStream);
        PutUInt32At(e, cfb::kOffRightSibling, cfb::kNoStream);
        PutUInt32At(e, cfb::kOffChild, cfb::kNoStream);
        continue;
      }
      const TEntry& entry = fEntries[i];
      const std::u16string& name = *entry.name;
      for (std::size_t u = 0; u < name.size(); ++u) PutUInt16At(e, u * 2, name[u]);
      // In bytes, with the terminating zero: a 4-unit name gives 10. Names must keep to 31 units
      // to fit in front of this field.
      PutUInt16At(e, cfb::kOffNameLength, static_cast<uint16_t>((name.size() + 1) * 2));
      e[cfb::kOffObjectType] = static_cast<uint8_t>(entry.type);
      e[cfb::kOffColour] = static_cast<uint8_t>(entry.colour);
      PutUInt32At(e, cfb::kOffLeftSibling, entry.left);
      PutUInt32At(e, cfb::kOffRightSibling, entry.right);
      PutUInt32At(e, cfb::kOffChild, entry.child);
      if (entry.classId != nullptr) std::memcpy(e + cfb::kOffClassId, entry.classId->data(), entry.classId->size());
      // A storage has no data of its own and gets start 0, while the root's start leads to the
      // mini stream.
      const bool holdsData = entry.type != cfb::TObjectType::Storage;
      PutUInt32At(e, cfb::kOffStartSector, holdsData ? entry.start : 0);
      PutUInt32At(e, cfb::kOffStreamSize, static_cast<uint32_t>(entry.size));
    }
  }

  void WriteMiniFat() {
    if (fLayout.miniFatSectors == 0) return;
    uint8_t* base = Sector(fLayout.FirstMiniFat());
    const std::size_t slots = fLayout.miniFatSectors * kIdsPerSector;
    for (std::size_t i = 0; i < slots; ++i)
      PutUInt32At(base, i * 4, i < fMiniFat.size() ? fMiniFat[i] : cfb::kFreeSector);
  }

  void WriteStreamData() {
    // The root is skipped as it has no stream: its mini stream consists of the small streams
    // copied here.
    for (const TEntry& entry : fEntries) {
      if (entry.stream == nullptr || entry.size == 0) continue;
      // The size tells how start is to be read. Below the cut-off it counts 64-byte pieces, so 3
      // means 192 bytes into the mini stream, whose sectors lie side by side; otherwise it is a
      // sector of the file.
      uint8_t* target = entry.size < cfb::kMiniStreamCutoff
                            ? Sector(fLayout.FirstMiniStream()) + entry.start * cfb::kMiniSectorSize
                            : Sector(entry.start);
      std::memcpy(target, entry.stream->Data().data(), entry.size);
    }
  }

  std::vector<TEntry> fEntries;
  std::vector<uint32_t> fMiniFat;
  // Grows by whole mini sectors, so it is a multiple of 64 and becomes the root's size.
  uint64_t fMiniStreamSize = 0;
  TLayout fLayout;
  std::vector<uint8_t> fBytes;
};

}  // namespace

std::vector<uint8_t> SerializeCompoundFile(const TStorage& root) { return TWriter(root).Write(); }

}  // namespace qm::platform
