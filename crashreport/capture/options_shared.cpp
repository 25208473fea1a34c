// The in-process registry of shared options areas.
#include "crashreport/capture/options_shared.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/options_stream.h"

namespace qm::crashreport {

// Shared by all views of one area. The payload gets its size before the block enters the registry
// and is never resized afterwards: a larger area is a new block.
struct TSharedOptionsBlock {
  std::vector<uint8_t> payload;
};

namespace {

struct TRegistry {
  std::mutex lock;  // the areas and the bytes of every block
  // Weak, so the registry does not keep a block alive. An entry can outlast its block, and locking
  // it then gives null.
  std::map<TModuleHandle, std::weak_ptr<TSharedOptionsBlock>> areas;
  // Guards only the libraryArea pointer; the bytes behind it are under the other lock.
  std::mutex libraryAreaLock;
  std::unique_ptr<TSharedOptionsArea> libraryArea;
};

// A local static is built on the first call, and the language makes that safe between threads.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

constexpr uint8_t kPublished = 1;

// Puts area in the place of the library's open area and closes the old one.
void ReplaceLibraryArea(std::unique_ptr<TSharedOptionsArea> area) {
  TRegistry& registry = Registry();
  std::lock_guard guard(registry.libraryAreaLock);
  registry.libraryArea = std::move(area);
}

}  // namespace

TSharedOptionsArea::TSharedOptionsArea(std::shared_ptr<TSharedOptionsBlock> block)
    : fBlock(std::move(block)) {}

// The block goes with its last view.
TSharedOptionsArea::~TSharedOptionsArea() = default;

uint32_t TSharedOptionsArea::PayloadSize() const {
  std::lock_guard guard(Registry().lock);
  return static_cast<uint32_t>(fBlock->payload.size());
}

// Bytes shorter than the payload overwrite only its start; the rest keeps its former content.
bool TSharedOptionsArea::WritePayload(std::span<const uint8_t> bytes) {
  std::lock_guard guard(Registry().lock);
  if (bytes.size() > fBlock->payload.size()) return false;
  std::copy(bytes.begin(), bytes.end(), fBlock->payload.begin());
  return true;
}

std::vector<uint8_t> TSharedOptionsArea::ReadPayload() const {
  std::lock_guard guard(Registry().lock);
  return fBlock->payload;
}

std::unique_ptr<TSharedOptionsArea> OpenSharedOptionsArea(TModuleHandle module,
                                                          uint32_t payloadSize) {
  TRegistry& registry = Registry();
  std::shared_ptr<TSharedOptionsBlock> block;
  {
    std::lock_guard guard(registry.lock);
    // Indexing adds an empty entry for an unknown module, which the erase below takes out again
    // when nothing is to be created.
    block = registry.areas[module].lock();
    if (!block && payloadSize == 0) {
      registry.areas.erase(module);
      return nullptr;
    }
    // A live block that is large enough is reused with its present bytes and size, even when it is
    // larger than asked for.
    if (!block || block->payload.size() < payloadSize) {
      block = std::make_shared<TSharedOptionsBlock>();
      // The zero fill makes the flag byte read as not published until a payload is written.
      block->payload.assign(payloadSize, 0);
      registry.areas[module] = block;
    }
  }
  return std::make_unique<TSharedOptionsArea>(std::move(block));
}

void CloseSharedOptionsArea(std::unique_ptr<TSharedOptionsArea>& area) { area.reset(); }

void OpenLibrarySharedOptionsArea() {
  // An area still open from an earlier start would keep its old payload.
  CloseLibrarySharedOptionsArea();
  std::unique_ptr<TSharedOptionsArea> area = OpenSharedOptionsArea(LibraryModuleHandle(), 1);
  // Written although a new block is zeroed, because another open view may have kept the old block
  // alive, flag and all, and it would then be reused.
  const uint8_t nothing = 0;
  if (area) area->WritePayload({&nothing, 1});
  ReplaceLibraryArea(std::move(area));
}

void CloseLibrarySharedOptionsArea() { ReplaceLibraryArea(nullptr); }

void PublishSharedOptions(const TCrashModuleOptions& options) {
  if (options.ModuleHandle() == 0) return;
  platform::TMemoryStream stream;
  // The stream is completed before the open area is touched, so a failed save leaves the earlier
  // publish in place.
  if (!platform::WriteByte(stream, kPublished) || !options.SaveToStream(stream)) return;
  // Dropping the library's view first lets the old block go if no one else holds it, so the new
  // area gets exactly the stream's size.
  CloseLibrarySharedOptionsArea();
  std::unique_ptr<TSharedOptionsArea> area =
      OpenSharedOptionsArea(options.ModuleHandle(), static_cast<uint32_t>(stream.Size()));
  if (area) area->WritePayload(stream.Bytes());
  ReplaceLibraryArea(std::move(area));
}

void ReadSharedOptions(TCrashModuleOptions& options) {
  if (options.ModuleHandle() == 0) return;
  // Size 0 keeps a mere read from creating an area.
  std::unique_ptr<TSharedOptionsArea> area = OpenSharedOptionsArea(options.ModuleHandle(), 0);
  if (!area) return;
  std::vector<uint8_t> payload = area->ReadPayload();
  // The payload is a copy, so the view can be closed before the bytes are parsed.
  CloseSharedOptionsArea(area);
  if (payload.empty() || payload[0] != kPublished) return;
  payload.erase(payload.begin());
  // The payload carries no version, and LoadFromStream asks for it at its start, so it has to be
  // set before that call.
  SetOptionsStreamVersion(kLibraryVersion);
  platform::TMemoryStream stream(std::move(payload));
  options.LoadFromStream(stream);
}

}  // namespace qm::crashreport
