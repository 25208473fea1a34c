// The font configuration, read before the first text is laid out.
//
// Pango reads the configuration on a thread of its own the first time it
// is asked for fonts, and that thread reads the environment while it
// works: a change to the environment in the meantime (a test setting a
// variable, say) can crash it. Read on the calling thread instead, the
// configuration is ready before the first drawing and no thread of the
// library's is left reading the environment behind the program's back.
#pragma once

namespace qm::platform {

// Reads the font configuration once per process; later calls return at once.
void ReadFontConfiguration();

}  // namespace qm::platform
