// User tag files parsed into keep, exclude and translation lists, and the
// lists carried through their swap files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/stream.h"
#include "platform/text/collation.h"
#include "textinput/tag_colours.h"
#include "textinput/tag_swap_lists.h"

namespace qm::textinput {
namespace {

namespace fs = std::filesystem;

// Drives the keep, exclude and translation lists through real files and checks what they hold
// afterwards. A test either writes a user tag file and has a list parse it, or builds a swap file
// byte by byte and has a list load it. The fixture owns the folder for user files, and TearDown
// also removes the swap files, which lie where TagSwapFolder says and are shared by all the tests.
// Tests that replace the message responder or a global setting put the old one back, since both
// outlive the test.
class TagListsTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qm_tags_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    for (const char* name : {"tags_to_keep.dat", "tags_to_exclude.dat", "entity_tags.dat"})
      fs::remove(fs::path(TagSwapFolder()) / name);
  }
  // The name is the same on each call, so a second call overwrites the first file: a list must
  // have read its file before the next one is written. Binary mode keeps line ends and zero bytes
  // as given, and the temporary stream is closed before the path is returned.
  std::string UserFile(const std::string& text) {
    const fs::path path = folder_ / "tags.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // Asks the list itself for the path, so the bytes land where that list's LoadFromTempFile looks.
  // It returns void because the ASSERT macros need that.
  static void WriteSwapFile(const TBaseSwapList& list, const std::vector<uint8_t>& bytes) {
    platform::TMemoryStream stream(bytes);
    ASSERT_TRUE(stream.SaveToFile(list.TempFilenamePath()));
  }

  fs::path folder_;
};

TEST_F(TagListsTest, KeepFileGivesEntriesWithTheirOptions) {
  TTagsToKeepList keep(1033, 1252);
  // The comma in the comment line starts no new entry. The next line gives three entries and the
  // last two lines one each, which makes five.
  ASSERT_TRUE(keep.ReadFromUserSpecifiedFile(UserFile(
      "; my tags, all of them\n"
      "<b>, <i>, <u>\n"
      "<head> /colour=\"red ON yellow\" /description \"section\"\n"
      "<q> /color=\"blue\" /play media /tagstring_only\n")));
  ASSERT_EQ(keep.Count(), 5);
  EXPECT_EQ(keep.GetStoredTag(0).tag, u"<b>");
  EXPECT_EQ(keep.GetStoredTag(2).tag, u"<u>");
  EXPECT_EQ(keep.GetStoredTag(0).foreground_colour, kDefaultTagForeground);

  const TStoredTagRec head = keep.GetStoredTag(3);
  EXPECT_EQ(head.tag, u"<head>");
  EXPECT_EQ(head.description, u"section");
  // Colours hold red in the lowest byte: red is 0x0000FF, yellow is red plus green, 0x00FFFF, and
  // blue is 0xFF0000. The word before ON is the foreground.
  EXPECT_EQ(head.foreground_colour, 0x0000FF);
  EXPECT_EQ(head.background_colour, 0x00FFFF);

  const TStoredTagRec q = keep.GetStoredTag(4);
  EXPECT_EQ(q.tag, u"<q>");
  EXPECT_EQ(q.foreground_colour, 0xFF0000);
  EXPECT_EQ(q.background_colour, kDefaultTagBackground);
  EXPECT_TRUE(q.isMediaTag);
  EXPECT_TRUE(q.added.isTagForTagStringOnlyDisplay);
}

TEST_F(TagListsTest, OpeningAndClosingTagsBecomePartners) {
  TTagsToKeepList keep(1033, 1252);
  ASSERT_TRUE(keep.ReadFromUserSpecifiedFile(UserFile("<p>\n<br>\n</p>\n")));
  ASSERT_EQ(keep.Count(), 3);
  EXPECT_EQ(keep.GetStoredTag(0).tag_type, TTag_OnOffUnique::on_tag);
  // Partners are indexes into the list, each pointing at the other: 0 holds 2 and 2 holds 0. The
  // lone <br> between them gets -1.
  EXPECT_EQ(keep.GetStoredTag(0).partner, 2);
  EXPECT_EQ(keep.GetStoredTag(2).tag_type, TTag_OnOffUnique::off_tag);
  EXPECT_EQ(keep.GetStoredTag(2).partner, 0);
  EXPECT_EQ(keep.GetStoredTag(1).tag_type, TTag_OnOffUnique::unique_tag);
  EXPECT_EQ(keep.GetStoredTag(1).partner, -1);
}

TEST_F(TagListsTest, ExcludeEntriesNeedAClosingPart) {
  TTagsToDeleteList exclude(1033, 1252);
  // The entry <b> is dropped for want of a closing tag, yet the read as a whole still succeeds.
  ASSERT_TRUE(exclude.ReadFromUserSpecifiedFile(UserFile("<note></note> /description \"notes\"\n<b>\n")));
  ASSERT_EQ(exclude.Count(), 1);
  EXPECT_EQ(exclude.GetStoredTag(0).tag, u"<note></note>");
  EXPECT_EQ(exclude.GetStoredTag(0).description, u"notes");
  EXPECT_EQ(exclude.GetStoredTag(0).tag_type, TTag_OnOffUnique::on_middle_and_off_again_tag);
}

TEST_F(TagListsTest, TranslationEntriesGiveOneCharacterEach) {
  platform::Global_run_without_error_messages = true;
  TTagsToTranslateList translate(1033, 1252);
  // Three of the five lines are accepted: a literal character, a decimal code and a hexadecimal
  // one. "nospace" has no second part and "#0" gives no usable character, so both count as wrongly
  // formatted.
  ASSERT_TRUE(translate.ReadFromUserSpecifiedFile(UserFile("&amp; &\n&eacute; #233\n&euro; #x20AC\nnospace\n&zero; #0\n")));
  platform::Global_run_without_error_messages = false;
  ASSERT_EQ(translate.Count(), 3);
  EXPECT_EQ(translate.GetTranslateTag(0).long_form, u"&amp;");
  EXPECT_EQ(translate.GetTranslateTag(0).short_form, u'&');
  // Masked before comparing, so that further bits may be set as well.
  EXPECT_EQ(translate.GetTranslateTag(0).short_C1 & 0x010, 0x010);
  EXPECT_EQ(translate.GetTranslateTag(1).short_form, u'\u00E9');
  EXPECT_EQ(translate.GetTranslateTag(1).short_C1 & 0x102, 0x102);
  EXPECT_EQ(translate.GetTranslateTag(2).short_form, u'\u20AC');
  EXPECT_EQ(translate.fWrong_Format_strs, 2);
}

class TRecordingResponder : public platform::TMessageResponder {
public:
  explicit TRecordingResponder(int* calls) : calls_(calls) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    ++*calls_;
    return request.default_answer;
  }

private:
  int* calls_;
};

