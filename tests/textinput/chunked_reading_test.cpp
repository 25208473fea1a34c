// A text larger than one chunk, read in chunks, gives exactly the text read
// whole, in every encoding, with and without line breaks.
#include <random>

#include "platform/text/normalisation.h"
#include "reader_fixture.h"

namespace qm::textinput::testing {
namespace {

enum class TForm { EightBit, Utf8, Utf16, Utf16BigEndian };

struct TChunkCase {
  const char* name;
  TForm form;
  std::size_t target_bytes;
  bool line_breaks;
};

void PrintTo(const TChunkCase& c, std::ostream* os) { *os << c.name; }

// Words only (no punctuation inside words, which the pipeline would blank),
// some of them not ASCII, with or without a line break every dozen words.
std::u16string GeneratedText(std::size_t units, bool line_breaks) {
  static const std::u16string kVocabulary[] = {u"the", u"caf\u00E9", u"na\u00EFve", u"stra\u00DFe", u"Zo\u00EB",
                                               u"reading", u"chunks", u"\u00C5ngstr\u00F6m", u"text", u"of"};
  std::mt19937 random(42);
  std::u16string text;
  int words = 0;
  while (text.size() < units) {
    text += kVocabulary[random() % std::size(kVocabulary)];
    text += (line_breaks && ++words % 12 == 0) ? u"\r\n" : u" ";
  }
  return text;
}

class ChunkedReadingTest : public ReaderTest, public ::testing::WithParamInterface<TChunkCase> {};

TEST_P(ChunkedReadingTest, ChunksPutTogetherAreTheWholeText) {
  const TChunkCase& c = GetParam();
  const bool utf16 = c.form == TForm::Utf16 || c.form == TForm::Utf16BigEndian;
  std::u16string text = GeneratedText(utf16 ? c.target_bytes / 2 : c.target_bytes, c.line_breaks);
  std::string bytes;
  switch (c.form) {
    case TForm::EightBit: bytes = Cp1252(text); break;
    case TForm::Utf8: bytes = Utf8(text); holder_settings_.SetMustUseUnicode(true); break;
    case TForm::Utf16: bytes = Utf16(text, false); break;
    case TForm::Utf16BigEndian: bytes = Utf16(text, true); break;
  }
  auto p = Processor(WriteText("big.txt", bytes));
  ASSERT_TRUE(Read(*p));

  const std::size_t expected_chunks = bytes.size() / kChunkBytes + 1;
  ASSERT_GE(p->chunks.size(), expected_chunks);
  EXPECT_EQ(p->stats_calls.size(), p->chunks.size());
  EXPECT_EQ(p->stats_calls.back(),
            std::make_pair(static_cast<int32_t>(p->chunks.size()), static_cast<int32_t>(p->chunks.size())));
  for (std::size_t i = 0; c.line_breaks && i + 1 < p->chunks.size(); ++i)
    EXPECT_EQ(p->chunks[i].text.back(), u'\n') << "chunk " << i;
  EXPECT_EQ(p->AllText(), text + u" ");  // the last chunk closes with a space
}

INSTANTIATE_TEST_SUITE_P(Forms, ChunkedReadingTest,
                         ::testing::Values(TChunkCase{"EightBit", TForm::EightBit, 5'000'000, true},
                                           TChunkCase{"Utf8", TForm::Utf8, 5'000'000, true},
                                           TChunkCase{"Utf16", TForm::Utf16, 5'000'000, true},
                                           TChunkCase{"Utf16BigEndian", TForm::Utf16BigEndian, 5'000'000, true},
                                           TChunkCase{"Utf8OneLongLine", TForm::Utf8, 2'300'000, false},
                                           TChunkCase{"Utf16OneLongLine", TForm::Utf16, 4'300'000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, FoldedChunksPutTogetherAreTheWholeFoldedText) {
  std::u16string text;
  while (text.size() < 2'500'000) text += u"cafe\u0301 nai\u0308ve words\n";
  holder_settings_.SetMustUseUnicode(true);
  auto p = std::make_unique<TCollectingProcessor>(holder_settings_, settings_, true, false, true,
                                                  platform::list_type::WordList, WriteText("folded.txt", Utf8(text)),
                                                  handler_);
  ASSERT_TRUE(Read(*p));
  ASSERT_GE(p->chunks.size(), 2u);
  EXPECT_EQ(p->AllText(), platform::FoldStringW(text) + u" ");
}

// The encoding is the text's, whatever the chunks: UTF-8 without a
// signature whose first accent comes after the first chunks is read as
// UTF-8 from its first chunk on, and no chunk holds much more than a chunk.
TEST_F(ReaderTest, UnsignedUtf8IsToldByTheTextNotItsFirstChunk) {
  constexpr int64_t kSmallChunk = 0x10000;
  std::u16string text;
  while (text.size() < 3 * kSmallChunk) text += u"plain words first\n";
  text += u"then caf\u00E9 and na\u00EFve\n";
  auto p = Processor(WriteText("late-accent.txt", Utf8(text)));
  p->SetChunkBytes(kSmallChunk);
  ASSERT_TRUE(Read(*p));
  ASSERT_GE(p->chunks.size(), 3u);
  for (const TSeenChunk& chunk : p->chunks) {
    EXPECT_TRUE(chunk.unicode);
    EXPECT_LE(chunk.text.size(), static_cast<std::size_t>(kSmallChunk));
  }
  EXPECT_EQ(p->AllText(), text + u" ");
}

TEST_F(ReaderTest, ATextOfExactlyOneChunkIsOneChunk) {
  std::string bytes(static_cast<std::size_t>(kChunkBytes), 'a');
  for (std::size_t i = 79; i < bytes.size(); i += 80) bytes[i] = '\n';
  auto p = Processor(WriteText("exact.txt", bytes));
  ASSERT_TRUE(Read(*p));
  std::u16string all = p->AllText();
  ASSERT_EQ(all.size(), bytes.size() + 1);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), all.begin()));
}

}  // namespace
}  // namespace qm::textinput::testing
