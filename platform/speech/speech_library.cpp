// Loading the speech engine's library.
#include "platform/speech/speech_library.h"

#include <dlfcn.h>

namespace qm::platform {

namespace {

// The file of the engine's interface the headers describe (its version 1).
constexpr const char* kSpeechLibraryFile = "libespeak-ng.so.1";

// When Loaded is false, some Routines may already be filled in, but they point into a library that
// has been closed; SpeechLibrary therefore hands out the table only when Loaded is true.
struct TLoadedSpeechLibrary {
  TSpeechLibrary Routines{};
  bool Loaded = false;
  std::string Failure;
};

template <typename TRoutine>
bool FindRoutine(void* library, const char* name, TRoutine& routine, std::string& failure) {
  routine = reinterpret_cast<TRoutine>(dlsym(library, name));
  if (routine == nullptr) failure = std::string(kSpeechLibraryFile) + " has no " + name;
  return routine != nullptr;
}

TLoadedSpeechLibrary LoadSpeechLibrary() {
  TLoadedSpeechLibrary loaded;
  // RTLD_NOW makes an unresolved function show up here as a failed load, not later in the middle
  // of speaking; RTLD_LOCAL keeps the library's symbols from serving libraries loaded afterwards.
  void* library = dlopen(kSpeechLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    loaded.Failure = why != nullptr ? why : kSpeechLibraryFile;
    return loaded;
  }
  TSpeechLibrary& r = loaded.Routines;
  std::string& failure = loaded.Failure;
  // The chain stops at the first routine not found, so Failure names that one.
  loaded.Loaded = FindRoutine(library, "espeak_ng_InitializePath", r.InitializePath, failure) &&
                  FindRoutine(library, "espeak_ng_Initialize", r.Initialize, failure) &&
                  FindRoutine(library, "espeak_ng_Terminate", r.Terminate, failure) &&
                  FindRoutine(library, "espeak_SetSynthCallback", r.SetSynthCallback, failure) &&
                  FindRoutine(library, "espeak_ng_InitializeOutput", r.InitializeOutput, failure) &&
                  FindRoutine(library, "espeak_ng_SetVoiceByName", r.SetVoiceByName, failure) &&
                  FindRoutine(library, "espeak_ng_Synthesize", r.Synthesize, failure) &&
                  FindRoutine(library, "espeak_ng_Synchronize", r.Synchronize, failure) &&
                  FindRoutine(library, "espeak_ng_GetSampleRate", r.GetSampleRate, failure);
  // On success the handle is deliberately left open, as closing it could leave the routine
  // pointers dangling.
  if (!loaded.Loaded) dlclose(library);
  return loaded;
}

}  // namespace

const TSpeechLibrary* SpeechLibrary(std::string& Failure) {
  // Runs once, even with several threads calling; a failed load is remembered too and not tried
  // again.
  static const TLoadedSpeechLibrary loaded = LoadSpeechLibrary();
  Failure = loaded.Failure;
  return loaded.Loaded ? &loaded.Routines : nullptr;
}

}  // namespace qm::platform
