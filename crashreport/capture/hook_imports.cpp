// Walking a PE image's import descriptors and their address tables, and
// patching and restoring the slots that import a procedure.
#include "crashreport/capture/hook_imports.h"

#include <strings.h>

#include "crashreport/capture/debuginfo_peimage.h"
#include "crashreport/capture/hook_errors.h"

namespace qm::crashreport {

namespace {

// The import directory: data directory entry 1 of the optional header,
// which follows the 4-byte signature and the 20-byte file header.
constexpr uint32_t kImportDirectoryAt = 24 + 96 + 8;
// Descriptors lie back to back at this stride; the name offset and the address table's offset are
// their last two 4-byte fields.
constexpr uint32_t kImportDescriptorSize = 20;
constexpr uint32_t kDescriptorNameAt = 12;
constexpr uint32_t kDescriptorFirstThunkAt = 16;

// Subtracting after the first test avoids the overflow that Offset + Size could have: in a
// 100-byte image, offset 98 with size 4 fails because 4 > 2.
bool Fits(std::span<const uint8_t> Image, uint64_t Offset, uint64_t Size) {
  return Offset <= Image.size() && Size <= Image.size() - Offset;
}

bool ReadUInt32(std::span<const uint8_t> Image, uint64_t Offset, uint32_t& Value) {
  if (!Fits(Image, Offset, 4)) return false;
  Value = 0;
  // Assembles the value low byte first whatever the host's order or the offset's alignment: 78 56
  // 34 12 reads as 0x12345678.
  for (int i = 0; i < 4; ++i) Value |= static_cast<uint32_t>(Image[Offset + i]) << (8 * i);
  return true;
}

// Does no bounds check of its own; the caller must have read the same four bytes successfully
// first.
void WriteUInt32(std::span<uint8_t> Image, uint64_t Offset, uint32_t Value) {
  for (int i = 0; i < 4; ++i) Image[Offset + i] = static_cast<uint8_t>(Value >> (8 * i));
}

// The zero-terminated name at Offset; false when it runs off the image.
bool ReadName(std::span<const uint8_t> Image, uint32_t Offset, std::string& Name) {
  Name.clear();
  for (uint64_t at = Offset; at < Image.size(); ++at) {
    if (Image[at] == 0) return true;
    Name += static_cast<char>(Image[at]);
  }
  return false;
}

// Patches the slots of one descriptor's address table, which ends at its
// first zero slot, adding their offsets to Patched.
void PatchAddressTable(std::span<uint8_t> Image, uint32_t FirstThunk, uint32_t OldProc,
                       uint32_t NewProc, std::vector<uint64_t>& Patched) {
  uint32_t slot = 0;
  // A table without a zero slot ends where the image does, because the read then fails. The 64-bit
  // offset cannot wrap back to the start.
  for (uint64_t at = FirstThunk; ReadUInt32(Image, at, slot) && slot != 0; at += 4) {
    if (slot != OldProc) continue;
    WriteUInt32(Image, at, NewProc);
    Patched.push_back(at);
  }
}

}  // namespace

// Each test guards the next: the size check comes before the first bytes are indexed, and the
// header block must fit before its signature is compared.
std::optional<uint32_t> GetModuleNTHeaders(std::span<const uint8_t> Module) {
  uint32_t headers = 0;
  if (!Fits(Module, 0, kDosHeaderSize) || Module[0] != 'M' || Module[1] != 'Z' ||
      !ReadUInt32(Module, kNtHeadersOffsetField, headers) || headers == 0 ||
      !Fits(Module, headers, kNtHeadersMinimumSize))
    return std::nullopt;
  const uint8_t signature[4] = {'P', 'E', 0, 0};
  for (uint32_t i = 0; i < 4; ++i)
    if (Module[headers + i] != signature[i]) return std::nullopt;
  return headers;
}

uint32_t TImportHooks::HookModuleImport(std::span<uint8_t> Module, const std::string& DLL,
                                        uint32_t OldProc, uint32_t NewProc,
                                        const std::string& MessageName, bool Silent,
                                        bool DoNotRecord) {
  // A zero written into a slot would end its table early.
  if (OldProc == 0 || NewProc == 0) throw EProcNull(MessageName);
  std::vector<uint64_t> patched;
  uint32_t directory = 0;
  const std::optional<uint32_t> headers = GetModuleNTHeaders(Module);
  // Widening to 64 bits keeps a large header offset from wrapping round to a small one that would
  // pass the bounds check.
  if (headers && ReadUInt32(Module, uint64_t{*headers} + kImportDirectoryAt, directory) &&
      directory != 0) {
    uint32_t name = 0;
    uint32_t firstThunk = 0;
    std::string dllName;
    // The list ends at a descriptor whose name offset is zero, or where a field would lie outside
    // the image.
    for (uint64_t at = directory;
         ReadUInt32(Module, at + kDescriptorNameAt, name) && name != 0 &&
         ReadUInt32(Module, at + kDescriptorFirstThunkAt, firstThunk);
         at += kImportDescriptorSize) {
      // A name that runs off the image skips only its own descriptor. The walk goes on after a
      // match, since several descriptors may name the same DLL.
      if (ReadName(Module, name, dllName) && strcasecmp(dllName.c_str(), DLL.c_str()) == 0)
        PatchAddressTable(Module, firstThunk, OldProc, NewProc, patched);
    }
  }
  // Bad headers, a missing import table, an unlisted DLL and slots that hold other addresses all
  // end up here alike.
  if (patched.empty()) {
    if (Silent) return 0;
    throw EHookingError(MessageName);
  }
  // One record for each slot, though the records of one call are identical: three patched slots
  // add three records. They hold a view of the image, not a copy, so its memory must stay valid
  // until RemoveAll.
  if (!DoNotRecord)
    for (size_t i = 0; i < patched.size(); ++i)
      fHookedImports.push_back(TSaveDLLProc{Module, DLL, OldProc, NewProc});
  return OldProc;
}

bool TImportHooks::HookDLLProcedure(TModuleDirectory& Directory,
                                    const std::vector<std::string>& Modules,
                                    const std::string& DLL, const std::string& Procedure,
                                    uint32_t NewProc, uint32_t& Previous, bool Silent) {
  // Zero for an unknown procedure, which makes HookModuleImport raise EProcNull at the first
  // loaded module, even when Silent.
  Previous = Directory.ProcAddress(DLL, Procedure);
  bool hooked = false;
  for (const std::string& moduleName : Modules) {
    const std::span<uint8_t> image = Directory.ModuleImage(moduleName);
    if (image.empty()) continue;
    if (HookModuleImport(image, DLL, Previous, NewProc, DLL + "." + Procedure, Silent, false) != 0)
      hooked = true;
  }
  return hooked;
}

void TImportHooks::RemoveAll() {
  std::vector<TSaveDLLProc> records;
  // Empties the member first, so the loop runs over a list that nothing else changes.
  records.swap(fHookedImports);
  // Undoing is the same patch with the two addresses exchanged. The first of several identical
  // records restores all their slots; the rest find none, which Silent turns into a plain 0.
  // DoNotRecord keeps the restoring writes out of the list.
  for (const TSaveDLLProc& record : records)
    HookModuleImport(record.HookModule, record.ExportModule, record.NewProc, record.OldProc, "",
                     true, true);
}

}  // namespace qm::crashreport
