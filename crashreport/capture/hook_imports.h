// Import patches: the import-address-table slots of a 32-bit PE module
// image that hold a DLL procedure's address get a hook's address instead,
// and every patched slot is recorded so that the patch can be undone.
//
// The image is a byte block in its loaded layout (offsets are relative
// addresses); every header, descriptor, name and slot is checked against
// the block before it is read or written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm::crashreport {

// The offset of the NT headers: 64 bytes starting "MZ" with a non-zero
// offset at byte 60, and there 248 bytes starting "PE\0\0"; nullopt
// otherwise.
std::optional<uint32_t> GetModuleNTHeaders(std::span<const uint8_t> Module);

struct TSaveDLLProc {
  std::span<uint8_t> HookModule;  // the image whose import table was patched
  std::string ExportModule;       // the DLL the slot imports from
  uint32_t OldProc = 0;           // what the slot held
  uint32_t NewProc = 0;           // what was written
};

// What import hooks need of the process's modules.
class TModuleDirectory {
 public:
  virtual ~TModuleDirectory() = default;
  // The image of the loaded module of that name; empty when none is loaded.
  virtual std::span<uint8_t> ModuleImage(const std::string& Name) = 0;
  // The address at which a loaded DLL exports a procedure; 0 when unknown.
  virtual uint32_t ProcAddress(const std::string& DLL, const std::string& Procedure) = 0;
};

class TImportHooks {
 public:
  // Writes NewProc into every slot of Module's import table that imports
  // from DLL (any case) and holds OldProc, and returns OldProc. A nil
  // OldProc or NewProc raises EProcNull; an image without NT headers or import table,
  // or with no such slot, raises EHookingError unless Silent, which returns
  // 0 instead. Each patched slot is recorded unless DoNotRecord.
  uint32_t HookModuleImport(std::span<uint8_t> Module, const std::string& DLL, uint32_t OldProc,
                            uint32_t NewProc, const std::string& MessageName, bool Silent,
                            bool DoNotRecord);

  // Hooks DLL's Procedure in the import tables of the named modules that
  // are loaded. Previous receives the procedure's address in every case;
  // true when any module was patched.
  bool HookDLLProcedure(TModuleDirectory& Directory, const std::vector<std::string>& Modules,
                        const std::string& DLL, const std::string& Procedure, uint32_t NewProc,
                        uint32_t& Previous, bool Silent);

  // Writes each recorded procedure back into the slots that still hold its
  // hook, in the order of the records, and forgets them.
  void RemoveAll();

  const std::vector<TSaveDLLProc>& HookedImports() const { return fHookedImports; }

 private:
  std::vector<TSaveDLLProc> fHookedImports;
};

}  // namespace qm::crashreport
