// Shared fixture of the index tests: settings in memory, a private folder,
// the messages shown (answered by a scripted answer), and indexes built from
// texts given as words, where a trailing "." ends a sentence and a trailing
// "," marks punctuation.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/index_handler.h"

namespace qm::wordlists::testing {

class TScriptedResponder : public platform::TMessageResponder {
public:
  TScriptedResponder(std::vector<platform::TMessageRequest>& log, platform::TModalResult answer)
      : fLog(log), fAnswer(answer) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    fLog.push_back(request);
    return fAnswer == platform::mrNone ? request.default_answer : fAnswer;
  }

private:
  std::vector<platform::TMessageRequest>& fLog;
  platform::TModalResult fAnswer;
};

// The bytes of the file at path; none for a file that cannot be read.
inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the file at path with bytes.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The text of a UTF-16 file that begins with a byte-order mark.
inline std::u16string ReadUTF16File(const std::string& path) {
  const std::vector<uint8_t> bytes = FileBytes(path);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
  return text;
}

// One running word of a fixture text.
struct TFixtureToken {
  std::u16string word;
  uint8_t feature = 0;
};

inline std::vector<TFixtureToken> Tokenised(const std::string& text) {
  std::vector<TFixtureToken> tokens;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    TFixtureToken token;
    if (word.back() == '.') token.feature = kEndsSentence | kFollowedByPunctuation;
    if (word.back() == ',') token.feature = kFollowedByPunctuation;
    if (token.feature != 0) word.pop_back();
    token.word = platform::Utf8ToUtf16(word);
    tokens.push_back(token);
  }
  return tokens;
}

class IndexTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::UseSettingsInMemory();
    platform::panic_mode = 0;
    folder = std::filesystem::temp_directory_path() /
             ("qm_index_test_" + std::to_string(::getpid()) + "_" + std::to_string(sCounter++));
    std::filesystem::create_directories(folder);
    Answer(platform::mrNone);
  }
  void TearDown() override {
    platform::SetMessageResponder(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Messages are answered with answer (mrNone: each message's default).
  void Answer(platform::TModalResult answer) {
    platform::SetMessageResponder(std::make_unique<TScriptedResponder>(messages, answer));
  }

  std::string Base() const { return (folder / "fixture").string(); }

  std::unique_ptr<TIndexHandler> Handler(int mode) const {
    return std::make_unique<TIndexHandler>(nullptr, Base(), mode, TWordlistSettingsBlock{}, 1033, 1252);
  }

  // Hands the words of texts to handler the way the word-list reader does,
  // text numbers continuing from first_text.
  static void Feed(TIndexHandler& handler, const std::vector<std::string>& texts, int32_t first_text = 1) {
    int32_t running = 0, types = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      handler.SetRunningWordsAtFileStart(running);
      int32_t position = 0, in_text = 0;
      for (const TFixtureToken& token : Tokenised(texts[i])) {
        ++running;
        ++in_text;
        ASSERT_TRUE(handler.HandleAWord(types, token.word, u"", static_cast<int32_t>(token.word.size()), 0,
                                        first_text + static_cast<int32_t>(i), position, running, in_text,
                                        token.feature));
        position += static_cast<int32_t>(token.word.size()) + 1;
      }
      ASSERT_TRUE(handler.MakeLastEntryEOT());
    }
  }

  // Builds and saves a new index of texts; then opens it for reading.
  std::unique_ptr<TIndexHandler> BuiltAndReopened(const std::vector<std::string>& texts) {
    {
      auto builder = Handler(TIndexHandler::kMakeNewIndex);
      EXPECT_TRUE(builder->LoadedTheFiles());
      Feed(*builder, texts);
      EXPECT_TRUE(builder->ProcessAfterWordHandling(static_cast<int32_t>(texts.size()), TWordlistSettingsBlock{}, {}));
    }
    auto reader = Handler(TIndexHandler::kReadIndex);
    EXPECT_TRUE(reader->LoadedTheFiles());
    return reader;
  }

  std::filesystem::path folder;
  std::vector<platform::TMessageRequest> messages;
  static inline int sCounter = 0;
};

// The three fixture texts.
inline const std::vector<std::string> kThreeTexts = {
    "the cat sat. a dog ran",
    "the dog sat on the mat",
    "a cat sat on the mat.",
};

}  // namespace qm::wordlists::testing
