// The sanitizer settings of test programs that write SVG files. Include in
// exactly one source file of a test program.
//
// The system's cairo keeps one block per process when a recording is
// written as SVG a second time, and fontconfig, loaded by Pango on a thread
// of its own, may still hold its configuration when a short test process
// ends; both are the libraries', not ours. Full stack unwinding lets the
// suppressions name the caller or the library, so that any other leak still
// fails.
#pragma once

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:qm::platform::TMetafile::SaveToSvg\n"
         "leak:FcInitLoadConfigAndFonts\n";
}
