// The thread hooks: the program's threads started through the runtime
// (the program's own calls and the C++ library's std::thread) pass a
// replacement of the thread-creating routine, patched into those modules'
// import slots. A thread started so enters the library's thread register
// before its work begins, with a copy of the starting thread's stack, gets
// an alternate stack for fatal signals, and leaves the register when it
// ends, however it ends. The library's own threads are started inside a
// TLibraryThreadStart and stay out of the register.
#pragma once

namespace qm::crashreport {

// Patches the thread-creating routine's slots; nothing when it cannot.
// The patches are undone with every other hook ("EHook.Done").
void InstallThreadHooks();

// While one lives, threads started by the calling thread are the
// library's own.
class TLibraryThreadStart {
public:
  TLibraryThreadStart();
  ~TLibraryThreadStart();
  TLibraryThreadStart(const TLibraryThreadStart&) = delete;
  TLibraryThreadStart& operator=(const TLibraryThreadStart&) = delete;

private:
  bool fBefore;
};

}  // namespace qm::crashreport
