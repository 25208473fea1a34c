// Shared pieces of the reader tests: a private folder for text files, byte
// encoders, and a buffer processor that keeps what each chunk gave the tool.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/rt/types.h"
#include "platform/text/code_pages.h"
#include "tests/test_temp_folder.h"
#include "textinput/buffer_processor.h"

namespace qm::textinput::testing {

namespace fs = std::filesystem;

// Encodes text as bytes, writes them into a folder made for the test and reads them back through a
// processor that records each chunk. The usual path is WriteText, Processor, then Read, after
// which the processor's chunks hold the result. The processor is built from the fixture's settings
// and handler, so tests change those beforehand.
inline std::string Utf8(std::u16string_view text) { return platform::ConvertedToAnsiString(platform::kUTF8CodePage, text); }
inline std::string Cp1252(std::u16string_view text) { return platform::ConvertedToAnsiString(1252, text); }
// Splits each unit into two bytes: U+00EF becomes EF 00 in little-endian order and 00 EF in
// big-endian order. The byte order mark comes first unless with_mark is false.
inline std::string Utf16(std::u16string_view text, bool big_endian, bool with_mark = true) {
  std::string bytes;
  if (with_mark) bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes.push_back(big_endian ? hi : lo);
    bytes.push_back(big_endian ? lo : hi);
  }
  return bytes;
}

// One chunk as the tool saw it.
struct TSeenChunk {
  std::u16string text;  // UTF-16, or 8-bit bytes widened one by one
  std::vector<uint16_t> kinds;
  bool unicode = false;
  int32_t filenum = 0;
};

class TCollectingProcessor : public TBufferProcessor {
public:
  using TBufferProcessor::TBufferProcessor;
  using TBufferProcessor::Marking_IgnoreTags;

  std::vector<TSeenChunk> chunks;
  std::vector<std::pair<int32_t, int32_t>> stats_calls;

  std::u16string AllText() const {
    std::u16string all;
    for (const TSeenChunk& c : chunks) all += c.text;
    return all;
  }

protected:
  // Copies the chunk into the list. Bytes of 8-bit text pass through unsigned char because char
  // may be signed, and E9 would otherwise widen to FFE9 instead of 00E9.
  bool ProcessAChunkOfFile(int32_t filenum, int32_t, int32_t) override {
    TSeenChunk seen;
    seen.unicode = Chunk().unicode;
    if (seen.unicode)
      seen.text = Chunk().text16;
    else
      for (char c : Chunk().text8) seen.text.push_back(static_cast<unsigned char>(c));
    // Takes only the first Count() kinds, so any entries beyond the chunk's characters stay out of
    // comparisons.
    seen.kinds.assign(Chunk().kinds.begin(), Chunk().kinds.begin() + Chunk().Count());
    seen.filenum = filenum;
    chunks.push_back(std::move(seen));
    // Asks for the next chunk; returning false would end the reading.
    return true;
  }
  void HandleTextStatsAtEndOfBuffer(int32_t this_chunk, int32_t total) override {
    stats_calls.emplace_back(this_chunk, total);
  }
};

class ReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = test_support::TestTempFolder("qm_reader_");
    fs::create_directories(folder_);
    holder_settings_.SetLCID(1033);
    holder_settings_.SetCodePage(1252);
    // This is a copy, so a test that later changes holder_settings_ must copy again where
    // settings_ has to follow.
    settings_.text_settings = holder_settings_;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Replaces a file of the same name. The stream closes within its statement, so the file is
  // complete before the details are returned.
  TChosenFileDetailsFullRec WriteText(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    TChosenFileDetailsFullRec d;
    d.folder = folder_.string();
    d.short_name = name;
    return d;
  }

  // Reads d through a collecting processor; setup adjusts the switches.
  template <typename Adjust>
  bool Read(TCollectingProcessor& p, Adjust adjust, int32_t fnum = 7) {
    if (!p.SetupTheBuffer()) return false;
    // Runs after the setup and before the first chunk is read, and not at all if the setup fails.
    adjust(p);
    return p.ReadAndProcess(fnum);
  }
  bool Read(TCollectingProcessor& p, int32_t fnum = 7) {
    return Read(p, [](TCollectingProcessor&) {}, fnum);
  }

  // Caching is off unless asked for, so ordinary tests leave no cache in the folder.
  std::unique_ptr<TCollectingProcessor> Processor(const TChosenFileDetailsFullRec& d, bool may_cache = false) {
    return std::make_unique<TCollectingProcessor>(holder_settings_, settings_, true, may_cache, false,
                                                  platform::list_type::WordList, d, handler_);
  }

  fs::path folder_;
  platform::textsett_rec32 holder_settings_;
  TReadingSettings settings_;
  TTextTagHandler handler_{platform::tool_type::KeyWordsTool, 1033, 1252};
};

}  // namespace qm::textinput::testing
