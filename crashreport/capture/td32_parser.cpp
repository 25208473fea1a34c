// Parsing a TD32 block (see td32_parser.h).
#include "crashreport/capture/td32_parser.h"

#include <set>

#include "crashreport/capture/debuginfo_bytes.h"

namespace qm::crashreport {
namespace {

// Turns a TD32 block into lookup tables once, in the constructor, and answers address queries from
// them afterwards. The signatures are checked first, then the directory chain is walked and
// entries of the four known types go to an Analyse method that appends to the shared name, module,
// source module or symbol list. A structural failure returns false up the call chain, and the
// constructor then empties the lists. The Find methods hand out pointers into lists that do not
// change after construction, so a result lives as long as the parser.
constexpr uint32_t kSignatureFB09 = 0x39304246;  // "FB09"
constexpr uint32_t kSignatureFB0A = 0x41304246;  // "FB0A"
constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr uint16_t kDirectoryEntrySize = 12;
constexpr std::size_t kModuleSegmentsOffset = 28;
constexpr std::size_t kSegmentInfoSize = 12;

enum : uint16_t {
  kSubsectionModule = 0x120,
  kSubsectionAlignSymbols = 0x125,
  kSubsectionSourceModule = 0x127,
  kSubsectionNames = 0x130,
};

// `count` items of `itemSize` bytes fit in what is left after `offset`.
bool Fits(std::span<const uint8_t> bytes, std::size_t offset, std::size_t count, std::size_t itemSize) {
  // Dividing the space left, instead of multiplying count by itemSize, keeps a huge count from
  // overflowing. With 100 bytes, offset 40 and 12-byte items, 60 / 12 allows at most 5. The offset
  // test must come first, or the subtraction would wrap.
  return offset <= bytes.size() && count <= (bytes.size() - offset) / itemSize;
}

}  // namespace

bool TCLModuleInfo::Segment(int i, TSegmentInfo& segment) const {
  // The negative test has to precede the cast to size_t, which would turn -1 into a huge index.
  if (i < 0 || i >= SegmentCount()) return false;
  segment = FSegments[std::size_t(i)];
  return true;
}

bool TCLSourceModuleInfo::FindLine(uint32_t AAddr, const TCLLineInfo*& ALine) const {
  ALine = nullptr;
  // An exact hit returns the first entry stored at that offset. Otherwise AAddr must lie strictly
  // between two neighbouring entries and belongs to the earlier one: with entries at 0x10 and
  // 0x20, 0x18 gives the entry at 0x10.
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    if (FLines[i].Offset == AAddr) {
      ALine = &FLines[i];
      return true;
    }
    if (i > 0 && FLines[i - 1].Offset < AAddr && FLines[i].Offset > AAddr) {
      ALine = &FLines[i - 1];
      return true;
    }
  }
  // What is left is code before the table or after its last entry. The latter counts only when one
  // range holds both the last entry and AAddr, so an address in a different range gets no line.
  if (FLines.empty() || FLines.back().Offset > AAddr) return false;
  for (const TOffsetPair& range : FSegments) {
    if (range.StartOffset <= FLines.back().Offset && FLines.back().Offset <= AAddr &&
        AAddr < range.EndOffset) {
      ALine = &FLines.back();
      return true;
    }
  }
  return false;
}

TCLTD32InfoParser::TCLTD32InfoParser(std::span<const uint8_t> ATD32Data) : FData(ATD32Data) {
  // Item 0 must be in place before parsing, because AnalyseNames appends and the stored name
  // indexes count from 1.
  FNames.emplace_back();
  FValidData = IsTD32DebugInfoValid(FData) && ParseDirectories();
  // A failure can come after several subsections were already stored, so the partial results are
  // dropped and only the placeholder name stays.
  if (!FValidData) {
    FNames.resize(1);
    FModules.clear();
    FSourceModules.clear();
    FSymbols.clear();
  }
}

bool TCLTD32InfoParser::IsTD32Sign(uint32_t Sign) {
  return Sign == kSignatureFB09 || Sign == kSignatureFB0A;
}

