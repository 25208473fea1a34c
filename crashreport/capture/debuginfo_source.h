// Debug data found outside a module's embedded library data: a linker map
// file, TD32 debug data, a JDBG block, or the DWARF data of an ELF module. Each kind is a TCLDebugInfoSource
// that finds its data for a module and turns a code address into unit,
// procedure, line and source file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "crashreport/capture/debuginfo_modules.h"
#include "crashreport/capture/jdbg_block.h"
#include "crashreport/capture/jdbg_scanner.h"
#include "crashreport/capture/mapfile_scanner.h"
#include "crashreport/capture/td32_image.h"

namespace qm::crashreport {

class TCLDebugInfoSource;

// A source's answer for one address.
struct TCLLocationInfo {
  uintptr_t Address = 0;
  std::string UnitName;
  std::string ProcedureName;  // may be qualified: "Unit.Class.Method" or "Class.Method"
  int32_t ProcOffsetLine = 0;  // lines from the procedure's first instruction
  int32_t LineNumber = 0;      // 0 when unknown
  std::string SourceName;      // empty when unknown
  const TCLDebugInfoSource* DebugInfo = nullptr;  // the source that answered; not owned
};

class TCLDebugInfoSource {
public:
  virtual ~TCLDebugInfoSource() = default;
  TCLDebugInfoSource(const TCLDebugInfoSource&) = delete;
  TCLDebugInfoSource& operator=(const TCLDebugInfoSource&) = delete;

  TModuleHandle Module() const { return FModule; }
  std::string FileName() const { return fImages.FileName(FModule); }

  // Finds and opens the debug data; whether it was found.
  virtual bool OpenDebugData() = 0;
  // The offset inside the code section, which begins 0x1000 bytes after the
  // module's base.
  virtual uint32_t CodeOffsetOf(uintptr_t Addr) const { return uint32_t(Addr - FModule - 0x1000); }
  virtual bool ValidData() const = 0;
  // False when no unit holds the address.
  virtual bool GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const = 0;

protected:
  TCLDebugInfoSource(TModuleHandle AModule, const TCLModuleImages& images) : FModule(AModule), fImages(images) {}
  std::span<const uint8_t> ModuleImage() const { return fImages.Image(FModule); }

private:
  TModuleHandle FModule;
  const TCLModuleImages& fImages;
};

// A source of that kind for the module, its data already looked for.
template <typename TSource>
std::unique_ptr<TSource> CreateDebugInfoSource(TModuleHandle AModule,
                                               const TCLModuleImages& images = ProcessModuleImages()) {
  std::unique_ptr<TSource> source(new TSource(AModule, images));
  source->OpenDebugData();
  return source;
}

// The linker map next to the module (its file name with ".map").
class TCLDebugInfoMap final : public TCLDebugInfoSource {
public:
  bool OpenDebugData() override;
  bool ValidData() const override { return FScanner != nullptr; }
  bool GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const override;

private:
  using TCLDebugInfoSource::TCLDebugInfoSource;
  template <typename TSource>
  friend std::unique_ptr<TSource> CreateDebugInfoSource(TModuleHandle, const TCLModuleImages&);
  std::unique_ptr<TCLMapScanner> FScanner;
};

// TD32 data in the module's image or in the ".tds" file next to it.
class TCLDebugInfoTD32 final : public TCLDebugInfoSource {
public:
  bool OpenDebugData() override;
  bool ValidData() const override;
  bool GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const override;

private:
  using TCLDebugInfoSource::TCLDebugInfoSource;
  template <typename TSource>
  friend std::unique_ptr<TSource> CreateDebugInfoSource(TModuleHandle, const TCLModuleImages&);
  std::unique_ptr<TCLPeTD32Image> FImage;
};

// A JDBG block in the module's "JCLDEBUG" section or its ".jdbg" file.
class TCLDebugInfoJdbg final : public TCLDebugInfoSource {
public:
  bool OpenDebugData() override;
  bool ValidData() const override { return FScanner != nullptr && FScanner->ValidFormat(); }
  bool GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const override;

private:
  using TCLDebugInfoSource::TCLDebugInfoSource;
  template <typename TSource>
  friend std::unique_ptr<TSource> CreateDebugInfoSource(TModuleHandle, const TCLModuleImages&);
  std::unique_ptr<TCLJdbgBlock> FStream;
  std::unique_ptr<TCLBinDebugScanner> FScanner;
};

// The first valid source of the module, trying the map file, then TD32
// data, then a JDBG block, and last the module's own ELF and DWARF data
// (debuginfo_elf.h). False, and Source untouched, when Source is
// already assigned; false and Source null when no kind has valid data.
bool LoadOtherDebugData(TModuleHandle AModule, std::unique_ptr<TCLDebugInfoSource>& Source,
                        const TCLModuleImages& images = ProcessModuleImages());

}  // namespace qm::crashreport
