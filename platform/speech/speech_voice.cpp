// The speech voice on espeak-ng. The engine keeps one state per process:
// it is started once, and its output is switched between the sound device
// and the samples kept for a file when a voice asks for the other.
#include "platform/speech/speech_voice.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "platform/speech/speech_library.h"

namespace qm::platform {

namespace {

constexpr int kWavHeaderSize = 44;

// The samples of the text being spoken into a file.
std::vector<int16_t>* gCollectedSamples = nullptr;

int CollectSamples(short* wav, int numsamples, espeak_EVENT*) {
  if (gCollectedSamples != nullptr && wav != nullptr && numsamples > 0)
    gCollectedSamples->insert(gCollectedSamples->end(), wav, wav + numsamples);
  return 0;
}

class TSpeechEngine {
public:
  static TSpeechEngine& Instance() {
    static TSpeechEngine engine;
    return engine;
  }

  bool Started() const { return fStarted; }
  // Why the engine did not start.
  const std::string& Failure() const { return fFailure; }

  // The engine's output switched to what is wanted; false when that output
  // cannot be opened.
  bool UseOutput(TSpeechOutput output) {
    if (!fStarted) return false;
    if (fOutput == output) return true;
    const int mode = output == TSpeechOutput::SoundDevice
                         ? ENOUTPUT_MODE_SYNCHRONOUS | ENOUTPUT_MODE_SPEAK_AUDIO
                         : ENOUTPUT_MODE_SYNCHRONOUS;
    if (fCalls->InitializeOutput(static_cast<espeak_ng_OUTPUT_MODE>(mode), 0, nullptr) != ENS_OK) {
      fOutput.reset();
      return false;
    }
    fOutput = output;
    return true;
  }

  void UseLanguage(const std::string& language) {
    if (language == fLanguage) return;
    if (language.empty() || fCalls->SetVoiceByName(language.c_str()) != ENS_OK) fCalls->SetVoiceByName("en");
    fLanguage = language;
  }

  bool Synthesize(const std::string& utf8) {
    const espeak_ng_STATUS status = fCalls->Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                                       espeakCHARS_UTF8, nullptr, nullptr);
    // Only the sound device has playing to wait for; into a file the
    // samples are all made when the call returns, and waiting would only
    // answer a device's failure left over from an earlier line.
    if (status != ENS_OK) return false;
    return fOutput != TSpeechOutput::SoundDevice || fCalls->Synchronize() == ENS_OK;
  }

  int32_t SampleRate() const { return fCalls->GetSampleRate(); }

private:
  TSpeechEngine() : fCalls(SpeechLibrary(fFailure)) {
    if (fCalls == nullptr) return;
    fCalls->InitializePath(nullptr);
    fStarted = fCalls->Initialize(nullptr) == ENS_OK;
    if (fStarted)
      fCalls->SetSynthCallback(CollectSamples);
    else
      fFailure = "its data cannot be read (is espeak-ng-data installed?)";
  }
  ~TSpeechEngine() {
    if (fStarted) fCalls->Terminate();
  }

  std::string fFailure;
  const TSpeechLibrary* fCalls;
  bool fStarted = false;
  std::optional<TSpeechOutput> fOutput;
  std::string fLanguage = "\x01";  // no voice chosen yet
};

void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

std::string NextWavFileName(const std::string& folder) {
  for (int n = 1;; ++n) {
    const std::string name = folder + "/spoken-" + std::to_string(n) + ".wav";
    if (!std::filesystem::exists(name)) return name;
  }
}

}  // namespace

std::vector<uint8_t> WavFileBytes(const std::vector<int16_t>& samples, int32_t sample_rate) {
  const uint32_t data_size = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> bytes(kWavHeaderSize + data_size);
  const auto put_tag = [&](size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(tag[i]);
  };
  put_tag(0, "RIFF");
  PutLittleEndian(bytes, 4, 36 + data_size, 4);
  put_tag(8, "WAVE");
  put_tag(12, "fmt ");
  PutLittleEndian(bytes, 16, 16, 4);  // size of the format block
  PutLittleEndian(bytes, 20, 1, 2);   // PCM
  PutLittleEndian(bytes, 22, 1, 2);   // one channel
  PutLittleEndian(bytes, 24, static_cast<uint32_t>(sample_rate), 4);
  PutLittleEndian(bytes, 28, static_cast<uint32_t>(sample_rate) * 2, 4);  // bytes a second
  PutLittleEndian(bytes, 32, 2, 2);   // bytes a sample
  PutLittleEndian(bytes, 34, 16, 2);  // bits a sample
  put_tag(36, "data");
  PutLittleEndian(bytes, 40, data_size, 4);
  for (size_t i = 0; i < samples.size(); ++i)
    PutLittleEndian(bytes, kWavHeaderSize + 2 * i, static_cast<uint16_t>(samples[i]), 2);
  return bytes;
}

bool TSpeechVoice::Fail(std::u16string why) {
  fLastError = std::move(why);
  return false;
}

bool TSpeechVoice::Speak(const std::u16string& text) {
  fLastWavFile.clear();
  fLastError.clear();
  if (text.empty()) return Fail(u"There is nothing to speak.");
  TSpeechEngine& engine = TSpeechEngine::Instance();
  if (!engine.Started()) return Fail(u"The speech engine could not be started: " + Utf8ToUtf16(engine.Failure()) + u".");
  engine.UseLanguage(Language);
  const std::string utf8 = Utf16ToUtf8(text);
  if (Output == TSpeechOutput::SoundDevice && engine.UseOutput(TSpeechOutput::SoundDevice) &&
      engine.Synthesize(utf8))
    return true;
  return SpeakToFile(utf8);
}

bool TSpeechVoice::SpeakToFile(const std::string& utf8) {
  TSpeechEngine& engine = TSpeechEngine::Instance();
  if (!engine.UseOutput(TSpeechOutput::WavFile)) return Fail(u"The speech engine has no output.");
  std::vector<int16_t> samples;
  gCollectedSamples = &samples;
  const bool spoken = engine.Synthesize(utf8);
  gCollectedSamples = nullptr;
  if (!spoken || samples.empty()) return Fail(u"The speech engine made no sound of the text.");
  std::error_code ignored;
  std::filesystem::create_directories(WavFolder, ignored);
  const std::string file = NextWavFileName(WavFolder.empty() ? std::string(".") : WavFolder);
  const std::vector<uint8_t> bytes = WavFileBytes(samples, engine.SampleRate());
  if (!SaveFileAtomically(file, [&](TStream& s) { return s.Write(bytes.data(), bytes.size()); }))
    return Fail(u"The speech could not be written to " + Utf8ToUtf16(file) + u".");
  fLastWavFile = file;
  return true;
}

}  // namespace qm::platform