bool TCLTD32InfoParser::IsTD32DebugInfoValid(std::span<const uint8_t> DebugData) {
  // The size test guards the two subtractions below, which find the trailer in the last 8 bytes.
  if (DebugData.size() <= kSignatureSize) return false;
  TCLTD32FileSignature trailer;
  LoadLittleEndian(DebugData, DebugData.size() - kSignatureSize, trailer.Signature);
  LoadLittleEndian(DebugData, DebugData.size() - kSignatureSize + 4, trailer.Offset);
  // These bounds keep the leading signature inside the block: an Offset above the size would wrap
  // the subtraction, and one below 8 would point into the trailer itself. In a 1000-byte block an
  // Offset of 1000 puts the leading signature at byte 0.
  if (!IsTD32Sign(trailer.Signature) || trailer.Offset > DebugData.size() ||
      trailer.Offset < kSignatureSize)
    return false;
  uint32_t leading = 0;
  LoadLittleEndian(DebugData, DebugData.size() - trailer.Offset, leading);
  return IsTD32Sign(leading);
}

std::string TCLTD32InfoParser::Names(uint32_t index) const {
  return index < FNames.size() ? FNames[index] : std::string();
}

bool TCLTD32InfoParser::ParseDirectories() {
  uint32_t directory = 0;
  // The offset of the first directory follows the 4-byte leading signature. A value of 0 ends the
  // chain, so such a block is valid but has no content.
  if (!LoadLittleEndian(FData, 4, directory)) return false;
  std::set<uint32_t> visited;  // a directory chain that loops is damaged
  while (directory != 0) {
    if (!visited.insert(directory).second) return false;
    TByteCursor header(FData, directory);
    uint16_t headerSize = 0, entrySize = 0;
    uint32_t entryCount = 0, next = 0;
    if (header.Position() != directory || !header.Read(headerSize) || !header.Read(entrySize) ||
        !header.Read(entryCount) || !header.Read(next))
      return false;
    // Checking the whole entry table here is what lets the loop below ignore the results of its
    // 12-byte reads (2 + 2 + 4 + 4).
    if (entrySize != kDirectoryEntrySize ||
        !Fits(FData, std::size_t(directory) + kDirectoryHeaderSize, entryCount, kDirectoryEntrySize))
      return false;
    TByteCursor entries(FData, directory + kDirectoryHeaderSize);
    for (uint32_t i = 0; i < entryCount; ++i) {
      uint16_t type = 0, moduleIndex = 0;
      uint32_t offset = 0, size = 0;
      entries.Read(type);
      entries.Read(moduleIndex);
      entries.Read(offset);
      entries.Read(size);
      // The range must be proven before subspan, which has undefined behaviour outside the span.
      // Comparing size with the remainder avoids the overflow that offset + size could have in 32
      // bits.
      if (offset > FData.size() || FData.size() - offset < size) return false;
      const std::span<const uint8_t> subsection = FData.subspan(offset, size);
      bool parsed = true;
      switch (type) {
        case kSubsectionModule: parsed = AnalyseModules(subsection); break;
        case kSubsectionAlignSymbols: parsed = AnalyseAlignSymbols(subsection); break;
        case kSubsectionSourceModule: parsed = AnalyseSourceModules(subsection); break;
        case kSubsectionNames: parsed = AnalyseNames(subsection); break;
        // Entries of other types are skipped without failing the block, although their range has
        // been checked like the rest.
        default: break;
      }
      if (!parsed) return false;
    }
    directory = next;
  }
  return true;
}

bool TCLTD32InfoParser::AnalyseNames(std::span<const uint8_t> subsection) {
  TByteCursor cursor(subsection);
  uint32_t count = 0;
  // Each name takes at least its length byte and the byte after its characters, so 10 remaining
  // bytes can hold at most 5 names. A false count is refused before any name is stored.
  if (!cursor.Read(count) || count > cursor.Remaining() / 2) return false;  // two bytes at least each
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t length = 0;
    std::span<const uint8_t> characters;
    // The length does not include the byte that follows the characters, so that byte is skipped
    // separately. A zero length still adds an empty name, which keeps later indexes in step.
    if (!cursor.Read(length) || !cursor.ReadBytes(length, characters) || !cursor.Skip(1)) return false;
    FNames.emplace_back(characters.begin(), characters.end());
  }
  return true;
}

