// Debugger presence and the library's version compatibility test.
#pragma once

#include <string_view>

#include "crashreport/capture/options_stream.h"

namespace qm::crashreport {

// The library version this copy carries as a text (kLibraryVersion is the
// number).
inline constexpr std::string_view kLibraryVersionText = "6.1.03";

// True when a debugger traces the process (through the hooks when set).
bool DebuggerAttached();
// True when the kernel's status text names a tracer ("TracerPid:" not 0).
bool StatusNamesTracer(std::string_view statusText);

// Whether another module's copy of the library, of this version, may be
// called: between our version rounded down to a hundred and that plus 100.
bool IsLibraryVersionInRange(int version);

}  // namespace qm::crashreport
