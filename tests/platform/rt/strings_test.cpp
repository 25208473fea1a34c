// Counted strings: round trips of every form, surrogate pairs, the short
// string's 255-byte cut, and readers that refuse truncated or lying counts.
#include "platform/rt/strings.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/rt/allocation_probe.h"

namespace qm::platform {
namespace {

// U+1D11E MUSICAL SYMBOL G CLEF and U+1F600 as surrogate pairs, with Greek
// and an astral character at the very end.
const std::u16string kWithSurrogates = u"a\U0001D11Eb \u03B1\u03B2 \U0001F600";

class Utf16Forms : public ::testing::TestWithParam<std::u16string> {};

// Test names may hold only letters, digits and underscores, so a case is named by its index and
// not by its text, which may be empty or contain a NUL.
std::string CaseName(const ::testing::TestParamInfo<std::u16string>& info) {
  return "text" + std::to_string(info.index);
}

TEST_P(Utf16Forms, CountedStringRoundTrips) {
  TMemoryStream s;
  ASSERT_TRUE(WriteAString(s, GetParam()));
  // The count is in UTF-16 units, not characters: "word" takes 4 + 2 * 4 = 12 bytes, and a
  // surrogate pair counts as two units.
  EXPECT_EQ(s.Size(), 4 + 2 * static_cast<int64_t>(GetParam().size()));
  ASSERT_TRUE(s.Seek(0));
  // The old text must be replaced even when the stored string is empty.
  std::u16string back = u"old";
  ASSERT_TRUE(ReadAString(s, back));
  EXPECT_EQ(back, GetParam());
  EXPECT_TRUE(s.AtEnd());
}

TEST_P(Utf16Forms, UnicodeWordRoundTrips) {
  TMemoryStream s;
  ASSERT_TRUE(WriteUnknownLengthPointer(s, GetParam()));
  // The same word is written again from a bare pointer, with true for 16-bit units and the length
  // in units rather than bytes. One reader takes both copies back, so the two writers must agree
  // on the layout.
  ASSERT_TRUE(WriteKnownLengthPointer(s, GetParam().data(), true, static_cast<int32_t>(GetParam().size())));
  ASSERT_TRUE(s.Seek(0));
  for (int copy = 0; copy < 2; ++copy) {
    std::string word8;
    std::u16string word16;
    ASSERT_TRUE(ReadUnknownLengthPointer(s, true, word8, word16));
    EXPECT_EQ(word16, GetParam());
  }
  EXPECT_TRUE(s.AtEnd());
}

// The leading NUL would cut the text short if a reader or writer looked for a terminator, and 300
// units are more than a one-byte count could hold.
INSTANTIATE_TEST_SUITE_P(Texts, Utf16Forms,
                         ::testing::Values(std::u16string(), u"word", kWithSurrogates,
                                           std::u16string(1, u'\0') + u"nul inside",
                                           std::u16string(300, u'\xFFFF')),
                         CaseName);

TEST(CountedString, LayoutIsCountThenLittleEndianUnits) {
  TMemoryStream s;
  ASSERT_TRUE(WriteAString(s, u"A\U0001F600"));
  // U+1F600 is stored as the units D83D and DE00, so with the letter A the count is 3. Each unit
  // is written low byte first.
  const std::vector<uint8_t> expected{3, 0, 0, 0, 0x41, 0, 0x3D, 0xD8, 0x00, 0xDE};
  EXPECT_EQ(s.Bytes(), expected);
}

TEST(EightBitWord, RoundTripsBytesAboveAscii) {
  const std::string word = "caf\xE9 \x80\xFF";
  TMemoryStream s;
  ASSERT_TRUE(WriteUnknownLengthPointer(s, word));
  // In the 8-bit form the count is in bytes: seven of them after a four-byte count make 11.
  EXPECT_EQ(s.Size(), 4 + static_cast<int64_t>(word.size()));
  ASSERT_TRUE(s.Seek(0));
  std::string word8;
  // The flag passed to the reader selects which output is filled; the other one must keep its
  // value.
  std::u16string word16 = u"untouched";
  ASSERT_TRUE(ReadUnknownLengthPointer(s, false, word8, word16));
  EXPECT_EQ(word8, word);
  EXPECT_EQ(word16, u"untouched");
}

TEST(KnownLengthWord, RefusesABadCountOrPointer) {
  TMemoryStream s;
  EXPECT_FALSE(WriteKnownLengthPointer(s, "abc", false, -1));
  EXPECT_FALSE(WriteKnownLengthPointer(s, nullptr, true, 2));
  // Both refusals come before anything is written, so no stray count is left in the stream. A null
  // pointer is accepted below because a count of zero needs no data.
  EXPECT_EQ(s.Size(), 0);
  EXPECT_TRUE(WriteKnownLengthPointer(s, nullptr, false, 0));
}

// The length is that of the text given, and stored is how many of its bytes are kept.
struct TShortCase {
  std::size_t length;
  std::size_t stored;
};

class ShortString : public ::testing::TestWithParam<TShortCase> {};

TEST_P(ShortString, IsCutAt255Bytes) {
  std::string text;
  for (std::size_t i = 0; i < GetParam().length; ++i) text.push_back(static_cast<char>('a' + i % 26));
  TMemoryStream s;
  ASSERT_TRUE(WriteShortString(s, text));
  EXPECT_EQ(s.Size(), 1 + static_cast<int64_t>(GetParam().stored));
  // A single byte in front holds the length, which is why 255 is the limit.
  EXPECT_EQ(s.Bytes()[0], GetParam().stored);
  ASSERT_TRUE(s.Seek(0));
  std::string back;
  ASSERT_TRUE(ReadShortString(s, back));
  EXPECT_EQ(back, text.substr(0, GetParam().stored));
}

// 256 is the telling case: its low byte alone is 0, so a length narrowed without the cut would
// store an empty string.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortString,
                         ::testing::Values(TShortCase{0, 0}, TShortCase{1, 1}, TShortCase{254, 254},
                                           TShortCase{255, 255}, TShortCase{256, 255}, TShortCase{1000, 255}),
                         [](const auto& info) { return "length" + std::to_string(info.param.length); });

// A stream whose stored count may promise more than it holds.
TMemoryStream CountThenBytes(int32_t count, std::size_t bytes_after) {
  // The count is written as given, without regard to the bytes that follow, and the stream is
  // rewound for the reader.
  TMemoryStream s;
  WriteInt32(s, count);
  for (std::size_t i = 0; i < bytes_after; ++i) WriteByte(s, 'x');
  s.Seek(0);
  return s;
}

// The same bytes read through the stream calls alone, as from a file: the
// readers take a memory stream's strings from its bytes directly.
class TBytesOutOfSight final : public TStream {
public:
  // The memory stream is held as a member and not inherited from, so a reader given this object
  // sees a plain TStream and has to use its calls.
  explicit TBytesOutOfSight(TMemoryStream bytes) : fBytes(std::move(bytes)) {}
  bool Read(void* buffer, std::size_t n) override { return fBytes.Read(buffer, n); }
  bool Write(const void* buffer, std::size_t n) override { return fBytes.Write(buffer, n); }
  int64_t Position() const override { return fBytes.Position(); }
  bool Seek(int64_t position) override { return fBytes.Seek(position); }
  int64_t Size() const override { return fBytes.Size(); }

private:
  TMemoryStream fBytes;
};

TEST(CountedString, ReadsAlikeFromMemoryAndThroughTheStream) {
  TMemoryStream written;
  for (const std::u16string& text : {std::u16string(), std::u16string(u"word"), kWithSurrogates})
    ASSERT_TRUE(WriteAString(written, text));
  for (const std::string& text : {std::string(), std::string("b\xE9te")}) ASSERT_TRUE(WriteUnknownLengthPointer(written, text));
  ASSERT_TRUE(WriteInt32(written, 3));  // a count the stream cannot hold
  TMemoryStream in_memory(written.Bytes());
  // Each stream has its own position, so the two ways of reading can be compared step by step over
  // the same bytes.
  TBytesOutOfSight out_of_sight(TMemoryStream(written.Bytes()));
  std::vector<std::u16string> texts16[2];
  std::vector<std::string> texts8[2];
  TStream* streams[2] = {&in_memory, &out_of_sight};
  for (int k = 0; k < 2; ++k) {
    TStream& s = *streams[k];
    for (int i = 0; i < 3; ++i) {
      std::u16string text;
      ASSERT_TRUE(ReadAString(s, text)) << k;
      texts16[k].push_back(text);
    }
    for (int i = 0; i < 2; ++i) {
      std::string text8;
      std::u16string unused;
      ASSERT_TRUE(ReadUnknownLengthPointer(s, false, text8, unused)) << k;
      texts8[k].push_back(text8);
    }
    std::string kept = "kept";
    std::u16string unused;
    // The count of 3 has no bytes after it, so this read must fail either way and leave the output
    // alone.
    EXPECT_FALSE(ReadUnknownLengthPointer(s, false, kept, unused)) << k;
    EXPECT_EQ(kept, "kept");
  }
  EXPECT_EQ(texts16[0], texts16[1]);
  EXPECT_EQ(texts16[0].back(), kWithSurrogates);
  EXPECT_EQ(texts8[0], texts8[1]);
  // The positions are compared after the refused read, so both ways must also leave the stream at
  // the same place when they fail.
  EXPECT_EQ(in_memory.Position(), out_of_sight.Position());
}

class LyingCount : public ::testing::TestWithParam<int32_t> {};

TEST_P(LyingCount, EveryReaderRefusesAndKeepsItsOutput) {
  for (int form = 0; form < 3; ++form) {
    // Six bytes follow the count. A count of 7 is short by only one byte in the 8-bit form, while
    // the 16-bit forms would need 14.
    TMemoryStream s = CountThenBytes(GetParam(), 6);
    std::u16string text16 = u"kept";
    std::string text8 = "kept";
    // The probe starts after the stream and the texts are built, so that it watches the read.
    testing::TAllocationProbe probe;
    const bool ok = form == 0   ? ReadAString(s, text16)
                    : form == 1 ? ReadUnknownLengthPointer(s, true, text8, text16)
                                : ReadUnknownLengthPointer(s, false, text8, text16);
    EXPECT_FALSE(ok) << "form " << form;
    // A reader that made room first would ask for gigabytes at the largest count. The small limit
    // shows that the count is compared with the bytes left before any space is taken for it.
    EXPECT_LT(probe.LargestRequest(), 64u) << "form " << form;
    EXPECT_EQ(text16, u"kept");
    EXPECT_EQ(text8, "kept");
  }
}

// Without this check, a probe that noticed nothing would report small requests and let the limit
// in the test above pass for no reason.
TEST(AllocationProbe, SeesAllocations) {
  testing::TAllocationProbe probe;
  std::vector<uint8_t> block(4096);
  EXPECT_GE(probe.LargestRequest(), block.size());
}

// 2^31-1 and 7 promise far more than the 6 bytes left (7 UTF-16 units is
// 14 bytes); negative counts are never valid.
INSTANTIATE_TEST_SUITE_P(Counts, LyingCount,
                         ::testing::Values(std::numeric_limits<int32_t>::max(), 7, -1,
                                           std::numeric_limits<int32_t>::min()),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TruncatedStream, ShortStringMissingItsLastByteFails) {
  // The length byte promises five characters and four follow.
  TMemoryStream s(std::vector<uint8_t>{5, 'a', 'b', 'c', 'd'});
  std::string text = "kept";
  EXPECT_FALSE(ReadShortString(s, text));
  EXPECT_EQ(text, "kept");
}

TEST(TruncatedStream, EveryCutOfACountedStringFails) {
  TMemoryStream whole;
  ASSERT_TRUE(WriteAString(whole, kWithSurrogates));
  // The text has 10 units, so the whole is 24 bytes: cuts 0 to 3 break the count, and cuts 4 to 23
  // leave a full count with too little text, odd cuts ending in the middle of a unit.
  for (std::size_t cut = 0; cut < whole.Bytes().size(); ++cut) {
    TMemoryStream s(std::vector<uint8_t>(whole.Bytes().begin(), whole.Bytes().begin() + cut));
    std::u16string text = u"kept";
    EXPECT_FALSE(ReadAString(s, text)) << "cut at " << cut;
    EXPECT_EQ(text, u"kept");
  }
}

}  // namespace
}  // namespace qm::platform
