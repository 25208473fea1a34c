// Choosing whole texts by criteria, selecting parts within a text and
// cutting line starts.
#include <algorithm>
#include <functional>

#include "platform/text/char_kinds.h"
#include "reader_fixture.h"
#include "tests/textinput/chunk_fixture.h"

namespace qm::textinput::testing {
namespace {

TSelectionRecord Selection(std::u16string text, std::u16string follow_up = u"", std::u16string pattern = u"") {
  TSelectionRecord rec;
  // The length is read before the next line moves the text away; afterwards the parameter's
  // content is unspecified. The same holds for test_pattern, which is set before pattern is moved.
  rec.length = static_cast<int32_t>(text.size());
  rec.text = std::move(text);
  rec.follow_up = std::move(follow_up);
  rec.test_pattern = !pattern.empty();
  rec.pattern = std::move(pattern);
  return rec;
}

struct TCriteriaCase {
  const char* name;
  // The int is a one-based position in select_at_all; the test subtracts 1 to index it.
  std::vector<std::pair<int, TSelectionRecord>> criteria;
  std::u16string text;
  bool rejected;
};

void PrintTo(const TCriteriaCase& c, std::ostream* os) { *os << c.name; }

const std::u16string kDigits(1, u'\x1B');

// The rows show how positions combine. 1 and 2 act as one group, where either text is enough; 1
// and 4 lie in different groups, so both must be found. 13 and 20 hold forbidden texts, and one of
// those found rejects the text even when the required ones are there. In the pattern rows one \x1B
// stands for a run of digits: after "No." the pattern takes "42" and then needs the space.
const TCriteriaCase kCriteriaCases[] = {
    {"NothingRequiredNothingForbidden", {{13, Selection(u"secret")}}, u"plain words", false},
    {"TwoGroupsOnlyOneFound", {{1, Selection(u"alpha")}, {4, Selection(u"beta")}}, u"alpha only", true},
    {"OneOfAGroupSuffices", {{1, Selection(u"alpha")}, {2, Selection(u"beta")}}, u"beta only", false},
    {"EveryUsedGroupFound", {{1, Selection(u"alpha")}, {4, Selection(u"beta")}}, u"alpha and beta", false},
    {"NoneOfThePresentFound", {{1, Selection(u"alpha")}}, u"gamma", true},
    {"ForbiddenWinsOverRequired", {{1, Selection(u"alpha")}, {20, Selection(u"draft")}}, u"alpha draft", true},
    {"MatchIsCaseSensitive", {{1, Selection(u"Alpha")}}, u"alpha", true},
    {"FollowUpMustComeAfter", {{1, Selection(u"Author:", u"Smith")}}, u"Smith, Author: Jones", true},
    {"FollowUpFound", {{1, Selection(u"Author:", u"Smith")}}, u"Author: Jo Smith", false},
    {"PatternOfDigitsMatches", {{1, Selection(u"No.", u"", kDigits + u" ")}}, u"see No.42 here", false},
    {"PatternOfDigitsFails", {{1, Selection(u"No.", u"", kDigits)}}, u"see No.x here", true},
    {"PatternOfALetter", {{1, Selection(u"id=", u"", std::u16string(1, u'\x1E'))}}, u"id=7", true},
};

class SelectionCriteriaTest : public ReaderTest, public ::testing::WithParamInterface<TCriteriaCase> {};

TEST_P(SelectionCriteriaTest, AcceptsOrRejectsTheWholeText) {
  const TCriteriaCase& c = GetParam();
  settings_.text_selecting_at_all = true;
  for (const auto& [number, rec] : c.criteria) settings_.select_at_all[static_cast<std::size_t>(number - 1)] = rec;
  auto p = Processor(WriteText("chosen.txt", Cp1252(c.text)), true);
  // Reading must succeed for rejected texts too: a rejection is reported through FileHandledInfo
  // and is not a failed read.
  ASSERT_TRUE(Read(*p));
  EXPECT_EQ(p->FileHandledInfo().rejected, c.rejected);
  EXPECT_EQ(p->chunks.empty(), c.rejected);
  // Selection by criteria is never cached.
  EXPECT_FALSE(fs::exists(folder_ / "chosen.txt.QMpreparsed"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionCriteriaTest, ::testing::ValuesIn(kCriteriaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- selecting within texts and cutting line starts ------------------------

struct TWithinCase {
  const char* name;
  // A function rather than a ready-made settings object, so that a row can combine several calls
  // of Pair.
  std::function<void(TReadingSettings&)> setup;
  std::u16string text;
  std::u16string expected;  // blanked characters as spaces
};

void PrintTo(const TWithinCase& c, std::ostream* os) { *os << c.name; }

// A pair takes two neighbouring slots, the start at start_context and the end right after it. Pair
// 1 fills indexes 0 and 1 and pair 3 fills 2 and 3, so start contexts must be at least two apart
// or one pair overwrites half of another.
void Pair(TReadingSettings& s, int start_context, std::u16string start, std::u16string end) {
  s.text_selecting_within = true;
  s.select_within[static_cast<std::size_t>(start_context - 1)] = Selection(std::move(start));
  s.select_within[static_cast<std::size_t>(start_context)] = Selection(std::move(end));
}

// A positive value cuts that many characters from each line, though the rows show the
// one-character line "x" left whole. -1 cuts up to the first letter and -2 through the first tab,
// leaving a line without a tab alone.
void CutLines(TReadingSettings& s, int32_t how) { s.cut_start_of_text_line = how; }

// In expected, "~" stands for a character blanked with kinds 0.
const TWithinCase kWithinCases[] = {
    {"KeepPairOccurringTwice", [](TReadingSettings& s) { Pair(s, 1, u"<body>", u"</body>"); },
     u"head <body>one</body> mid <body>two</body> tail", u"~~~~~<body>one~~~~~~~~~~~~<body>two~~~~~~~~~~~~"},
    {"KeepPairsWhoseSpansComeInAnotherOrder",
     [](TReadingSettings& s) {
       // The pair set first matches later in the text: "[b" starts at 14 and "[a" at 2. Blanking
       // in pair order instead of text order would wipe a span that should stay. A kept span
       // includes its start mark but not its end mark.
       Pair(s, 1, u"[b", u"b]");
       Pair(s, 3, u"[a", u"a]");
     },
     u"x [a 1 a] mid [b 2 b] y", u"~~[a 1 ~~~~~~~[b 2 ~~~~"},
    {"OverlappingKeepPairs",
     [](TReadingSettings& s) {
       // The spans run from 2 to 9 and from 6 to 13, and their union is kept. The "}" at 10 ends
       // the first span but survives because it lies inside the second.
       Pair(s, 1, u"{", u"}");
       Pair(s, 3, u"(", u")");
     },
     u"a { b ( c } d ) e", u"~~{ b ( c } d ~~~"},
    {"CutPairRemovesOnlyWhatLiesBetween", [](TReadingSettings& s) { Pair(s, 15, u"[", u"]"); },
     u"keep [cut this] keep", u"keep ~~~~~~~~~] keep"},
    {"EndNotFoundKeepsTheTextWhole", [](TReadingSettings& s) { Pair(s, 1, u"<body>", u"</body>"); },
     u"head <body>one", u"head <body>one"},
    {"CutThreeCharacters", [](TReadingSettings& s) { CutLines(s, 3); }, u"01 first\n02 second\nx\n",
     u"~~~first\n~~~second\nx\n"},
    {"CutUpToTheFirstLetter", [](TReadingSettings& s) { CutLines(s, -1); }, u"12. first\n  second\n",
     u"~~~~first\n~~second\n"},
    {"CutThroughTheFirstTab", [](TReadingSettings& s) { CutLines(s, -2); }, u"A:\tfirst\nno tab\nB\tc",
     u"~~~first\nno tab\n~~c"},
};

class SelectWithinTest : public ::testing::TestWithParam<std::tuple<TWithinCase, bool>> {};

TEST_P(SelectWithinTest, BlanksWhatIsNotWanted) {
  const auto& [c, unicode] = GetParam();
  TReadingSettings settings;
  c.setup(settings);
  TTextTagHandler handler(platform::tool_type::KeyWordsTool, 1033, 1252);
  // The handler takes its markers from the settings here, so this must follow setup and precede
  // the blanking.
  handler.LoadCurrentTextMarkers(settings);

  TChunkText chunk = ChunkOf(c.text, unicode);
  // The chunk is changed in place, so the kinds are copied first to show that kept characters
  // retain theirs.
  const std::vector<uint16_t> before = chunk.kinds;

  handler.HandleOnlyPartsOfText(chunk);
  const std::u16string after = TextOf(chunk);
  std::u16string expected = c.expected;
  // Only the copy loses its "~" signs. c.expected keeps them, since a blanked character and a
  // space that was in the text look alike and only the sign tells which must have kinds 0.
  std::replace(expected.begin(), expected.end(), u'~', u' ');
  EXPECT_EQ(after, expected);
  // The loop indexes c.expected by positions in c.text, so each row must write both with the same
  // length.
  for (std::size_t i = 0; i < c.text.size(); ++i)
    EXPECT_EQ(chunk.kinds[i], c.expected[i] == u'~' ? 0 : before[i]) << "at " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectWithinTest, ::testing::Combine(::testing::ValuesIn(kWithinCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Utf16" : "_8bit");
                         });

TEST_F(ReaderTest, SelectingWithinRunsInThePipelineAndIsNeverCached) {
  Pair(settings_, 1, u"<body>", u"</body>");
  // The settings changed after the fixture was set up, so its handler has to load the markers
  // again before the read.
  handler_.LoadCurrentTextMarkers(settings_);
  auto p = Processor(WriteText("within.txt", "head <body> one</body> tail"), true);
  ASSERT_TRUE(Read(*p));
  ASSERT_EQ(p->chunks.size(), 1u);
  // Blanking keeps every position: "head " becomes five spaces. The thirteen at the end are the
  // twelve characters of "</body> tail" and one more that the chunk holds after them.
  EXPECT_EQ(p->chunks[0].text, u"     <body> one" + std::u16string(13, u' '));
  EXPECT_FALSE(fs::exists(folder_ / "within.txt.QMpreparsed"));
}

}  // namespace
}  // namespace qm::textinput::testing