TEST_F(TagListsTest, MalformedEntriesAskNothingInASilentRun) {
  int calls = 0;
  // The responder writes to the local counter through a pointer, so the previous one must be back
  // in place before this test returns.
  auto previous = platform::SetMessageResponder(std::make_unique<TRecordingResponder>(&calls));
  platform::Global_run_without_error_messages = true;
  platform::Global_FailureMessage.clear();
  TTagsToTranslateList translate(1033, 1252);
  translate.ReadFromUserSpecifiedFile(UserFile("bad1\nbad2\n"));
  platform::Global_run_without_error_messages = false;
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(platform::Global_FailureMessage.empty());

  // Both the count and the limit on reports start afresh with each file: the two bad entries read
  // silently above neither add to the seven nor use up any of the five reports.
  translate.ReadFromUserSpecifiedFile(UserFile("a\nb\nc\nd\ne\nf\ng\n"));
  EXPECT_EQ(calls, 5);  // at most five reports per file, every one counted
  EXPECT_EQ(translate.fWrong_Format_strs, 7);
  platform::SetMessageResponder(std::move(previous));
}

class TFixedAnswer : public platform::TMessageResponder {
public:
  TFixedAnswer(platform::TModalResult answer, std::u16string* asked) : answer_(answer), asked_(asked) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    *asked_ = request.text;
    return answer_;
  }

private:
  platform::TModalResult answer_;
  std::u16string* asked_;
};

