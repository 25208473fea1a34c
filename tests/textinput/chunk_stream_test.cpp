// The raw bytes of a text read chunk by chunk: a first chunk read with more
// bytes than a chunk holds (those its encoding is told by) is cut back to a
// chunk, and the reading goes on right after what it kept; a buffer whose
// new pages are written in parts holds the bytes read all the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/test_temp_folder.h"
#include "textinput/chunk_stream.h"

namespace qm::textinput {
namespace {

namespace fs = std::filesystem;

struct TFirstChunkCase {
  const char* name;
  int64_t text_bytes;
  int64_t reading;       // asked of the first chunk's load
  int64_t loaded;        // what it reads
  std::size_t kept;      // what the chunk keeps of it
  int64_t next_loaded;   // what the next chunk's load reads
  std::size_t parts = 1;  // writing the buffer's new pages
};

void PrintTo(const TFirstChunkCase& c, std::ostream* os) { *os << c.name; }

class ChunkStreamTest : public ::testing::TestWithParam<TFirstChunkCase> {
protected:
  void SetUp() override {
    folder_ = test_support::TestTempFolder("qm_chunk_stream_");
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

constexpr int64_t kChunk = 100;

TEST_P(ChunkStreamTest, AFirstChunkReadLongerIsCutBackAndTheReadingGoesOnAfterIt) {
  const TFirstChunkCase& c = GetParam();
  std::string text;
  for (int64_t i = 0; i < c.text_bytes; ++i) text.push_back(static_cast<char>('a' + i % 26));
  std::ofstream(folder_ / "text.txt", std::ios::binary) << text;
  TChosenFileDetailsFullRec d;
  d.folder = folder_.string();
  d.short_name = "text.txt";
  uint32_t start = 0;
  TMyMemoryStream stream(true, start, 0, kChunk);
  stream.WriteNewPagesInParts(c.parts);
  ASSERT_TRUE(stream.Open(d));

  ASSERT_EQ(stream.LoadChunk(0, c.reading), c.loaded);
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), text.substr(0, c.loaded));
  stream.KeepFirst(static_cast<std::size_t>(kChunk));
  ASSERT_EQ(stream.Bytes().size(), c.kept);
  EXPECT_EQ(stream.Last_chunk_ended_at, static_cast<int64_t>(c.kept));

  ASSERT_EQ(stream.LoadChunk(stream.Last_chunk_ended_at), c.next_loaded);
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), text.substr(c.kept, c.next_loaded));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkStreamTest,
    ::testing::Values(TFirstChunkCase{"ReadPastTheChunk", 1000, 300, 300, 100, 100},
                      TFirstChunkCase{"TextShorterThanTheReading", 250, 300, 250, 100, 100},
                      TFirstChunkCase{"TextShorterThanAChunk", 60, 300, 60, 60, 0},
                      TFirstChunkCase{"NoMoreThanAChunkAsked", 1000, 0, 100, 100, 100},
                      TFirstChunkCase{"PagesWrittenInParts", 90000, 60000, 60000, 100, 100, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::textinput
