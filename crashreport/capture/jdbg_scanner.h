// Location queries over a "JDBG" debug block: units, source names, symbols
// and line numbers kept as delta-encoded lists of variable-length numbers.
// The block comes from the module's "JCLDEBUG" section or a ".jdbg" file
// next to it (jdbg_block.h) and is untrusted: list and name offsets are
// checked against the block, and no number runs past five bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm::crashreport {

class TCLBinDebugScanner {
public:
  // The block must outlive the scanner. With CacheData the line and symbol
  // lists are decoded once, on first use, instead of on every query.
  TCLBinDebugScanner(std::span<const uint8_t> AStream, bool CacheData);

  bool ValidFormat() const { return FValidFormat; }
  bool CacheData() const { return FCacheData; }
  std::string ModuleName() const;

  // Start of the last unit that starts at or below Addr; -1 before the first.
  int64_t ModuleStartFromAddr(uint32_t Addr) const;
  std::string ModuleNameFromAddr(uint32_t Addr) const;
  // "first.second" (or "first") of the last symbol at or below Addr inside
  // Addr's unit; Offset := Addr - its start. Empty and 0 otherwise.
  std::string ProcNameFromAddr(uint32_t Addr, uint32_t& Offset) const;
  int32_t LineNumberFromAddr(uint32_t Addr, uint32_t& Offset) const;
  std::string SourceNameFromAddr(uint32_t Addr) const;

private:
  // One decoded list entry: a start offset and up to two running values.
  struct TEntry {
    uint32_t Offset = 0;
    uint32_t First = 0;
    uint32_t Second = 0;
  };
  enum class TList { Units, SourceNames, Symbols, LineNumbers };

  bool Validate() const;
  // The last entry of a list that starts at or below Addr.
  std::optional<TEntry> LastEntryAtOrBelow(TList list, uint32_t Addr) const;
  std::vector<TEntry> DecodeList(TList list, std::optional<uint32_t> stopAbove) const;
  std::string NameOf(uint32_t reference) const;
  // The entry, unless it lies below Addr's unit.
  std::optional<TEntry> InUnitOf(std::optional<TEntry> entry, uint32_t Addr) const;

  std::span<const uint8_t> FStream;
  bool FCacheData;
  bool FValidFormat = false;
  mutable std::optional<std::vector<TEntry>> FLineNumbers;
  mutable std::optional<std::vector<TEntry>> FProcNames;
};

// The numbers of a list: 7-bit groups, least significant first, a set top
// bit meaning that another byte follows. False at the block's end or after
// five bytes without an end.
bool ReadJdbgNumber(std::span<const uint8_t> block, std::size_t& position, uint32_t& value);

}  // namespace qm::crashreport
