// The speech engine's library, loaded when a voice first speaks instead of
// with the program: it brings some thirty libraries of sound servers and
// audio files along, which every run, most of which never speak, paid to
// load and relocate before its first step.
#pragma once

#include <espeak-ng/espeak_ng.h>

#include <string>

namespace qm::platform {

// The engine's routines the voice calls, each one set.
struct TSpeechLibrary {
  decltype(&espeak_ng_InitializePath) InitializePath;
  decltype(&espeak_ng_Initialize) Initialize;
  decltype(&espeak_ng_Terminate) Terminate;
  decltype(&espeak_SetSynthCallback) SetSynthCallback;
  decltype(&espeak_ng_InitializeOutput) InitializeOutput;
  decltype(&espeak_ng_SetVoiceByName) SetVoiceByName;
  decltype(&espeak_ng_Synthesize) Synthesize;
  decltype(&espeak_ng_Synchronize) Synchronize;
  decltype(&espeak_ng_GetSampleRate) GetSampleRate;
};

// The library, loaded at the first call and kept to the process's end;
// null when it or one of its routines cannot be found, Failure then
// saying why.
const TSpeechLibrary* SpeechLibrary(std::string& Failure);

}  // namespace qm::platform
