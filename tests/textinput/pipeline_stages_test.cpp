// Each pre-processing stage's effect on the text and its kinds, for small
// texts read as 8-bit and as UTF-16.
#include <functional>

#include "platform/text/char_kinds.h"
#include "reader_fixture.h"
#include "textinput/kinds_marks.h"

namespace qm::textinput::testing {
namespace {

// Feeds small texts through the reader as 8-bit and as UTF-16 and compares the text and kinds
// words that come out with those expected. A case's setup changes settings, tags and translations
// before the test copies the settings, loads the text markers and prepares the tag lists, so that
// order must hold. Its adjust runs later, on the processor, once the buffer is set up. A last test
// reads the marker counts from the buffer details.
struct TStageSetup {
  TReadingSettings& settings;
  platform::textsett_rec32& text_settings;
  TTextTagHandler& handler;
  TTagsToTranslateList& translations;
};

// The stages overwrite characters in place, so input and expected have the same length and a
// position means the same place in both. Only the positions listed in kinds are checked; an empty
// list leaves the kinds unchecked.
struct TStageCase {
  const char* name;
  std::u16string input;
  std::function<void(TStageSetup&)> setup;
  std::function<void(TCollectingProcessor&)> adjust;
  std::u16string expected;
  std::vector<std::pair<int, uint16_t>> kinds;  // position, exact kinds word
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const TStageCase& c, std::ostream* os) { *os << c.name; }

// Writes to the holder's settings, which the test copies into the reading settings after setup. A
// mark set directly in settings.text_settings would be overwritten by that copy.
void IgnoreAngleTags(TStageSetup& s) {
  s.text_settings.SetIgnoreTagStarts(u"<");
  s.text_settings.SetIgnoreTagEnds(u">");
}

// Fields other than the tag keep their defaults, so a case that needs a pair of tags must set
// tag_type itself.
TStoredTagRec Tag(std::u16string tag) {
  TStoredTagRec rec;
  rec.tag = std::move(tag);
  return rec;
}

// The kinds are taken from the short form, so the character put in place of the long form is
// classified as if it had stood in the text.
TTranslateTagRec Translation(std::u16string long_form, char16_t short_form) {
  return {short_form, platform::CharKindsOf(short_form), std::move(long_form)};
}

// The test calls setup without checking it, and an empty std::function would throw, so cases that
// change nothing still need a callable.
const auto kNoSetup = [](TStageSetup&) {};
const auto kNoAdjust = [](TCollectingProcessor&) {};

// The end is exclusive: Run(2, 5, k) gives positions 2, 3 and 4.
std::vector<std::pair<int, uint16_t>> Run(int from, int to, uint16_t kind) {
  std::vector<std::pair<int, uint16_t>> run;
  for (int i = from; i < to; ++i) run.emplace_back(i, kind);
  return run;
}

std::vector<std::pair<int, uint16_t>> Joined(std::vector<std::pair<int, uint16_t>> a,
                                              const std::vector<std::pair<int, uint16_t>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const TStageCase kStageCases[] = {
    {"IgnoreTagInsideAWordIsRemoved", u"wo<i>rd", IgnoreAngleTags, kNoAdjust, u"wo   rd", Run(2, 5, kMarkupKind)},
    {"IgnoreTagInsideAWordIsMarked", u"wo<i>rd", IgnoreAngleTags,
     [](TCollectingProcessor& p) { p.Removing_IgnoreTags = false; }, u"wo\x19i\x18rd", Run(2, 5, kMarkupKind)},
    {"TagLongerThanTheSpanStays", u"a <long> b",
     [](TStageSetup& s) {
       IgnoreAngleTags(s);
       // The closing bracket stands at 7, five places after the opening one at 2, which is beyond
       // a span of 3, so nothing is removed.
       s.settings.ignore_tags_span = 3;
     },
     kNoAdjust, u"a <long> b", {}},
    {"SecondStartCharacterEndsTheLookAhead", u"x <a<b> y", IgnoreAngleTags, kNoAdjust, u"x <a    y",
     Run(4, 7, kMarkupKind)},
    {"IgnoreTagsBackToBackAndAtTheEnd", u"<a><b>x <c>", IgnoreAngleTags, kNoAdjust, u"      x    ",
     Joined(Run(0, 6, kMarkupKind), Run(8, 11, kMarkupKind))},
    // The blank a tag's end becomes starts the next tag.
    {"BlankedEndStartsATagWhereBlanksStartTags", u"a b|c|",
     [](TStageSetup& s) {
       // The first tag takes positions 1 to 3. The bar at 3 is then a blank and opens a second tag
       // that runs to the bar at 5, so the c at 4 goes as well.
       s.text_settings.SetIgnoreTagStarts(u" ");
       s.text_settings.SetIgnoreTagEnds(u"|");
     },
     kNoAdjust, u"a     ", Run(1, 6, kMarkupKind)},
    {"TextMarkerInsideATagEndsTheLookAhead", u"x [a<p>b] y",
     [](TStageSetup& s) {
       s.text_settings.SetIgnoreTagStarts(u"[");
       s.text_settings.SetIgnoreTagEnds(u"]");
       // The marker begins at 4, between the brackets at 2 and 8. The search from the opening
       // bracket stops there, so both brackets keep their ordinary kinds.
       s.text_settings.SetMarkerText(16, u"<p>");
     },
     kNoAdjust, u"x [a<p>b] y", {{2, platform::CharKindsOf(u'[')}, {8, platform::CharKindsOf(u']')}}},
    {"FullStopBetweenLettersBecomesASpace", u"a.b c", kNoSetup, kNoAdjust, u"a b c", {}},
    {"FullStopsAtTheEdgesStay", u".a.b.", kNoSetup, kNoAdjust, u".a b.", {}},
    {"AllowedCharacterOnlyBetweenLettersJoinsTheWord", u"'twas dogs' it's",
     [](TStageSetup& s) { s.text_settings.SetWordSymbols(u"'"); }, kNoAdjust, u"'twas dogs' it's",
     {{0, platform::CharKindsOf(u'\'')}, {10, platform::CharKindsOf(u'\'')},
      {14, platform::kCharAlpha | platform::kCharDefined}}},
    {"AllowedMiddleCharacterStays", u"a.b c", [](TStageSetup& s) { s.text_settings.SetWordSymbols(u"."); },
     kNoAdjust, u"a.b c", {{1, platform::kCharAlpha | platform::kCharDefined}}},
    {"HyphenIsAllowedUnlessItSeparatesWords", u"well-known", kNoSetup, kNoAdjust, u"well-known",
     {{4, platform::kCharAlpha | platform::kCharDefined}}},
    {"HyphenSeparatesWordsWhenAsked", u"well-known",
     [](TStageSetup& s) { s.text_settings.SetHyphensSeparateWords(true); }, kNoAdjust, u"well known", {}},
    {"HeaderIsCutThroughTheFirstAlternativeInSettingOrder", u"aa STOP bb end cc",
     [](TStageSetup& s) { s.settings.end_of_text_header = u"END;STOP"; }, kNoAdjust,
     u"               cc", Run(0, 14, kCutHeaderKind)},
    {"KeptTagGetsItsIndex", u"a <b>bold c",
     [](TStageSetup& s) {
       s.settings.tags_wanted = true;
       // Takes index 0, so the tag that does occur in the text has index 1 and the expected kind
       // is kKeptTagKind + 1. With one tag alone, an index that was never added would go
       // unnoticed.
       s.handler.Add(Tag(u"<x>"));
       s.handler.Add(Tag(u"<b>"));
     },
     kNoAdjust, u"a <b>bold c", Run(2, 5, kKeptTagKind + 1)},
    {"WildcardKeepTag", u"a <p n=12>x",
     [](TStageSetup& s) {
       s.settings.tags_wanted = true;
       // The # stands for the digits 12, so the tag covers positions 2 to 9. It is the only kept
       // tag, with index 0, and nothing is added to kKeptTagKind.
       s.handler.Add(Tag(u"<p n=#>"));
     },
     kNoAdjust, u"a <p n=12>x", Run(2, 10, kKeptTagKind)},
    {"ExcludedTagTakesTheTextBetween", u"a <note>gone</note> b",
     [](TStageSetup& s) {
       s.settings.tags_exclude_wanted = true;
       // One string holds the opening and the closing part, and the type set below makes them a
       // pair. Positions 2 to 18 are blanked: the opening part, the word between and the closing
       // part.
       TStoredTagRec rec = Tag(u"<note></note>");
       rec.tag_type = TTag_OnOffUnique::on_middle_and_off_again_tag;
       s.handler.ExcludeList().Add(rec);
     },
     kNoAdjust, u"a                   b", Run(2, 19, kMarkupKind)},
    {"ExcludedTagWithoutClosingPartGoesAlone", u"a <br/> b",
     [](TStageSetup& s) {
       s.settings.tags_exclude_wanted = true;
       s.handler.ExcludeList().Add(Tag(u"<br/>"));
     },
     kNoAdjust, u"a       b", Run(2, 7, kMarkupKind)},
    {"TranslationLeavesOneCharacter", u"A &amp; B",
     [](TStageSetup& s) {
       s.settings.tags_translate_wanted = true;
       // The long form fills positions 2 to 6. The short form goes to 2 with its own kinds, and
       // the four places left over become blanks of kMarkupKind.
       s.translations.Add(Translation(u"&amp;", u'&'));
     },
     kNoAdjust, u"A &     B", Joined({{2, platform::CharKindsOf(u'&')}}, Run(3, 7, kMarkupKind))},
    {"AdjacentOneCharacterTranslations", u"xqqx",
     [](TStageSetup& s) {
       s.settings.tags_translate_wanted = true;
       // A long form of one character leaves no blanks behind it, so the second q must be found
       // directly after the first was replaced.
       s.translations.Add(Translation(u"q", u'k'));
     },
     kNoAdjust, u"xkkx", {{1, platform::CharKindsOf(u'k')}, {2, platform::CharKindsOf(u'k')}}},
    {"SentenceEnds", u"Go. Now a. b 3.5 ok?! Yes",
     [](TStageSetup& s) { s.text_settings.SetMarkerAutomatic(15, true); }, kNoAdjust,
     u"Go. Now a. b 3 5 ok?! Yes", {{2, kSentenceEndKind}, {19, kSentenceEndKind}}},
    {"TextMarkerMarksEveryOccurrence", u"<p>one <p>two",
     [](TStageSetup& s) { s.text_settings.SetMarkerText(16, u"<p>"); }, kNoAdjust, u"<p>one <p>two",
     Joined(Joined({{0, kTextMarkerKind + 16}}, Run(1, 3, kTextMarkerKind)),
            Joined({{7, kTextMarkerKind + 16}}, Run(8, 10, kTextMarkerKind)))},
    {"FailedWildcardMarkerDoesNotHideLaterOnes", u"<s x> <s 12> end",
     [](TStageSetup& s) { s.text_settings.SetMarkerText(17, u"<s #>"); }, kNoAdjust, u"<s x> <s 12> end",
     Joined({{6, kTextMarkerKind + 17}}, Run(7, 12, kTextMarkerKind))},
};

class PipelineStageTest : public ReaderTest, public ::testing::WithParamInterface<std::tuple<TStageCase, bool>> {};

TEST_P(PipelineStageTest, GivesTheExpectedTextAndKinds) {
  const auto& [c, unicode] = GetParam();
  // Uses the same language and code page as the fixture's handler_.
  TTagsToTranslateList translations(1033, 1252);
  TStageSetup setup{settings_, holder_settings_, handler_, translations};
  c.setup(setup);
  // Comes after setup, so no case can override the encoding under test, and before the copy, so
  // both sets of settings agree on it.
  holder_settings_.SetMustUseUnicode(unicode);
  settings_.text_settings = holder_settings_;
  int headers_cut = 0;
  settings_.on_end_of_text_header_cut = [&] { ++headers_cut; };
  // The markers are loaded from settings_, so this has to follow the copy above. The three calls
  // after it need the tags and translations that setup added.
  handler_.LoadCurrentTextMarkers(settings_);
  handler_.PrepareKeepTags();
  handler_.PrepareExcludeTags();
  handler_.PrepareTranslationTags(translations);

  auto p = Processor(WriteText("stage.txt", unicode ? Utf16(c.input, false) : Cp1252(c.input)));
  ASSERT_TRUE(Read(*p, c.adjust));
  // Positions in a case count from the start of the text, so they fit the first chunk only if it
  // holds everything.
  ASSERT_EQ(p->chunks.size(), 1u);
  const TSeenChunk& chunk = p->chunks[0];
  EXPECT_EQ(chunk.unicode, unicode);
  // The reader ends the text with one blank of its own, which the cases leave out of expected.
  EXPECT_EQ(chunk.text, c.expected + u" ");
  for (const auto& [position, kind] : c.kinds)
    EXPECT_EQ(chunk.kinds[static_cast<std::size_t>(position)], kind) << "at " << position;
  // A case that sets a header must have it cut exactly once, and the others must not call back at
  // all.
  EXPECT_EQ(headers_cut, settings_.end_of_text_header.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, PipelineStageTest, ::testing::Combine(::testing::ValuesIn(kStageCases), ::testing::Bool()),
                         [](const auto& info) {
                           // The suffix tells the two runs of a case apart. GoogleTest accepts
                           // only unique names made of letters, digits and underscores.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Utf16" : "_8bit");
                         });

TEST_F(ReaderTest, MarkerCountsReachTheBufferDetails) {
  holder_settings_.SetMarkerAutomatic(15, true);
  holder_settings_.SetMarkerText(16, u"<p>");
  settings_.text_settings = holder_settings_;
  handler_.LoadCurrentTextMarkers(settings_);
  auto p = Processor(WriteText("counts.txt", "<p>One. Two! <p>Three\n"));
  ASSERT_TRUE(Read(*p));
  // The array begins with marker 14, so marker 15 is at index 1 and marker 16 at index 2. The full
  // stop and the exclamation mark give two sentence ends; Three has no end mark and adds none.
  EXPECT_EQ(p->BufferDetails().ArrayOfTextMarkersFound[15 - 14], 2);
  EXPECT_EQ(p->BufferDetails().ArrayOfTextMarkersFound[16 - 14], 2);
}

}  // namespace
}  // namespace qm::textinput::testing
