// Library data for module entries (see libdata_module.h).
#include "crashreport/capture/libdata_module.h"

#include "crashreport/capture/libdata_block.h"
#include "crashreport/capture/libdata_elfsection.h"
#include "crashreport/capture/options_shared.h"
#include "crashreport/capture/options_stream.h"
#include "platform/rt/stream.h"

namespace qm::crashreport {
namespace {


// Nothing is kept between calls, so HasCurrentLibraryData, which asks two questions of the same
// module, comes through here twice.
std::vector<uint8_t> ResourceOf(const std::string& fileName) {
  return ReadElfSection(fileName, kLibraryDataSectionName);
}

// Loads the options stream at the start of `bytes` into the entry's options.
bool LoadOptions(TCrashModuleOptions& options, std::span<const uint8_t> bytes, uint16_t version,
                 std::size_t& consumed) {
  // Set before the load, because LoadFromStream takes no version argument of its own.
  SetOptionsStreamVersion(version);
  platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  if (!options.LoadFromStream(stream)) return false;
  // The position after loading is the number of bytes the options took, which lets the caller go
  // on behind them. On failure consumed keeps its old value.
  consumed = std::size_t(stream.Position());
  return true;
}

}  // namespace

TLibraryPasswordRequests& LibraryPasswordRequests() {
  static TLibraryPasswordRequests requests;
  return requests;
}

bool HasLibraryData(TModuleHandle Module) {
  const std::string fileName = GetModuleFileNameLong(Module);
  return !fileName.empty() && HasLibraryData(ResourceOf(fileName), fileName);
}

uint16_t LibraryDataVersion(TModuleHandle Module) {
  const std::string fileName = GetModuleFileNameLong(Module);
  return fileName.empty() ? 0 : LibraryDataVersion(ResourceOf(fileName), fileName);
}

bool HasCurrentLibraryData(TModuleHandle Module) {
  return HasLibraryData(Module) && LibraryDataVersion(Module) >= kLibraryDataVersion;
}

bool LoadModuleLibraryData(TCrashModuleInfo& Module) {
  TCrashModuleOptions* options = Module.ExtraInformation.Options.get();
  TCLLibraryLoadRequest request;
  // Read once, so the whole load works with one value even if the setting changes meanwhile.
  request.Light = QuickModuleRegistration.load();
  // The lambdas hold a raw pointer and references, which is enough because the request does not
  // outlive this call.
  if (options != nullptr)
    request.ReadOptions = [options](std::span<const uint8_t> bytes, uint16_t version, std::size_t& consumed) {
      return LoadOptions(*options, bytes, version, consumed);
    };
  const TLibraryPasswordRequests& passwords = LibraryPasswordRequests();
  if (Module.Handle != LibraryModuleHandle()) {
    // Wrapped only when set, since calling an empty std::function throws.
    if (passwords.ModuleRequest) request.ModulePasswordRequest = [&] { return passwords.ModuleRequest(Module); };
    if (passwords.LocalRequest) request.LocalPasswordRequest = [&] { return passwords.LocalRequest(Module); };
  }
  TCLLibraryData data;
  // Results gather in data first, so a failed load leaves the fields below untouched. The options
  // are the exception: ReadOptions writes straight into the entry's own object.
  if (!LoadModuleLibraryData(ResourceOf(Module.Name), Module.Name, request, data)) return false;

  Module.ExtraInformation.CrashVersion = data.CrashVersion;
  Module.ExtraInformation.CompilationDate = data.CompilationDate;
  // An entry loaded a second time must not keep the stream of the first load when the new data has
  // none.
  Module.ExtraInformation.DebugInformation.reset();
  if (data.DebugInformation)
    Module.ExtraInformation.DebugInformation =
        std::make_unique<platform::TMemoryStream>(std::move(*data.DebugInformation));
  Module.EncryptPassword = data.EncryptPassword;
  Module.IsValidEncryptPassword = data.IsValidEncryptPassword;
  // Runs after the load, so that the values it writes replace those read from the file.
  if (options != nullptr && Module.Handle != LibraryModuleHandle()) ReadSharedOptions(*options);
  return true;
}

uintptr_t FindLibrarySymbol(uint8_t Identifier) {
  const std::optional<TCLLibrarySymbol> symbol =
      FindLibrarySymbol(ResourceOf(LibraryModuleFileName()), Identifier);
  // An offset of 0x20 gives the module's base plus 0x1020. Absence is reported as 0.
  return symbol ? LibraryModuleHandle() + kCodeSectionStart + uintptr_t(int64_t(symbol->CodeOffset)) : 0;
}

}  // namespace qm::crashreport