TEST_F(TagListsTest, AHoleInAnEightBitTagFileIsAskedAbout) {
  // The explicit length of 12 carries the zero byte into the string. Counting from 0, <a> and its
  // line end take bytes 0 to 3 and <b> takes 4 to 6, so the hole is at 7.
  const std::string path = UserFile(std::string("<a>\n<b>\0<c>\n", 12));
  // Answering No leaves the list empty, and Yes keeps <a> and <b>, the entries before the hole.
  // The read returns true both times.
  for (const auto& [answer, entries] : {std::pair{platform::mrNo, 0}, std::pair{platform::mrYes, 2}}) {
    std::u16string asked;
    auto previous = platform::SetMessageResponder(std::make_unique<TFixedAnswer>(answer, &asked));
    TTagsToKeepList keep(1033, 1252);
    EXPECT_TRUE(keep.ReadFromUserSpecifiedFile(path));
    platform::SetMessageResponder(std::move(previous));
    EXPECT_NE(asked.find(u"at byte 7"), std::u16string::npos);
    EXPECT_EQ(keep.Count(), entries);
  }
}

TEST_F(TagListsTest, AllThreeListsSurviveTheirSwapFiles) {
  TTagsToKeepList keep(1033, 1252);
  ASSERT_TRUE(keep.ReadFromUserSpecifiedFile(UserFile("<p>\n</p>\n<h1> /colour=\"red\" /description \"section\"\n")));
  TTagsToDeleteList exclude(1033, 1252);
  ASSERT_TRUE(exclude.ReadFromUserSpecifiedFile(UserFile("<del>*</del>\n")));
  TTagsToTranslateList translate(1033, 1252);
  ASSERT_TRUE(translate.ReadFromUserSpecifiedFile(UserFile("&amp; &\n&lt; <\n")));
  // The three lists are all saved before any is loaded, which would show one list's swap file
  // overwriting another's.
  ASSERT_TRUE(keep.SavedToTempfile());
  ASSERT_TRUE(exclude.SavedToTempfile());
  ASSERT_TRUE(translate.SavedToTempfile());
  // The owner has full rights on the swap folder, and group and others have none.
  EXPECT_EQ(fs::status(TagSwapFolder()).permissions() & fs::perms::all, fs::perms::owner_all);

  TTagsToKeepList keep2(1033, 1252);
  TTagsToDeleteList exclude2(1033, 1252);
  TTagsToTranslateList translate2(1033, 1252);
  ASSERT_TRUE(keep2.LoadFromTempFile());
  ASSERT_TRUE(exclude2.LoadFromTempFile());
  ASSERT_TRUE(translate2.LoadFromTempFile());
  EXPECT_EQ(keep2.fVersion, 1);
  ASSERT_EQ(keep2.Count(), keep.Count());
  // Finding each item at its old index checks content and order together. The entries must differ
  // from one another for this to work.
  for (int32_t i = 0; i < keep.Count(); ++i) EXPECT_EQ(keep2.IndexOf(keep.GetStoredTag(i)), i);
  ASSERT_EQ(exclude2.Count(), 1);
  EXPECT_EQ(exclude2.GetStoredTag(0).tag, u"<del>*</del>");
  ASSERT_EQ(translate2.Count(), 2);
  for (int32_t i = 0; i < translate.Count(); ++i) EXPECT_EQ(translate2.IndexOf(translate.GetTranslateTag(i)), i);
}

// Converts to unsigned first so that the shifts work on the plain bit pattern: -3 gives FD FF FF
// FF.
std::vector<uint8_t> LE32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

