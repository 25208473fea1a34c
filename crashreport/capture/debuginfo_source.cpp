// The three kinds of outside debug data (see debuginfo_source.h).
#include "crashreport/capture/debuginfo_source.h"

#include <filesystem>

#include "crashreport/capture/debuginfo_elf.h"
#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

// The answer every kind gives from the four queries of its reader.
template <typename TReader>
bool LocationFromReader(const TCLDebugInfoSource& source, const TReader& reader, uintptr_t Addr,
                        TCLLocationInfo& Info) {
  const uint32_t offset = source.CodeOffsetOf(Addr);
  std::string unitName = reader.ModuleNameFromAddr(offset);
  // The unit is asked for first, so Info is still untouched when no unit holds the address.
  if (unitName.empty()) return false;
  uint32_t procedureOffset = 0, lineOffset = 0;
  Info.UnitName = std::move(unitName);
  Info.Address = Addr;
  Info.ProcedureName = reader.ProcNameFromAddr(offset, procedureOffset);
  Info.LineNumber = reader.LineNumberFromAddr(offset, lineOffset);
  Info.SourceName = reader.SourceNameFromAddr(offset);
  Info.DebugInfo = &source;
  const int32_t firstLine = reader.LineNumberFromAddr(offset - procedureOffset, lineOffset);
  Info.ProcOffsetLine = Info.LineNumber - firstLine;
  return true;
}

}  // namespace

bool TCLDebugInfoMap::OpenDebugData() {
  const std::string mapFile = ChangeFileExt(FileName(), ".map");
  std::error_code error;
  // The error_code overload reports a file that cannot be examined as false instead of throwing.
  if (FileName().empty() || !std::filesystem::is_regular_file(mapFile, error)) {
    // ValidData only tests for a scanner, so dropping it here marks the source as having no data.
    FScanner.reset();
    return false;
  }
  FScanner = std::make_unique<TCLMapScanner>(mapFile);
  return true;
}

bool TCLDebugInfoMap::GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const {
  return FScanner != nullptr && LocationFromReader(*this, *FScanner, Addr, Info);
}

bool TCLDebugInfoTD32::OpenDebugData() {
  // Clearing first means that a module handle of 0 leaves ValidData false, whatever was open
  // before.
  FImage.reset();
  if (Module() == 0) return false;
  FImage = std::make_unique<TCLPeTD32Image>(ModuleImage(), FileName());
  return FImage->IsTD32DebugPresent();
}

// The image object exists even when no TD32 data was found, so its scanner and the scanner's own
// verdict are tested too.
bool TCLDebugInfoTD32::ValidData() const {
  return FImage != nullptr && FImage->TD32Scanner() != nullptr && FImage->TD32Scanner()->ValidData();
}

bool TCLDebugInfoTD32::GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const {
  return ValidData() && LocationFromReader(*this, *FImage->TD32Scanner(), Addr, Info);
}

bool TCLDebugInfoJdbg::OpenDebugData() {
  // The block comes first because the scanner is built on its bytes. As FStream is declared before
  // FScanner, it is also destroyed after it.
  FStream = std::make_unique<TCLJdbgBlock>(ModuleImage(), FileName());
  FScanner = std::make_unique<TCLBinDebugScanner>(FStream->Bytes(), true);
  // This tells only that bytes were found; whether their format is valid is left to ValidData.
  return !FStream->Bytes().empty();
}

bool TCLDebugInfoJdbg::GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const {
  return ValidData() && LocationFromReader(*this, *FScanner, Addr, Info);
}

bool LoadOtherDebugData(TModuleHandle AModule, std::unique_ptr<TCLDebugInfoSource>& Source,
                        const TCLModuleImages& images) {
  if (Source != nullptr) return false;
  std::unique_ptr<TCLDebugInfoSource> candidate = CreateDebugInfoSource<TCLDebugInfoMap>(AModule, images);
  // CreateDebugInfoSource ignores the result of OpenDebugData, so ValidData decides here. Once a
  // candidate is valid, the remaining tests leave it in place; a failed one is destroyed when the
  // next replaces it.
  if (!candidate->ValidData()) candidate = CreateDebugInfoSource<TCLDebugInfoTD32>(AModule, images);
  if (!candidate->ValidData()) candidate = CreateDebugInfoSource<TCLDebugInfoJdbg>(AModule, images);
  if (!candidate->ValidData()) candidate = CreateDebugInfoSource<TCLDebugInfoElf>(AModule, images);
  if (!candidate->ValidData()) return false;
  Source = std::move(candidate);
  return true;
}

}  // namespace qm::crashreport
