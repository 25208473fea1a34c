// Entity lines, entity replacement and the user's entity file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/rt/stream.h"
#include "platform/rt/user_files.h"
#include "textinput/html_entities.h"

namespace qm::textinput {
namespace {

struct TReplaceCase {
  const char* name;
  std::u16string input;
  std::u16string expected;
};

void PrintTo(const TReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceEntitiesTest : public ::testing::TestWithParam<TReplaceCase> {};

TEST_P(ReplaceEntitiesTest, RewritesInPlace) {
  TEntityRecList list;
  list.LoadUpDefaults();
  std::u16string text = GetParam().input;
  const int32_t length = ReplaceHTMLEntities(text, list);
  EXPECT_EQ(text, GetParam().expected);
  EXPECT_EQ(length, static_cast<int32_t>(text.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceEntitiesTest,
    ::testing::Values(TReplaceCase{"NamedAroundALetter", u"&lt;b&gt;", u"<b>"},
                      TReplaceCase{"NamedInMixedCase", u"&LT;i&Gt;", u"<i>"},
                      TReplaceCase{"Decimal", u"&#65;", u"A"},
                      TReplaceCase{"DecimalWithoutSemicolon", u"x&#65 y", u"xA y"},
                      TReplaceCase{"Hexadecimal", u"&#x41;", u"A"},
                      TReplaceCase{"UpperCaseXIsNoHex", u"&#X41;", u"&#X41;"},
                      TReplaceCase{"UnknownAmpersandStays", u"A&B", u"A&B"},
                      TReplaceCase{"FinalAmpersandStays", u"fish &", u"fish &"},
                      TReplaceCase{"ZeroStays", u"a&#0;b", u"a&#0;b"},
                      TReplaceCase{"AboveTheBmpBecomesAPair", u"&#x1F600;", u"\U0001F600"},
                      TReplaceCase{"SurrogateCodeStays", u"&#xD800;", u"&#xD800;"},
                      TReplaceCase{"BeyondUnicodeStays", u"&#x110000;", u"&#x110000;"},
                      TReplaceCase{"EndlessDigitsStay", u"&#99999999999999999999;", u"&#99999999999999999999;"}),
    [](const auto& info) { return std::string(info.param.name); });

class TLineReader : public TEntityRecList {
public:
  void Add(const std::u16string& line) { AddIfFormatOK(line); }
};

TEST(EntityLines, SplitAtTabOrSpaceAfterAnAmpersandName) {
  TLineReader list;
  list.Add(u"&amp;\t38");
  list.Add(u"&eacute; \u00E9");
  list.Add(u"&nosplit");
  list.Add(u"copy; 169");
  list.Add(u"&nul; 0");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Entry(0).human, u"&amp;");
  EXPECT_EQ(list.Entry(0).char_num, 38);
  EXPECT_EQ(list.Entry(0).len, 5);
  EXPECT_EQ(list.Entry(1).char_num, 0xE9);
}

TEST(EntityLines, AZeroValuedEntityNeverCutsTheText) {
  TLineReader list;
  list.Add(u"&stop; 0");
  list.Add(u"&empty;\t");
  std::u16string text = u"before &stop; after";
  ReplaceHTMLEntities(text, list);
  EXPECT_EQ(text, u"before &stop; after");
}

// A name is read only as far as some name of the list could match it:
// one name of 100,000 letters leaves a run of "ab&" without a blank, and
// the names of the list still match wherever they stand, also one that runs
// to the text's end.
TEST(EntityLines, ALongNameCostsNothingWhereItCannotMatch) {
  TLineReader list;
  list.Add(u"&" + std::u16string(100'000, u'a') + u"; 97");
  list.Add(u"&ab;\t120");
  list.Add(u"&AB;\t121");  // the same name again: the first stands
  list.Add(u"&end 122");
  std::u16string run;
  for (int i = 0; i < 100'000; ++i) run += u"ab&";
  std::u16string text = run + u"AB; &end";
  ReplaceHTMLEntities(text, list);
  EXPECT_EQ(text, run.substr(0, run.size() - 1) + u"x z");
}

TEST(EntityFile, UserLinesExtendAndOverrideTheDefaults) {
  const auto folder = std::filesystem::temp_directory_path() / ("qm_entities_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / kEntityFileName) << "&gt; 8594\n&amp; 38\n";
  TEntityRecList list;
  LoadUserEntities(folder.string(), list);
  std::u16string text = u"&amp; &gt; &lt;";
  ReplaceHTMLEntities(text, list);
  EXPECT_EQ(text, u"& \u2192 <");
  std::filesystem::remove_all(folder);
}

// A user's entity file that is a named pipe is not read (nothing waits for
// a writer): the defaults stand, and why is noted for the program to say.
TEST(EntityFile, ANamedPipeIsNotReadAndSaysWhy) {
  const auto folder = std::filesystem::temp_directory_path() / ("qm_entity_pipe_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string pipe = (folder / kEntityFileName).string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  TEntityRecList list;
  list.LoadUpDefaults();
  LoadUserEntities(folder.string(), list);
  EXPECT_EQ(list.Count(), 3);
  const std::vector<std::string> noted = platform::UserFilesNotRead();
  EXPECT_NE(std::find(noted.begin(), noted.end(), pipe + " is a named pipe, not a file; the entities are the defaults"),
            noted.end());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qm::textinput
