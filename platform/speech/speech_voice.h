// TSpeechVoice: the voice that speaks a line of text aloud. The speech is
// made by espeak-ng; it goes to the sound device, or, where there is none
// (no screen, a device that cannot be opened, or a voice told so), into a
// WAV file (16-bit mono PCM) of its own in the voice's folder, which the
// caller can then tell the user about.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::platform {

enum class TSpeechOutput : uint8_t { SoundDevice, WavFile };

class TSpeechVoice {
public:
  TSpeechOutput Output = TSpeechOutput::SoundDevice;
  // Where spoken files go; they are named "spoken-N.wav", N the first
  // number not yet taken.
  std::string WavFolder;
  // A language code of the voice ("en", "de", "pt-br"); a code espeak-ng
  // has no voice for, or an empty one, speaks English.
  std::string Language;

  // Speaks a non-empty text with the default flags. False, with LastError
  // saying why, when nothing could be spoken. After speech into a file
  // (also when the sound device failed), LastWavFile names it.
  bool Speak(const std::u16string& text);
  const std::string& LastWavFile() const { return fLastWavFile; }
  const std::u16string& LastError() const { return fLastError; }

private:
  bool SpeakToFile(const std::string& utf8);
  bool Fail(std::u16string why);

  std::string fLastWavFile;
  std::u16string fLastError;
};

// The samples as a WAV file's bytes: 16-bit mono PCM at the given rate.
std::vector<uint8_t> WavFileBytes(const std::vector<int16_t>& samples, int32_t sample_rate);

}  // namespace qm::platform
