// The font libraries behind text drawing keep their font caches for the
// life of the process. Releasing them at exit keeps leak checkers quiet
// about memory that is still in use by design.
#pragma once

namespace qm::platform {

// Arranges, once per process, for the font caches to be released at exit.
// Called by every canvas that draws text.
void ReleaseFontCachesAtExit();

}  // namespace qm::platform
