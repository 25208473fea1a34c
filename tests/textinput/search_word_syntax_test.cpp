// The search-word syntax: what typed entries become in every kind of search
// list, and which entries are refused.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "textinput/search_engine.h"
#include "textinput/search_word_items.h"
#include "textinput/search_word_syntax.h"

namespace qm::textinput {
namespace {

// An entry with no asterisk at either end is expected to carry both anchors, so a match must cover
// the whole word. A trailing asterisk drops the end anchor: "walk*" leaves kAnchoredStartFlag
// alone, and "*walk*" leaves 0.
constexpr TMySearchFlags kWholeWord = kAnchoredStartFlag | kAnchoredEndFlag;
const ignore_tag_type kAngleTags{u'<', 0, 0, 0, 0, 0, u'>', 0, 0, 0, 0, 0};

struct TExpectedRecord {
  std::u16string search_text;
  TMySearchFlags flags;
};

// An empty records list means the entry is accepted but adds nothing, as with "*". That differs
// from a refusal, where AddASearchWord returns false; refusals have their own table below.
struct TParseCase {
  const char* name;
  std::u16string entry;
  std::vector<TExpectedRecord> records;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const TParseCase& c, std::ostream* os) { *os << c.name; }

// Unquoted wildcards are expected as single control codes, for instance \x1C for a question mark
// and \x1D for an asterisk inside a word. Some literals are split, as in u"a\x1E" u"c", because a
// hex escape swallows every hex digit after it and \x1Ec would be one character. "==Cat/dog*"
// shows the order of work: the slash divides first, then each part reads its own marks, so "Cat"
// gets exact case and "dog" an open end.
const TParseCase kParseCases[] = {
    {"ExactCaseLeading", u"==Smith", {{u"Smith", kWholeWord | kExactCaseFlag}}},
    {"ExactCaseTrailing", u"Smith==", {{u"Smith", kWholeWord | kExactCaseFlag}}},
    {"OpenEnd", u"walk*", {{u"walk", kAnchoredStartFlag}}},
    {"OpenStart", u"*walk", {{u"walk", kAnchoredEndFlag}}},
    {"BothEndsOpen", u"*walk*", {{u"walk", 0}}},
    {"Alternatives", u"cat/dog", {{u"cat", kWholeWord}, {u"dog", kWholeWord}}},
    {"AlternativesKeepTheirOwnMarks", u"==Cat/dog*", {{u"Cat", kWholeWord | kExactCaseFlag}, {u"dog", kAnchoredStartFlag}}},
    {"SlashAtTheEdgesDoesNotSplit", u"/cat/", {{u"/cat/", kWholeWord}}},
    {"QuotedSlashIsLiteral", u"either\"/\"or", {{u"either/or", kWholeWord}}},
    {"AnyCharacter", u"b?t", {{u"b\x1Ct", kWholeWord}}},
    {"Number", u"#th", {{u"\x1Bth", kWholeWord}}},
    {"Letter", u"a^c", {{u"a\x1E" u"c", kWholeWord}}},
    {"RunWithinAWord", u"w*k", {{u"w\x1Dk", kWholeWord}}},
    {"AnyWord", u"the @ cat", {{u"the \x1A cat", kWholeWord}}},
    {"AnyString", u"from ~ to", {{u"from \x15 to", kWholeWord}}},
    {"QuotedWildcardsAreLiteral", u"\"?\"\"*\"\"#\"\"^\"\"@\"", {{u"?*#^@", kWholeWord}}},
    {"QuotedQuote", u"\"\"\"", {{u"\"", kWholeWord}}},
    {"LoneQuotesStay", u"\"cat\"", {{u"\"cat\"", kWholeWord}}},
    {"ReadableEscapes", u"a\\tb\\\\c", {{u"a\tb\\c", kWholeWord}}},
    {"IgnoreTagEndsMarked", u"<b>cat", {{u"\x19" u"b\x18" u"cat", kWholeWord}}},
    {"DoubleSpacesReduced", u"new  york", {{u"new york", kWholeWord}}},
    {"OuterSpacesTrimmed", u"==  york", {{u"york", kWholeWord | kExactCaseFlag}}},
    {"OnlyEndMarksGivesNothing", u"*", {}},
    {"OnlyExactMarkGivesNothing", u"==", {}},
    {"EmptyAlternativeSkipped", u"cat//dog", {{u"cat", kWholeWord}, {u"dog", kWholeWord}}},
};

class SearchWordParseTest : public ::testing::TestWithParam<TParseCase> {};

// Search words, context words, exclusions and tag contexts are typed alike.
std::vector<std::unique_ptr<TBaseSearchItems>> EveryKindOfList() {
  std::vector<std::unique_ptr<TBaseSearchItems>> lists;
  lists.push_back(std::make_unique<TSearchWordItems>(kAngleTags, 1033, true));
  lists.push_back(std::make_unique<TContextWordItems>(kAngleTags, 1033, true));
  lists.push_back(std::make_unique<TExclusionWordItems>(kAngleTags, 1033, true));
  lists.push_back(std::make_unique<TTagContextWordItems>(kAngleTags, 1033, true));
  return lists;
}

TEST_P(SearchWordParseTest, EntryGivesRecordsInTypedOrder) {
  const TParseCase& c = GetParam();
  // The same entry goes through each list class by way of the base pointer, so an override that
  // parsed differently would fail here.
  for (const auto& items : EveryKindOfList()) {
    ASSERT_TRUE(items->AddASearchWord(c.entry));
    // The count is asserted first because the loop below reads records by index. For a case
    // without records this is the whole check.
    ASSERT_EQ(items->Count(), static_cast<int32_t>(c.records.size()));
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const new_search_word_format_rec rec = items->GetSearchWordRec(static_cast<int32_t>(i));
      EXPECT_EQ(rec.search_text, c.records[i].search_text) << "record " << i;
      EXPECT_EQ(rec.flags, c.records[i].flags) << "record " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, SearchWordParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TRefusedCase {
  const char* name;
  std::u16string entry;
  // Only a fragment of the message is compared, so its wording may change as long as the fragment
  // stays.
  std::u16string reason_part;
};

void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.name; }

// In "cat/dog context:=" the part "cat" is valid on its own, yet the count must stay 0: the parts
// are taken together or not at all.
const TRefusedCase kRefusedCases[] = {
    {"ContextWordMissing", u"house context:=", u"context word"},
    {"ContextWordOnlySpaces", u"house context:=  ", u"context word"},
    {"NothingButAnyString", u"~", u"any-string"},
    {"TooLong", std::u16string(1001, u'a'), u"too long"},
    {"OneBadAlternativeRefusesAll", u"cat/dog context:=", u"context word"},
};

class SearchWordRefusedTest : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(SearchWordRefusedTest, NothingAddedAndReasonGiven) {
  const TRefusedCase& c = GetParam();
  TBaseSearchItems items(kAngleTags, 1033, true);
  EXPECT_FALSE(items.AddASearchWord(c.entry));
  EXPECT_EQ(items.Count(), 0);
  EXPECT_NE(items.SyntaxError().find(c.reason_part), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Entries, SearchWordRefusedTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchWordRecordTest, ContextWordIsCutOff) {
  new_search_word_format_rec rec;
  std::u16string error;
  ASSERT_TRUE(MakeSearchWordRecord(u"house context:=big", {1033, {}, false}, rec, error));
  // The space before "context:=" goes as well, leaving "house" and not "house ".
  EXPECT_EQ(rec.search_text, u"house");
  EXPECT_TRUE(rec.has_context_word);
  EXPECT_EQ(rec.sw_context_needed, u"big");
}

TEST(SearchWordRecordTest, CaseCopiesKeepTheLengthOfTheSearchText) {
  new_search_word_format_rec rec;
  std::u16string error;
  ASSERT_TRUE(MakeSearchWordRecord(u"straße b?t", {1033, {}, false}, rec, error));
  EXPECT_EQ(rec.copies[unchanged_copy], u"straße b\x1Ct");
  // Full upper-casing would turn ß into SS and make this copy one character longer than the search
  // text. The ß therefore stays, and positions agree across all the copies; the wildcard code also
  // passes through unchanged.
  EXPECT_EQ(rec.copies[upper_copy], u"STRAßE B\x1CT");
  EXPECT_EQ(rec.copies[lower_copy], u"straße b\x1Ct");
  // Only the first letter of the entry is raised; the "b" after the space stays small.
  EXPECT_EQ(rec.copies[title_copy], u"Straße b\x1Ct");
  EXPECT_EQ(rec.spaces_in_sw, 1);
  EXPECT_TRUE(rec.ambiguous);
}

TEST(SearchWordRecordTest, PlainWordIsNotAmbiguous) {
  new_search_word_format_rec rec;
  std::u16string error;
  ASSERT_TRUE(MakeSearchWordRecord(u"cat", {1033, {}, false}, rec, error));
  EXPECT_FALSE(rec.ambiguous);
  EXPECT_FALSE(rec.contains_a_tag);
}

TEST(SearchWordRecordTest, PreCheckedFormatReadsOnlyEndMarks) {
  new_search_word_format_rec rec;
  std::u16string error;
  // With the last option true, the closing asterisk is still taken off and opens the end, but the
  // question mark stays as typed instead of becoming \x1C. The record must be marked ambiguous all
  // the same.
  ASSERT_TRUE(MakeSearchWordRecord(u"b?t*", {1033, kAngleTags, true}, rec, error));
  EXPECT_EQ(rec.search_text, u"b?t");
  EXPECT_EQ(rec.flags, kAnchoredStartFlag);
  EXPECT_TRUE(rec.ambiguous);
}

TEST(SearchWordRecordTest, LiteralWordKeepsEveryCharacter) {
  // The text starts with an asterisk and ends with "==", which the parser would read as an open
  // start and exact case. Here both stay in the text, and the flags are just the two anchors.
  const new_search_word_format_rec rec = LiteralSearchWordRecord(u"*a/b?#^@~\"c\"==", 1033);
  EXPECT_EQ(rec.search_text, u"*a/b?#^@~\"c\"==");
  EXPECT_EQ(rec.typed_in_widestr, rec.search_text);
  EXPECT_EQ(rec.flags, kWholeWord);
  EXPECT_FALSE(rec.ambiguous);
  EXPECT_EQ(rec.copies[upper_copy], u"*A/B?#^@~\"C\"==");
}

TEST(SearchWordSyntaxTest, TagEndNeedsItsStart) {
  std::u16string s = u"a>b";
  // A closing mark with no opening one before it fails and leaves the string alone.
  EXPECT_FALSE(MarkTagSymbolsInSearchWord(kAngleTags, s));
  EXPECT_EQ(s, u"a>b");
  s = u"<b";
  // This also returns false, but the opening mark has already been replaced by \x19. A caller that
  // needs the typed text after a failure must keep its own copy.
  EXPECT_FALSE(MarkTagSymbolsInSearchWord(kAngleTags, s));
  EXPECT_EQ(s, u"\x19" u"b");
}

TEST(SearchWordSyntaxTest, AngleTagsBecomeCodes) {
  // Only complete pairs are converted, so the unclosed "<d" keeps its bracket. In "<<x>" below,
  // the first bracket pairs with the closing one and the second stays literal.
  EXPECT_EQ(MarkAngleTagsAsControlCodes(u"a <b> c <d"), u"a \x19" u"b\x18 c <d");
  EXPECT_EQ(MarkAngleTagsAsControlCodes(u"<<x>"), u"\x19<x\x18");
}

TEST(SearchWordSyntaxTest, ControlCodesShownForTheLog) {
  // The tag codes turn back into brackets, while \x1D and the tab each become one space, so the
  // length does not change.
  EXPECT_EQ(ControlCodesToVisible(u"\x19" u"b\x18\x1D\t"), u"<b>  ");
}

}  // namespace
}  // namespace qm::textinput
