// The map scanner's tables and queries (see mapfile_scanner.h). Offsets are
// compared unsigned throughout: a signed difference would order offsets
// 2 GB apart the wrong way round.
#include "crashreport/capture/mapfile_scanner.h"

namespace qm::crashreport {
namespace {

// Collects the rows of a linker map into tables ordered by code offset and answers address queries
// from them. The constructor parses once, and the row overrides fill the tables during that call.
// Queries then share two steps: SegmentAt finds the unit that holds the address, and
// IndexAtOrBelow searches a table and rejects an entry that starts before that unit. Names stay
// map strings until a query converts them.
constexpr uint16_t kCodeSegment = 1;

}  // namespace

TCLMapScanner::TCLMapScanner(const std::string& MapFileName) : TCLAbstractMapParser(MapFileName) {
  // The row overrides are reached from here. By now the members are initialized and virtual calls
  // resolve to this class; in the base constructor they would not.
  Parse();
  FLineNumbers.shrink_to_fit();
  FProcNames.shrink_to_fit();
}

void TCLMapScanner::SegmentRow(const TCLMapAddress& Address, int32_t Len, TCLMapString,
                               TCLMapString UnitName) {
  if (Address.Segment != kCodeSegment) return;
  const uint32_t start = uint32_t(Address.Offset);
  // Widened before adding so the sum cannot wrap: start 0xFFFFF000 with length 0x2000 gives
  // 0x100001000, not 0x1000.
  const uint64_t end = uint64_t(start) + uint32_t(Len);
  FSegments.push_back({start, end, UnitName});
  if (end > FTopValidAddr) FTopValidAddr = end;
}

void TCLMapScanner::PublicByValueRow(const TCLMapAddress& Address, TCLMapString Name) {
  // Appended in arrival order with no sort, so IndexAtOrBelow relies on the map listing these rows
  // by ascending offset.
  if (Address.Segment == kCodeSegment) FProcNames.push_back({uint32_t(Address.Offset), Name});
}

void TCLMapScanner::LineUnitRow(TCLMapString, TCLMapString UnitFileName) {
  FNewUnitFileName = UnitFileName;
}

void TCLMapScanner::LineNumberRow(int32_t LineNumber, const TCLMapAddress& Address) {
  if (FLastValidAddr.Offset != 0 &&
      (Address.Offset <= 0 || uint64_t(Address.Offset) > FTopValidAddr ||
       Address.Segment != FLastValidAddr.Segment || Address.Offset <= FLastValidAddr.Offset)) {
    ++FLineNumberErrors;
    return;
  }
  FLastValidAddr = Address;
  FLineNumbers.push_back({uint32_t(Address.Offset), LineNumber});
  // The file name waits for the first accepted line after its header. A rejected row returns
  // earlier and leaves it pending for the next one.
  if (FNewUnitFileName != nullptr) {
    FSourceNames.push_back({uint32_t(Address.Offset), FNewUnitFileName});
    FNewUnitFileName = nullptr;
  }
}

const TCLMapScanner::TSegment* TCLMapScanner::SegmentAt(uint32_t Addr) const {
  // Runs backwards because ends are inclusive: with units 0x1000-0x2000 and 0x2000-0x3000 stored
  // in that order, address 0x2000 belongs to the second.
  for (auto segment = FSegments.rbegin(); segment != FSegments.rend(); ++segment)
    if (segment->StartVA <= Addr && Addr <= segment->EndVA) return &*segment;
  return nullptr;
}

uint32_t TCLMapScanner::ModuleStartFromAddr(uint32_t Addr) const {
  const TSegment* segment = SegmentAt(Addr);
  return segment != nullptr ? segment->StartVA : kNoModuleStart;
}

std::string TCLMapScanner::ModuleNameFromAddr(uint32_t Addr) const {
  const TSegment* segment = SegmentAt(Addr);
  return segment != nullptr ? MapStringToStr(segment->UnitName) : std::string();
}

template <typename TEntry>
long TCLMapScanner::IndexAtOrBelow(const std::vector<TEntry>& table, uint32_t Addr) const {
  // Signed indexes let high fall to -1 when the table is empty or all entries lie above Addr.
  // Without an exact hit, high ends on the last entry below Addr: for 0x10, 0x20, 0x30 and Addr
  // 0x25 it ends at 1, the entry at 0x20.
  long low = 0, high = long(table.size()) - 1;
  while (low <= high) {
    const long middle = low + (high - low) / 2;
    const uint32_t start = table[std::size_t(middle)].VA;
    if (start < Addr) {
      low = middle + 1;
    } else if (start > Addr) {
      high = middle - 1;
    } else {
      high = middle;
      break;
    }
  }
  // An entry of an earlier unit does not answer for this one.
  const TSegment* segment = SegmentAt(Addr);
  if (high < 0 || segment == nullptr || table[std::size_t(high)].VA < segment->StartVA) return -1;
  return high;
}

std::string TCLMapScanner::ProcNameFromAddr(uint32_t Addr, uint32_t& Offset) const {
  const long index = IndexAtOrBelow(FProcNames, Addr);
  if (index < 0) {
    Offset = 0;
    return {};
  }
  Offset = Addr - FProcNames[std::size_t(index)].VA;
  return MapStringToStr(FProcNames[std::size_t(index)].Name);
}

int32_t TCLMapScanner::LineNumberFromAddr(uint32_t Addr, uint32_t& Offset) const {
  const long index = IndexAtOrBelow(FLineNumbers, Addr);
  if (index < 0) {
    Offset = 0;
    return 0;
  }
  Offset = Addr - FLineNumbers[std::size_t(index)].VA;
  return FLineNumbers[std::size_t(index)].LineNumber;
}

std::string TCLMapScanner::SourceNameFromAddr(uint32_t Addr) const {
  const long index = IndexAtOrBelow(FSourceNames, Addr);
  return index < 0 ? std::string() : MapStringToStr(FSourceNames[std::size_t(index)].Name);
}

}  // namespace qm::crashreport
