// The edit log: one UTF-16 line per edit, numbered markers, fields that
// cannot break a line, and the lines already there kept as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "textinput/source_edits.h"

namespace qm::textinput {
namespace {

namespace fs = std::filesystem;

// Each test gets a new folder in which the log does not exist yet, so the first line added must
// also create the file. The marker string is an output: each call overwrites it with a marker
// numbered by the place of the new line, and LogText then decodes the whole file for comparison.
class SourceEditLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm_edit_log_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string, and it
    // holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    log_ = (folder_ / "edits.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The log's text, checking it is UTF-16LE with its mark.
  std::u16string LogText() const {
    std::ifstream in(log_, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::u16string text;
    // Decoding starts behind the two mark bytes and puts the low byte first. The condition i + 1 <
    // size leaves out an odd last byte instead of reading past the end.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return text;
  }

  fs::path folder_;
  std::string log_;
};

TEST_F(SourceEditLogTest, LinesOfEachKindAreNumberedByTheirPlace) {
  std::u16string marker;
  ASSERT_TRUE(AddSourceTextEditLogLine(log_, u"adj", "/texts/a.txt", u"AB", marker, TModifySourceTexts::mst_set, 42,
                                       u"", u"202601020304"));
  EXPECT_EQ(marker, u"<ut_AB1/>");
  ASSERT_TRUE(AddSourceTextEditLogLine(log_, u"New York", "/texts/a.txt", u"AB", marker,
                                       TModifySourceTexts::mst_search_word, 7, u"_", u"202601020305"));
  EXPECT_EQ(marker, u"<ut_AB2/>");
  ASSERT_TRUE(AddSourceTextEditLogLine(log_, u"", "/texts/b.txt", u"AB", marker, TModifySourceTexts::mst_undo, 0,
                                       u"", u"202601020306"));
  // The numbering runs through the log and not per text: b.txt appears for the first time but gets
  // 3.
  EXPECT_EQ(marker, u"<ut_AB3/>");
  // SET leaves the two search-word fields empty and puts its tag behind them, SEARCHWORD fills
  // those two, and UNDO ends after them with fewer fields. Anything that reads the log by column
  // depends on these tabs.
  EXPECT_EQ(LogText(),
            u"AB\t202601020304\t/texts/a.txt\t<ut_AB1/>\tSET\t42\t\t\t<ut_adj/>\t\r\n"
            u"AB\t202601020305\t/texts/a.txt\t<ut_AB2/>\tSEARCHWORD\t7\tNew York\t_\t\t\r\n"
            u"AB\t202601020306\t/texts/b.txt\t<ut_AB3/>\tUNDO\t0\t\t\r\n");
}

TEST_F(SourceEditLogTest, WithoutInitialsTheUserIsNamed) {
  std::u16string marker;
  ASSERT_TRUE(AddSourceTextEditLogLine(log_, u"adj", "a.txt", u"", marker, TModifySourceTexts::mst_set, 1, u"",
                                       u"202601020304"));
  // The second underscore stands where the initials would be.
  EXPECT_EQ(marker, u"<ut__1/>");
  const std::u16string text = LogText();
  // The first field depends on who runs the test, so it is only checked for not being empty;
  // everything from the first tab on is compared exactly.
  const std::size_t name_end = text.find(u'\t');
  ASSERT_NE(name_end, std::u16string::npos);
  EXPECT_GT(name_end, 0u);
  EXPECT_EQ(text.substr(name_end), u"\t202601020304\ta.txt\t<ut__1/>\tSET\t1\t\t\t<ut_adj/>\t\r\n");
}

TEST_F(SourceEditLogTest, FieldsWithBreaksStayOnOneLine) {
  std::u16string marker;
  ASSERT_TRUE(AddSourceTextEditLogLine(log_, u"New\r\nYork\tCity", "a.txt", u"AB", marker,
                                       TModifySourceTexts::mst_search_word, 3, u"New York City", u"202601020304"));
  ASSERT_TRUE(AddSourceTextEditLogLine(log_, u"x", "a.txt", u"AB", marker, TModifySourceTexts::mst_set, 9, u"",
                                       u"202601020304"));
  // Had the break in the first search word reached the file, it would have counted as two lines
  // and this marker would be number 3.
  EXPECT_EQ(marker, u"<ut_AB2/>");
  EXPECT_EQ(LogText().substr(0, LogText().find(u"\r\n")),
            u"AB\t202601020304\ta.txt\t<ut_AB1/>\tSEARCHWORD\t3\tNew  York City\tNew York City\t\t");
}

TEST_F(SourceEditLogTest, LinesAlreadyThereAreKept) {
  // Two lines written elsewhere in UTF-8, the last one without its break.
  std::ofstream(log_, std::ios::binary) << "first\r\nsecond \xC3\xA9";
  std::u16string marker;
  ASSERT_TRUE(AddSourceTextEditLogLine(log_, u"", "a.txt", u"AB", marker, TModifySourceTexts::mst_undo, 5, u"",
                                       u"202601020304"));
  // The unfinished second line counts too, so the new one is third.
  EXPECT_EQ(marker, u"<ut_AB3/>");
  // The old content is re-encoded from UTF-8 to UTF-16, and the missing break is added so that the
  // new line does not run on from "second é".
  EXPECT_EQ(LogText(), u"first\r\nsecond \u00E9\r\nAB\t202601020304\ta.txt\t<ut_AB3/>\tUNDO\t5\t\t\r\n");
}

TEST_F(SourceEditLogTest, NoLogWithoutAPath) {
  std::u16string marker;
  EXPECT_FALSE(AddSourceTextEditLogLine("", u"adj", "a.txt", u"AB", marker, TModifySourceTexts::mst_set, 1, u"",
                                        u"202601020304"));
  // The call fails, yet the marker is still filled in as for a first line, so a false result does
  // not mean the marker was left alone.
  EXPECT_EQ(marker, u"<ut_AB1/>");
}

}  // namespace
}  // namespace qm::textinput
