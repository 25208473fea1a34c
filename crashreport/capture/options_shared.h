// The shared options area: how the copies of the library in the modules of
// one process see each other's options. Each module has one area, keyed by
// its module handle, that holds a flag (0 nothing published, 1 an options
// stream follows) and the options stream in the current layout. All modules
// of a process share its address space, so the areas live in a registry of
// this process: nothing, passwords included, is visible outside it.
//
// An area lives while a view of it is open. The library keeps the view of
// its own module's area open from start-up to shut-down; publishing replaces
// that area by a new one of the new size.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {

class TCrashModuleOptions;
struct TSharedOptionsBlock;

// An open view of one module's area. Its bytes are read and written whole,
// under the registry's lock, so that a reader never sees half a publish.
class TSharedOptionsArea {
public:
  explicit TSharedOptionsArea(std::shared_ptr<TSharedOptionsBlock> block);
  ~TSharedOptionsArea();

  uint32_t PayloadSize() const;
  // False, writing nothing, when the bytes do not fit the payload.
  bool WritePayload(std::span<const uint8_t> bytes);
  std::vector<uint8_t> ReadPayload() const;

private:
  std::shared_ptr<TSharedOptionsBlock> fBlock;
};

// The area of the module with the given payload size. A payload size of 0
// only opens an existing area: null when there is none, and nothing is
// created. An existing area smaller than the payload asked for is replaced
// by a new one (views still open keep the old one).
std::unique_ptr<TSharedOptionsArea> OpenSharedOptionsArea(TModuleHandle module,
                                                          uint32_t payloadSize);
void CloseSharedOptionsArea(std::unique_ptr<TSharedOptionsArea>& area);

// Start-up and shut-down of the area of the library's own module (opened
// with nothing published).
void OpenLibrarySharedOptionsArea();
void CloseLibrarySharedOptionsArea();

// Publishes the options in their module's area (non-zero ModuleHandle
// only), replacing the library's open area.
void PublishSharedOptions(const TCrashModuleOptions& options);
// Loads what another copy of the library published for the options'
// module, read with the library's own stream version. Nothing happens when
// nothing was published.
void ReadSharedOptions(TCrashModuleOptions& options);

}  // namespace qm::crashreport
