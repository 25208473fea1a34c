// The voice speaking into WAV files: a real file of real speech, of a
// length that grows with the text, numbered anew for each line, and
// nothing for an empty line.
#include "platform/speech/speech_voice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_temp_folder.h"
#include "tests/wav_reading.h"

namespace qm::platform {
namespace {

class SpeechVoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    voice.Output = TSpeechOutput::WavFile;
    voice.WavFolder = folder.string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder = test_support::TestTempFolder("qm_speech_");
  TSpeechVoice voice;
};

TEST_F(SpeechVoiceTest, ALineIsSpokenIntoAWavFileOfSpeech) {
  ASSERT_TRUE(voice.Speak(u"economy")) << std::string(voice.LastError().begin(), voice.LastError().end());
  EXPECT_EQ(voice.LastWavFile(), (folder / "spoken-1.wav").string());
  const std::optional<test_support::TWavContents> wav = test_support::ReadWavFile(voice.LastWavFile());
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->format, 1);
  EXPECT_EQ(wav->channels, 1);
  EXPECT_EQ(wav->bits, 16);
  EXPECT_GE(wav->sample_rate, 8000u);
  // One word: a fraction of a second to a second or two, and not silence.
  EXPECT_GT(wav->Seconds(), 0.2);
  EXPECT_LT(wav->Seconds(), 3.0);
  EXPECT_GT(wav->Loudness(), 300.0);

  ASSERT_TRUE(voice.Speak(u"the economy of the United States of America grew"));
  EXPECT_EQ(voice.LastWavFile(), (folder / "spoken-2.wav").string());
  EXPECT_GT(test_support::ReadWavFile(voice.LastWavFile())->Seconds(), 2 * wav->Seconds());
}

TEST_F(SpeechVoiceTest, AnEmptyLineSpeaksNothing) {
  EXPECT_FALSE(voice.Speak(u""));
  EXPECT_FALSE(voice.LastError().empty());
  EXPECT_TRUE(voice.LastWavFile().empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(SpeechVoiceTest, AnUnknownLanguageSpeaksEnglish) {
  voice.Language = "xx-unknown";
  EXPECT_TRUE(voice.Speak(u"economy"));
  EXPECT_FALSE(voice.LastWavFile().empty());
}

TEST(WavFileBytes, TheHeaderGivesTheFormatAndTheDataItsSize) {
  const std::vector<uint8_t> bytes = WavFileBytes({1, -2, 300}, 22050);
  ASSERT_EQ(bytes.size(), 44u + 6u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(bytes[4], 36 + 6);
  EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 22050);
  EXPECT_EQ(bytes[40], 6);
  // -2 as 16-bit little-endian.
  EXPECT_EQ(bytes[46], 0xFE);
  EXPECT_EQ(bytes[47], 0xFF);
}


// Asked for the sound device, the voice speaks there, or, where the machine
// has none (a server, a desktop without sound), into a WAV file: never a
// failure while the engine can speak at all.
TEST_F(SpeechVoiceTest, WithoutASoundDeviceTheLineGoesIntoAWavFile) {
  voice.Output = TSpeechOutput::SoundDevice;
  ASSERT_TRUE(voice.Speak(u"economy")) << std::string(voice.LastError().begin(), voice.LastError().end());
  if (!voice.LastWavFile().empty()) {
    const std::optional<test_support::TWavContents> wav = test_support::ReadWavFile(voice.LastWavFile());
    ASSERT_TRUE(wav.has_value());
    EXPECT_GT(wav->Loudness(), 300.0);
  }
  ASSERT_TRUE(voice.Speak(u"economy again")) << std::string(voice.LastError().begin(), voice.LastError().end());
}

}  // namespace
}  // namespace qm::platform
