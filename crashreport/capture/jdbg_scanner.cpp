// The "JDBG" block reader (see jdbg_scanner.h).
#include "crashreport/capture/jdbg_scanner.h"

#include <bit>

#include "crashreport/capture/debuginfo_bytes.h"
#include "crashreport/capture/jdbg_names.h"

namespace qm::crashreport {
namespace {

// Answers address queries by walking delta-encoded lists inside a block that is validated once, at
// construction. Each query finds the last list entry at or below the address, drops it if it
// belongs to an earlier unit, and resolves its name references through the name area. When the
// format is invalid the lists decode as empty, so queries return their "not found" values. Symbol
// and line lists can be kept decoded between queries; the other two are walked afresh.
constexpr uint32_t kSignature = 0x4742444A;  // "JDBG"
constexpr uint8_t kVersion = 1;
constexpr std::size_t kHeaderSize = 34;
constexpr std::size_t kVersionField = 4;
constexpr std::size_t kUnitsField = 5;
constexpr std::size_t kSourceNamesField = 9;
constexpr std::size_t kSymbolsField = 13;
constexpr std::size_t kLineNumbersField = 17;
constexpr std::size_t kNameAreaField = 21;
constexpr std::size_t kModuleNameField = 25;
constexpr std::size_t kChecksumField = 29;
constexpr std::size_t kChecksumPresentField = 33;
constexpr uint32_t kEndOfList = 0x7FFFFFFF;
constexpr int kMaximumNumberBytes = 5;

uint32_t HeaderField(std::span<const uint8_t> block, std::size_t field) {
  uint32_t value = 0;
  LoadLittleEndian(block, field, value);
  return value;
}

}  // namespace

// Bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300. On failure value is left alone, but position has
// already moved past the bytes read.
bool ReadJdbgNumber(std::span<const uint8_t> block, std::size_t& position, uint32_t& value) {
  uint64_t result = 0;
  for (int i = 0; i < kMaximumNumberBytes; ++i) {
    if (position >= block.size()) return false;
    const uint8_t byte = block[position++];
    // Five groups carry 35 bits, so they are gathered in 64 bits and the cast below keeps the low
    // 32.
    result |= uint64_t(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) {
      value = uint32_t(result);
      return true;
    }
  }
  return false;
}

TCLBinDebugScanner::TCLBinDebugScanner(std::span<const uint8_t> AStream, bool CacheData)
    : FStream(AStream), FCacheData(CacheData) {
  FValidFormat = Validate();
}

bool TCLBinDebugScanner::Validate() const {
  // The size tests come first: they keep the fixed header fields within the block and let the
  // checksum loop read whole words.
  if (FStream.size() <= kHeaderSize || FStream.size() % 4 != 0 ||
      HeaderField(FStream, 0) != kSignature || FStream[kVersionField] != kVersion)
    return false;
  if (FStream[kChecksumPresentField] == 0) return true;
  const uint32_t stored = HeaderField(FStream, kChecksumField);
  // The checksum field starts at byte 29, across two words, so the loop adds it rotated left by 8
  // bits: 0x11223344 contributes 0x22334411. Subtracting the stored value here and rotating back
  // at the end makes the test hold exactly when the stored value equals the sum of the words with
  // that field taken as zero.
  uint32_t sum = 0u - stored;
  for (std::size_t at = 0; at < FStream.size(); at += 4) sum += HeaderField(FStream, at);
  return std::rotr(sum, 8) == stored;
}

std::string TCLBinDebugScanner::NameOf(uint32_t reference) const {
  if (reference == 0 || !FValidFormat) return {};
  // References count from 1, with 0 meaning no name: name area 0x100 and reference 5 lead to
  // 0x104. The 64-bit sum cannot wrap back into the block.
  const uint64_t position = uint64_t(HeaderField(FStream, kNameAreaField)) + reference - 1;
  return position < FStream.size() ? DecodeJdbgName(FStream, std::size_t(position)) : std::string();
}

std::string TCLBinDebugScanner::ModuleName() const {
  return NameOf(HeaderField(FStream, kModuleNameField));
}

std::vector<TCLBinDebugScanner::TEntry> TCLBinDebugScanner::DecodeList(
    TList list, std::optional<uint32_t> stopAbove) const {
  std::vector<TEntry> entries;
  if (!FValidFormat) return entries;
  std::size_t field = kUnitsField;
  int values = 1;  // running values besides the offset
  switch (list) {
    case TList::Units: field = kUnitsField; break;
    case TList::SourceNames: field = kSourceNamesField; break;
    case TList::Symbols: field = kSymbolsField; values = 2; break;
    case TList::LineNumbers: field = kLineNumbersField; break;
  }
  std::size_t position = HeaderField(FStream, field);
  TEntry running;
  // Each entry takes at least one byte per number, so the walk ends with the block.
  for (;;) {
    std::array<uint32_t, 3> deltas{};
    // Reads the offset delta and then the running values: two numbers an entry, three for symbols.
    // The end marker or a failed read in any of them drops the unfinished entry and keeps those
    // before it.
    for (int i = 0; i <= values; ++i)
      if (!ReadJdbgNumber(FStream, position, deltas[std::size_t(i)]) || deltas[std::size_t(i)] == kEndOfList)
        return entries;
    // Deltas add up modulo 2^32, so 0xFFFFFFFF steps a running value back by one.
    running.Offset += deltas[0];
    running.First += deltas[1];
    running.Second += deltas[2];
    // Relies on offsets that ascend: the first one above the limit ends the walk, which leaves the
    // wanted entry last.
    if (stopAbove && running.Offset > *stopAbove) return entries;
    entries.push_back(running);
  }
}

std::optional<TCLBinDebugScanner::TEntry> TCLBinDebugScanner::LastEntryAtOrBelow(TList list,
                                                                                  uint32_t Addr) const {
  const bool cached = FCacheData && (list == TList::Symbols || list == TList::LineNumbers);
  if (!cached) {
    const std::vector<TEntry> walked = DecodeList(list, Addr);
    return walked.empty() ? std::nullopt : std::optional(walked.back());
  }
  std::optional<std::vector<TEntry>>& table = list == TList::Symbols ? FProcNames : FLineNumbers;
  if (!table) {
    // The whole list is decoded, without a limit, because later queries may ask for higher
    // addresses. This fills a mutable member from a const method without a lock, so threads
    // sharing a caching scanner must take turns.
    table = DecodeList(list, std::nullopt);
    table->shrink_to_fit();
  }
  for (auto entry = table->rbegin(); entry != table->rend(); ++entry)
    if (entry->Offset <= Addr) return *entry;
  return std::nullopt;
}

std::optional<TCLBinDebugScanner::TEntry> TCLBinDebugScanner::InUnitOf(std::optional<TEntry> entry,
                                                                        uint32_t Addr) const {
  // With units at 0x1000 and 0x2000, a symbol at 0x1F00 is rejected for address 0x2010. When no
  // unit precedes the address the start is -1, and the signed 64-bit comparison lets every entry
  // pass.
  if (entry && int64_t(entry->Offset) >= ModuleStartFromAddr(Addr)) return entry;
  return std::nullopt;
}

int64_t TCLBinDebugScanner::ModuleStartFromAddr(uint32_t Addr) const {
  const std::optional<TEntry> unit = LastEntryAtOrBelow(TList::Units, Addr);
  return unit ? int64_t(unit->Offset) : -1;
}

std::string TCLBinDebugScanner::ModuleNameFromAddr(uint32_t Addr) const {
  const std::optional<TEntry> unit = LastEntryAtOrBelow(TList::Units, Addr);
  return unit ? NameOf(unit->First) : std::string();
}

std::string TCLBinDebugScanner::ProcNameFromAddr(uint32_t Addr, uint32_t& Offset) const {
  const std::optional<TEntry> symbol = InUnitOf(LastEntryAtOrBelow(TList::Symbols, Addr), Addr);
  if (!symbol) {
    Offset = 0;
    return {};
  }
  // A symbol at 0x1200 and address 0x1234 give Offset 0x34.
  Offset = Addr - symbol->Offset;
  std::string name = NameOf(symbol->First);
  if (symbol->Second != 0) name += "." + NameOf(symbol->Second);
  return name;
}

int32_t TCLBinDebugScanner::LineNumberFromAddr(uint32_t Addr, uint32_t& Offset) const {
  const std::optional<TEntry> line = InUnitOf(LastEntryAtOrBelow(TList::LineNumbers, Addr), Addr);
  if (!line) {
    Offset = 0;
    return 0;
  }
  Offset = Addr - line->Offset;
  return int32_t(line->First);
}

std::string TCLBinDebugScanner::SourceNameFromAddr(uint32_t Addr) const {
  const std::optional<TEntry> source = InUnitOf(LastEntryAtOrBelow(TList::SourceNames, Addr), Addr);
  return source ? NameOf(source->First) : std::string();
}

}  // namespace qm::crashreport