bool TCLTD32InfoParser::AnalyseAlignSymbols(std::span<const uint8_t> subsection) {
  std::size_t position = 4;  // after the subsection's signature
  while (position < subsection.size()) {
    // The length counts what follows its own word, so a length of 18 means a 20-byte record and
    // the next one starts 20 bytes on. Below 2 there would be no room for the type word that
    // CreateSymbolInfo reads.
    uint16_t length = 0;
    if (!LoadLittleEndian(subsection, position, length) || length < 2 ||
        subsection.size() - position - 2 < length)
      return false;
    const TCLSymbolRecord record = subsection.subspan(position, std::size_t(length) + 2);
    TSymbolRecordCheck check;
    std::unique_ptr<TCLSymbolInfo> symbol = CreateSymbolInfo(record, check);
    // Only a truncated record of a known type damages the block; an ignored type gives a null
    // symbol and is stepped over.
    if (check == TSymbolRecordCheck::TooShort) return false;
    if (symbol) FSymbols.push_back(std::move(symbol));
    position += std::size_t(length) + 2;
  }
  return true;
}

bool TCLTD32InfoParser::AnalyseModules(std::span<const uint8_t> subsection) {
  uint16_t segmentCount = 0;
  uint32_t nameIndex = 0;
  // Once the segment table is known to fit, the cursor reads below need no checks: each segment
  // takes 2 + 2 + 4 + 4 = 12 bytes.
  if (!LoadLittleEndian(subsection, 4, segmentCount) || !LoadLittleEndian(subsection, 8, nameIndex) ||
      !Fits(subsection, kModuleSegmentsOffset, segmentCount, kSegmentInfoSize))
    return false;
  std::vector<TSegmentInfo> segments(segmentCount);
  TByteCursor cursor(subsection, kModuleSegmentsOffset);
  for (TSegmentInfo& segment : segments) {
    cursor.Read(segment.Segment);
    cursor.Read(segment.Flags);
    cursor.Read(segment.Offset);
    cursor.Read(segment.Size);
  }
  FModules.emplace_back(nameIndex, std::move(segments));
  return true;
}

bool TCLTD32InfoParser::AnalyseSourceModules(std::span<const uint8_t> subsection) {
  uint16_t fileCount = 0;
  if (!LoadLittleEndian(subsection, 0, fileCount) || !Fits(subsection, 4, fileCount, 4)) return false;
  for (uint16_t i = 0; i < fileCount; ++i) {
    uint32_t fileOffset = 0;
    LoadLittleEndian(subsection, 4 + 4 * std::size_t(i), fileOffset);
    if (!AnalyseSourceFile(subsection, fileOffset)) return false;
  }
  return true;
}

