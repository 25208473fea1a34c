// The parse of a TD32 debug block into names, modules, source modules with
// their line tables, and symbols. The block is untrusted (it may come from a
// ".tds" file lying next to the module): every directory, subsection, count
// and offset is checked against the block, and a block that breaks its own
// structure is simply not valid data.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "crashreport/capture/td32_symbols.h"

namespace qm::crashreport {

struct TCLTD32FileSignature {
  uint32_t Signature = 0;  // "FB09" or "FB0A" read as a little-endian number
  uint32_t Offset = 0;
};

struct TSegmentInfo {
  uint16_t Segment = 0;
  uint16_t Flags = 0;
  uint32_t Offset = 0;
  uint32_t Size = 0;
};

struct TOffsetPair {
  uint32_t StartOffset = 0;
  uint32_t EndOffset = 0;
};

class TCLModuleInfo {
public:
  TCLModuleInfo(uint32_t nameIndex, std::vector<TSegmentInfo> segments)
      : FNameIndex(nameIndex), FSegments(std::move(segments)) {}
  uint32_t NameIndex() const { return FNameIndex; }
  int SegmentCount() const { return int(FSegments.size()); }
  // Segment i; false for an index outside the module's segments.
  bool Segment(int i, TSegmentInfo& segment) const;

private:
  uint32_t FNameIndex;
  std::vector<TSegmentInfo> FSegments;
};

struct TCLLineInfo {
  uint32_t LineNo = 0;
  uint32_t Offset = 0;
};

class TCLSourceModuleInfo {
public:
  TCLSourceModuleInfo(uint32_t nameIndex, std::vector<TCLLineInfo> lines,
                      std::vector<TOffsetPair> segments)
      : FNameIndex(nameIndex), FLines(std::move(lines)), FSegments(std::move(segments)) {}
  uint32_t NameIndex() const { return FNameIndex; }
  int LineCount() const { return int(FLines.size()); }
  int SegmentCount() const { return int(FSegments.size()); }
  const TCLLineInfo& Line(int i) const { return FLines[std::size_t(i)]; }
  const TOffsetPair& Segment(int i) const { return FSegments[std::size_t(i)]; }

  // The line whose code holds AAddr. Code after the last line entry, up to
  // the end of the range that holds it, still belongs to that last line.
  bool FindLine(uint32_t AAddr, const TCLLineInfo*& ALine) const;

private:
  uint32_t FNameIndex;
  std::vector<TCLLineInfo> FLines;  // every line block, in stored order
  std::vector<TOffsetPair> FSegments;
};

class TCLTD32InfoParser {
public:
  // Validates and parses the block; the block must outlive the parser.
  explicit TCLTD32InfoParser(std::span<const uint8_t> ATD32Data);
  virtual ~TCLTD32InfoParser() = default;
  TCLTD32InfoParser(const TCLTD32InfoParser&) = delete;
  TCLTD32InfoParser& operator=(const TCLTD32InfoParser&) = delete;

  static bool IsTD32Sign(uint32_t Sign);
  // The block ends with a signature whose Offset is the block's length, and
  // the signature at that distance from the end is valid too.
  static bool IsTD32DebugInfoValid(std::span<const uint8_t> DebugData);

  bool ValidData() const { return FValidData; }
  std::span<const uint8_t> Data() const { return FData; }
  int NameCount() const { return int(FNames.size()); }
  // The name with that index (1-based); empty for 0 or an index out of range.
  std::string Names(uint32_t index) const;
  int ModuleCount() const { return int(FModules.size()); }
  const TCLModuleInfo& Modules(int i) const { return FModules[std::size_t(i)]; }
  int SourceModuleCount() const { return int(FSourceModules.size()); }
  const TCLSourceModuleInfo& SourceModules(int i) const { return FSourceModules[std::size_t(i)]; }
  int SymbolCount() const { return int(FSymbols.size()); }
  const TCLSymbolInfo& Symbols(int i) const { return *FSymbols[std::size_t(i)]; }

  // First match in stored order; nullptr and false when the data is not
  // valid or nothing holds AAddr.
  bool FindModule(uint32_t AAddr, const TCLModuleInfo*& AMod) const;          // segment end included
  bool FindSourceModule(uint32_t AAddr, const TCLSourceModuleInfo*& ASrcMod) const;  // end excluded
  bool FindProc(uint32_t AAddr, const TCLProcSymbolInfo*& AProc) const;       // end excluded

private:
  bool ParseDirectories();
  bool AnalyseNames(std::span<const uint8_t> subsection);
  bool AnalyseAlignSymbols(std::span<const uint8_t> subsection);
  bool AnalyseModules(std::span<const uint8_t> subsection);
  bool AnalyseSourceModules(std::span<const uint8_t> subsection);
  bool AnalyseSourceFile(std::span<const uint8_t> subsection, uint32_t fileOffset);

  std::span<const uint8_t> FData;
  std::vector<std::string> FNames;  // item 0 stands for "no name"
  std::vector<TCLModuleInfo> FModules;
  std::vector<TCLSourceModuleInfo> FSourceModules;
  std::vector<std::unique_ptr<TCLSymbolInfo>> FSymbols;
  bool FValidData = false;
};

}  // namespace qm::crashreport
