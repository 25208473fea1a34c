// The reader of user-edited list files: encodings, separators, comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rt/stream.h"
#include "textinput/simple_user_file_reader.h"
#include "textinput/text_input_error.h"

namespace qm::textinput {
namespace {

// Feeds byte sequences to TSimpleUserTextFileReader and compares the entries it hands out. The
// reader decodes and splits the text, then passes each entry to AddIfFormatOK, which this subclass
// overrides to collect it or, on request, to throw. Most checks are rows of one parameterised
// test, and two separate tests cover a throwing entry and a missing file.
class TCollectingReader : public TSimpleUserTextFileReader {
public:
  std::vector<std::u16string> entries;
  bool fail_on_entry = false;

protected:
  void AddIfFormatOK(const std::u16string& s) override {
    if (fail_on_entry) throw std::runtime_error("bad entry");
    entries.push_back(s);
  }
};

// Puts the byte order mark in front, FE FF or FF FE, then writes each unit in the same order.
std::vector<uint8_t> Utf16Bytes(std::u16string_view text, bool big_endian) {
  std::vector<uint8_t> bytes = big_endian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
  for (char16_t c : text) {
    const uint8_t hi = static_cast<uint8_t>(c >> 8), lo = static_cast<uint8_t>(c & 0xFF);
    bytes.push_back(big_endian ? hi : lo);
    bytes.push_back(big_endian ? lo : hi);
  }
  return bytes;
}

// The braces pick the iterator-range constructor. A view made from a literal stops at the first
// zero byte, so the case with a zero byte lists its bytes singly.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct TReaderCase {
  // Also becomes the end of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* name;
  std::vector<uint8_t> bytes;
  bool loaded;
  std::vector<std::u16string> entries;
};

// GoogleTest finds this by argument lookup and prints the name instead of a dump of the struct's
// bytes.
void PrintTo(const TReaderCase& c, std::ostream* os) { *os << c.name; }

class UserFileReaderTest : public ::testing::TestWithParam<TReaderCase> {};

TEST_P(UserFileReaderTest, GivesTheEntriesInFileOrder) {
  const TReaderCase& c = GetParam();
  platform::TMemoryStream stream(c.bytes);
  TCollectingReader reader;
  EXPECT_EQ(reader.LoadedFromStream(stream), c.loaded);
  // Compared after a failed load too, which must have handed out nothing.
  EXPECT_EQ(reader.entries, c.entries);
}

// The semicolon opens its line, so the whole line is a comment and "delta" goes too, although a
// comma precedes it.
const std::u16string kTwoLines = u"alpha, beta\r\n;gamma, delta\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, UserFileReaderTest,
    ::testing::Values(
        TReaderCase{"Utf16LittleEndian", Utf16Bytes(kTwoLines, false), true, {u"alpha", u"beta"}},
        TReaderCase{"Utf16BigEndian", Utf16Bytes(kTwoLines, true), true, {u"alpha", u"beta"}},
        TReaderCase{"CrLfGivesNoEmptyEntries", Bytes("one\r\ntwo\r\n\r\nthree"), true, {u"one", u"two", u"three"}},
        TReaderCase{"SemicolonInsideAWordIsNoComment", Bytes("ab;cd ef\n;gone, too\nlast"), true,
                    {u"ab;cd ef", u"last"}},
        TReaderCase{"VtStaysInside8BitEntries", Bytes("a\vb\nc"), true, {u"a\vb", u"c"}},
        TReaderCase{"VtSplitsUtf16Entries", Utf16Bytes(u"a\vb\nc", false), true, {u"a", u"b", u"c"}},
        TReaderCase{"LineSeparatorSplitsUtf16Entries", Utf16Bytes(u"a\u2028b\u2029c", false), true,
                    {u"a", u"b", u"c"}},
        TReaderCase{"OneByteIsNoFile", Bytes("x"), false, {}},
        TReaderCase{"MarkOnlyIsAnEmptyFile", {0xFF, 0xFE}, true, {}},
        TReaderCase{"NulEndsTheText", {'a', '\n', 'b', 0, 'c', '\n'}, true, {u"a", u"b"}},
        TReaderCase{"OddLastByteOfUtf16Ignored", {0xFF, 0xFE, 'a', 0, 'b'}, true, {u"a"}},
        TReaderCase{"EightBitIsReadInTheSystemCodePage", {'c', 'a', 'f', 0xE9}, true, {u"caf\u00E9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserFileReader, AFailingEntryBecomesTheReadersOwnError) {
  platform::TMemoryStream stream(Bytes("a\nb"));
  TCollectingReader reader;
  reader.fail_on_entry = true;
  // Caught by hand rather than with EXPECT_THROW, because the text must be checked too: the
  // runtime_error from AddIfFormatOK arrives as the reader's own type, naming the method.
  try {
    reader.LoadedFromStream(stream);
    FAIL() << "no exception";
  } catch (const TTextInputError& e) {
    EXPECT_STREQ(e.what(), "TSimpleUserTextFileReader.LoadedFromStream");
  }
}

TEST(UserFileReader, AMissingFileIsFalse) {
  TCollectingReader reader;
  EXPECT_FALSE(reader.LoadedFromFile("/nonexistent/folder/entries.txt"));
}

}  // namespace
}  // namespace qm::textinput
