// The installed display backend.
#include "platform/window/display_backend.h"

#include <atomic>

namespace qm::platform {

namespace {
// Read by posting threads (Wake), set once at start-up.
std::atomic<TDisplayBackend*> gBackend = nullptr;
}  // namespace

TDisplayBackend* SetDisplayBackend(TDisplayBackend* backend) { return gBackend.exchange(backend); }

TDisplayBackend* DisplayBackend() { return gBackend.load(); }

}  // namespace qm::platform
