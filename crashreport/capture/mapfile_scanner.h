// Location queries over a linker map file: which unit, public procedure,
// line and source file hold a code offset. The scanner keeps four tables
// sorted by code offset (segment 1, the code section, only) whose names
// point into the loaded map text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crashreport/capture/mapfile_parser.h"

namespace qm::crashreport {

class TCLMapScanner final : public TCLAbstractMapParser {
public:
  static constexpr uint32_t kNoModuleStart = 0xFFFFFFFF;

  // Loads and scans the map; a missing file gives empty tables.
  explicit TCLMapScanner(const std::string& MapFileName);

  // Start of the last-stored unit segment whose [start, end] holds Addr (its
  // end included); kNoModuleStart when none does.
  uint32_t ModuleStartFromAddr(uint32_t Addr) const;
  std::string ModuleNameFromAddr(uint32_t Addr) const;
  // The public at or below Addr inside Addr's unit; Offset := Addr - its start.
  std::string ProcNameFromAddr(uint32_t Addr, uint32_t& Offset) const;
  // The line at or below Addr inside Addr's unit; 0 and Offset 0 when none.
  int32_t LineNumberFromAddr(uint32_t Addr, uint32_t& Offset) const;
  // The source file (between the parentheses of its "Line numbers for" header).
  std::string SourceNameFromAddr(uint32_t Addr) const;

  int LineNumberErrors() const { return FLineNumberErrors; }

private:
  struct TLineNumber {
    uint32_t VA;
    int32_t LineNumber;
  };
  struct TNamedOffset {
    uint32_t VA;
    TCLMapString Name;
  };
  struct TSegment {
    uint32_t StartVA;
    uint64_t EndVA;  // start + length, which may pass 2^32 in a corrupt map
    TCLMapString UnitName;
  };

  void ClassTableRow(const TCLMapAddress&, int32_t, TCLMapString, TCLMapString) override {}
  void SegmentRow(const TCLMapAddress& Address, int32_t Len, TCLMapString GroupName,
                  TCLMapString UnitName) override;
  void PublicByNameRow(const TCLMapAddress&, TCLMapString) override {}
  void PublicByValueRow(const TCLMapAddress& Address, TCLMapString Name) override;
  void LineUnitRow(TCLMapString UnitName, TCLMapString UnitFileName) override;
  void LineNumberRow(int32_t LineNumber, const TCLMapAddress& Address) override;

  const TSegment* SegmentAt(uint32_t Addr) const;
  // Index of the entry at or below Addr that lies inside Addr's unit; -1 when none.
  template <typename TEntry>
  long IndexAtOrBelow(const std::vector<TEntry>& table, uint32_t Addr) const;

  std::vector<TLineNumber> FLineNumbers;
  std::vector<TNamedOffset> FProcNames;
  std::vector<TSegment> FSegments;
  std::vector<TNamedOffset> FSourceNames;
  TCLMapAddress FLastValidAddr;
  uint64_t FTopValidAddr = 0;
  int FLineNumberErrors = 0;
  TCLMapString FNewUnitFileName = nullptr;
};

}  // namespace qm::crashreport