bool TCLTD32InfoParser::AnalyseSourceFile(std::span<const uint8_t> subsection, uint32_t fileOffset) {
  uint16_t blockCount = 0;
  uint32_t nameIndex = 0;
  // A file entry holds the block count at 0, the name index at 2 and, from 6, a 4-byte block
  // offset per block followed by an 8-byte range per block. Hence 4 + 8 bytes are required for
  // each block.
  if (!LoadLittleEndian(subsection, fileOffset, blockCount) ||
      !LoadLittleEndian(subsection, std::size_t(fileOffset) + 2, nameIndex) ||
      !Fits(subsection, std::size_t(fileOffset) + 6, blockCount, 4 + 8))
    return false;
  // A file without a name is left out, but that is no damage, so the remaining files are still
  // read.
  if (nameIndex == 0) return true;

  std::vector<TCLLineInfo> lines;
  std::vector<TOffsetPair> ranges(blockCount);
  // The ranges start after all block offsets. For a file at 100 with 2 blocks, the block offsets
  // are at 106 and 110 and the ranges at 114 and 122.
  const std::size_t rangesOffset = std::size_t(fileOffset) + 6 + 4 * std::size_t(blockCount);
  for (uint16_t b = 0; b < blockCount; ++b) {
    LoadLittleEndian(subsection, rangesOffset + 8 * std::size_t(b), ranges[b].StartOffset);
    LoadLittleEndian(subsection, rangesOffset + 8 * std::size_t(b) + 4, ranges[b].EndOffset);

    uint32_t blockOffset = 0;
    uint16_t pairCount = 0;
    LoadLittleEndian(subsection, std::size_t(fileOffset) + 6 + 4 * std::size_t(b), blockOffset);
    if (!LoadLittleEndian(subsection, std::size_t(blockOffset) + 2, pairCount) ||
        !Fits(subsection, std::size_t(blockOffset) + 4, pairCount, 4 + 2))
      return false;
    // A block stores all its code offsets first and then all its 16-bit line numbers, as two
    // parallel arrays. For a block at 200 with 3 pairs, the offsets start at 204 and the line
    // numbers at 216.
    const std::size_t offsets = std::size_t(blockOffset) + 4;
    const std::size_t lineNumbers = offsets + 4 * std::size_t(pairCount);
    for (uint16_t p = 0; p < pairCount; ++p) {
      TCLLineInfo line;
      uint16_t lineNumber = 0;
      LoadLittleEndian(subsection, offsets + 4 * std::size_t(p), line.Offset);
      LoadLittleEndian(subsection, lineNumbers + 2 * std::size_t(p), lineNumber);
      line.LineNo = lineNumber;
      lines.push_back(line);
    }
  }
  FSourceModules.emplace_back(nameIndex, std::move(lines), std::move(ranges));
  return true;
}

bool TCLTD32InfoParser::FindModule(uint32_t AAddr, const TCLModuleInfo*& AMod) const {
  AMod = nullptr;
  if (!FValidData) return false;
  for (const TCLModuleInfo& module : FModules) {
    for (int i = 0; i < module.SegmentCount(); ++i) {
      TSegmentInfo segment;
      module.Segment(i, segment);
      // The first test keeps the subtraction from wrapping, and comparing the distance with Size
      // avoids an Offset + Size that could overflow.
      if (segment.Offset <= AAddr && AAddr - segment.Offset <= segment.Size) {
        AMod = &module;
        return true;
      }
    }
  }
  return false;
}

bool TCLTD32InfoParser::FindSourceModule(uint32_t AAddr, const TCLSourceModuleInfo*& ASrcMod) const {
  ASrcMod = nullptr;
  if (!FValidData) return false;
  for (const TCLSourceModuleInfo& source : FSourceModules) {
    for (int i = 0; i < source.SegmentCount(); ++i) {
      if (source.Segment(i).StartOffset <= AAddr && AAddr < source.Segment(i).EndOffset) {
        ASrcMod = &source;
        return true;
      }
    }
  }
  return false;
}

bool TCLTD32InfoParser::FindProc(uint32_t AAddr, const TCLProcSymbolInfo*& AProc) const {
  AProc = nullptr;
  if (!FValidData) return false;
  for (const std::unique_ptr<TCLSymbolInfo>& symbol : FSymbols) {
    // The list mixes all symbol kinds; the cast picks out local and global procedures alike
    // through their common base.
    const auto* proc = dynamic_cast<const TCLProcSymbolInfo*>(symbol.get());
    // The end is computed in 64 bits because a start of 0xFFFFFFF0 with size 0x20 would wrap to
    // 0x10 in 32 bits and match nothing.
    if (proc != nullptr && proc->Offset() <= AAddr && uint64_t(AAddr) < uint64_t(proc->Offset()) + proc->Size()) {
      AProc = proc;
      return true;
    }
  }
  return false;
}

}  // namespace qm::crashreport