// The count is in UTF-16 units, not bytes, and each unit goes low byte first. "<a>" takes 4 + 6 =
// 10 bytes, and an empty string is just four zero bytes.
std::vector<uint8_t> CountedString(std::u16string_view s) {
  std::vector<uint8_t> bytes = LE32(static_cast<int32_t>(s.size()));
  for (char16_t c : s) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

TEST_F(TagListsTest, AnUnversionedSwapFileHoldsShortItems) {
  TTagsToKeepList keep(1033, 1252);
  // The plain count comes first and the items follow at once. Each item takes 4 + 4 + 4 + 10 + 4 =
  // 26 bytes.
  std::vector<uint8_t> bytes = LE32(2);
  for (std::u16string_view tag : {u"<a>", u"<b>"}) {
    Append(bytes, {0, 0xFF, 0xFF, 1});          // unique, no partner, media
    Append(bytes, LE32(0x0000FF));               // foreground
    Append(bytes, LE32(0xFFFFFF));               // background
    Append(bytes, CountedString(tag));
    Append(bytes, CountedString(u""));
  }
  WriteSwapFile(keep, bytes);
  ASSERT_TRUE(keep.LoadFromTempFile());
  EXPECT_EQ(keep.fVersion, 0);
  ASSERT_EQ(keep.Count(), 2);
  EXPECT_EQ(keep.GetStoredTag(1).tag, u"<b>");
  EXPECT_TRUE(keep.GetStoredTag(1).isMediaTag);
  EXPECT_EQ(keep.GetStoredTag(1).foreground_colour, 0x0000FF);
}

TEST_F(TagListsTest, ABrokenSwapFileKeepsTheItemsReadWhole) {
  TTagsToTranslateList translate(1033, 1252);
  // A negative number stands where the unversioned file has its plain count, and a second number
  // follows it before the items begin.
  std::vector<uint8_t> bytes = LE32(-3);
  Append(bytes, LE32(1));
  // Two 16-bit values, low byte first: the character and its type bits.
  Append(bytes, {'&', 0, 0x10, 0});
  Append(bytes, CountedString(u"&amp;"));
  Append(bytes, {'<', 0, 0x10, 0});
  Append(bytes, LE32(1000));  // a long form that the file does not hold
  WriteSwapFile(translate, bytes);
  // The load reports failure, but the first item stays in the list. The second, whose text is cut
  // off, is not added.
  EXPECT_FALSE(translate.LoadFromTempFile());
  ASSERT_EQ(translate.Count(), 1);
  EXPECT_EQ(translate.GetTranslateTag(0).long_form, u"&amp;");
}

TEST_F(TagListsTest, AHugeCountEndsAtTheEndOfTheFile) {
  TTagsToDeleteList exclude(1033, 1252);
  // INT32_MIN has no positive counterpart in 32 bits, so it tries the handling of the sign as well
  // as the size. No item follows the header.
  std::vector<uint8_t> bytes = LE32(INT32_MIN);
  Append(bytes, LE32(1));
  WriteSwapFile(exclude, bytes);
  EXPECT_FALSE(exclude.LoadFromTempFile());
  EXPECT_EQ(exclude.Count(), 0);
}

// Reduces a comparison to -1, 0 or 1, because only its sign matters to the cases.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST_F(TagListsTest, ItemsCompareWithTheBaseInTheListsLanguage) {
  struct Case {
    uint32_t lcid;
    bool ignore_case;
    const char16_t* base;
    const char16_t* item;
    // Positive when the item sorts after the base, negative when it sorts before.
    int sign;
  };
  const Case cases[] = {
      {1033, false, u"<b>", u"<b>", 0},
      {1033, false, u"<b>", u"<i>", 1},
      {1033, false, u"<b>", u"<a>", -1},
      {1033, false, u"<b>", u"<B>", 1},  // lower case first
      {1033, true, u"<b>", u"<B>", 0},
      {1033, false, u"<z>", u"<\u00f6>", -1},  // o with diaeresis among the o's
      {1053, false, u"<z>", u"<\u00f6>", 1},   // after z in Swedish
  };
  const uint32_t saved_sort = platform::my_default_sort;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lcid) + (c.ignore_case ? " any case" : ""));
    // Set before the lists are built and filled, so that the whole case runs under one setting.
    platform::my_default_sort = c.ignore_case ? platform::kCompareIgnoreCase : 0;
    TTagsToKeepList keep(c.lcid, 1252);
    TTagsToTranslateList entities(c.lcid, 1252);
    for (const char16_t* text : {c.base, c.item}) {
      TStoredTagRec tag;
      tag.tag = text;
      keep.Add(tag);
      TTranslateTagRec entity;
      entity.long_form = text;
      entities.Add(entity);
    }
    keep.SetBase(0);
    entities.SetBase(0);
    EXPECT_EQ(Sign(keep.CompareWithBase(1)), c.sign);
    EXPECT_EQ(Sign(entities.CompareWithBase(1)), c.sign);
    EXPECT_EQ(keep.CompareWithBase(0), 0);
    // With a blank base, a real tag sorts after it in each of the cases.
    keep.SetBase(7);  // no such item: a blank base
    EXPECT_GT(keep.CompareWithBase(1), 0);
  }
  platform::my_default_sort = saved_sort;
}

// Depends on the TearDown of earlier tests having removed their swap files.
TEST_F(TagListsTest, AMissingSwapFileLeavesTheListEmpty) {
  TTagsToKeepList keep(1033, 1252);
  EXPECT_FALSE(keep.LoadFromTempFile());
  EXPECT_EQ(keep.Count(), 0);
}

}  // namespace
}  // namespace qm::textinput
