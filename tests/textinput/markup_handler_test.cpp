// The markup handler and buffer routines on hand-made chunks: translations
// in 8-bit text, sentence ends of other scripts, tags marked for the
// concordance, section starts, and the filters the tools may switch on.
#include <gtest/gtest.h>

#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "tests/textinput/chunk_fixture.h"
#include "textinput/buffer_filters.h"
#include "textinput/kinds_marks.h"
#include "textinput/text_tag_handler.h"

namespace qm::textinput {
namespace {

using testing::ChunkOf;
using testing::TextOf;

// Builds a stored tag. The description matters to the handler: "section" makes it a section tag,
// as the section test below relies on.
TStoredTagRec Tag(std::u16string tag, std::u16string description = u"") {
  TStoredTagRec rec;
  rec.tag = std::move(tag);
  rec.description = std::move(description);
  return rec;
}

TEST(MarkupHandler, ATranslationTheCodePageCannotHoldLeavesTheEntity) {
  TTextTagHandler handler(platform::tool_type::KeyWordsTool, 1033, 1252);
  TTagsToTranslateList list(1033, 1252);
  list.Add({u'\u03B1', platform::CharKindsOf(u'\u03B1'), u"&alpha;"});
  list.Add({u'\u00E9', platform::CharKindsOf(u'\u00E9'), u"&eacute;"});
  handler.PrepareTranslationTags(list);

  TChunkText narrow = ChunkOf(u"&alpha; caf&eacute;", false);
  // Code page 1252 has é but no alpha, so only one entity is translated in 8-bit text and the
  // other stays as typed.
  EXPECT_EQ(handler.CheckBufferForTranslationTags(narrow), 1);
  // A translation keeps the text's length: the 8 characters of "&eacute;" become é and 7 blanks,
  // so later positions do not shift.
  EXPECT_EQ(TextOf(narrow), u"&alpha; caf\u00E9       ");

  TChunkText wide = ChunkOf(u"&alpha; caf&eacute;", true);
  EXPECT_EQ(handler.CheckBufferForTranslationTags(wide), 2);
  EXPECT_EQ(TextOf(wide), u"\u03B1       caf\u00E9       ");
}

struct TSentenceCase {
  const char* name;
  std::u16string text;
  // Positions in the chunk whose kind must become kSentenceEndKind, in rising order.
  std::vector<int> ends;
};

void PrintTo(const TSentenceCase& c, std::ostream* os) { *os << c.name; }

class SentenceEndTest : public ::testing::TestWithParam<TSentenceCase> {};

// Checks the returned count against the marks themselves, so an end counted twice or marked
// without being counted fails.
TEST_P(SentenceEndTest, MarksEachEndOnce) {
  TTextTagHandler handler(platform::tool_type::KeyWordsTool, 1033, 1252);
  TChunkText chunk = ChunkOf(GetParam().text, true);
  EXPECT_EQ(handler.MarkSentenceEnds(chunk), static_cast<int32_t>(GetParam().ends.size()));
  std::vector<int> ends;
  for (int i = 0; i < chunk.Count(); ++i)
    if (chunk.kinds[static_cast<std::size_t>(i)] == kSentenceEndKind) ends.push_back(i);
  EXPECT_EQ(ends, GetParam().ends);
}

// Terminators with no letter between them share the decision of the next letter, and only the
// first is marked. In "1!2!3! Go. 4.5!6! yes" the first three meet the capital G, giving one end
// at 1; those from 9 on meet the small y, giving none. Letters without case, as in Chinese or
// Arabic, allow an end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SentenceEndTest,
    ::testing::Values(TSentenceCase{"LowerCaseNextWordIsNoEnd", u"a. b", {}},
                      TSentenceCase{"CapitalNextWordIsAnEnd", u"a. B", {1}},
                      TSentenceCase{"DecimalPointIsNoEnd", u"3.5 Then", {}},
                      TSentenceCase{"RunOfTerminatorsCountsOnce", u"Why?! Yes", {3}},
                      TSentenceCase{"EndOfTextCounts", u"The end.", {7}},
                      TSentenceCase{"EndOfTextAfterATagCounts", u"Etc.\r\n<b>", {3}},
                      TSentenceCase{"RunsWithoutLettersShareTheirNextLetter", u"1!2!3! Go. 4.5!6! yes", {1}},
                      TSentenceCase{"TagsAreSkipped", u"Stop. <p>Go", {4}},
                      TSentenceCase{"LessThanSignIsNoTag", u"If a < b. Then c > d. End", {8, 20}},
                      TSentenceCase{"IdeographicFullStop", u"\u4F60\u597D\u3002\u518D\u89C1", {2}},
                      TSentenceCase{"ArabicQuestionMark", u"\u0645\u0627\u061F \u0644\u0627", {2}}),
    [](const auto& info) { return std::string(info.param.name); });

// In a chunk the text goes on after, the walk says where it does not rest:
// inside the tags it passes over, after an end up to the last terminator
// before the next letter, and from a terminator or tag that what follows
// the chunk decides; nothing after that is decided.
TEST(MarkupHandler, SentenceWalkTellsWhereItDoesNotRest) {
  struct TUnrestCase {
    const char* name;
    std::u16string text;
    std::vector<int> ends;
    // Half-open spans: the tag in "a <b> c" fills 2 to 4 and is given as {2, 5}. A span left open
    // by the chunk's end goes one past its length: "x <tag y" has 8 characters and gives {2, 9}.
    TUnrestSpans unrest;
  };
  const TUnrestCase cases[] = {
      {"a tag passed over", u"a <b> c", {}, {{2, 5}}},
      {"inside a tag after an end", u"Stop. <p>Go on", {4}, {{6, 9}}},
      {"up to the last terminator after an end", u"Stop?! 1. <p>Go on", {4}, {{10, 13}, {4, 9}}},
      {"a terminator the next chunk decides", u"A. b. C.\r\n", {4}, {{7, 11}}},
      {"a full stop before the chunk's end", u"Pi is 3.", {}, {{7, 9}}},
      {"a tag the chunk does not close", u"x <tag y", {}, {{2, 9}}},
  };
  for (const TUnrestCase& c : cases) {
    TTextTagHandler handler(platform::tool_type::KeyWordsTool, 1033, 1252);
    TChunkText chunk = ChunkOf(c.text, true);
    TUnrestSpans unrest;
    // Passing the spans also changes how the chunk's end is taken. The last full stop of "A. b.
    // C." is left undecided here, whereas without them a terminator at the end of the text is
    // marked.
    handler.MarkSentenceEnds(chunk, &unrest);
    std::vector<int> ends;
    for (int i = 0; i < chunk.Count(); ++i)
      if (chunk.kinds[static_cast<std::size_t>(i)] == kSentenceEndKind) ends.push_back(i);
    EXPECT_EQ(ends, c.ends) << c.name;
    EXPECT_EQ(unrest, c.unrest) << c.name;
  }
}

TEST(MarkupHandler, ConcordanceTagsAreSoughtInTheirMarkedForm) {
  TConcordTextTagHandler handler(platform::tool_type::ConcordanceTool, 1033, 1252);
  handler.Add(Tag(u"<b>"));
  handler.PrepareKeepTags();
  // After this the handler looks for "<b>" with \x19 in place of "<" and \x18 in place of ">", the
  // form the chunk below has.
  handler.ConvertToTag_on_in_sw_symbols();
  for (bool unicode : {false, true}) {
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // \x19. The marked tag lies at 2 to 4.
    TChunkText chunk = ChunkOf(u"a \x19" u"b\x18 c", unicode);
    EXPECT_EQ(handler.CheckBufferForTagFileMarkup(TTagHandleOperation::ttho_keep, false, chunk, 100, 0), 1);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(chunk.kinds[static_cast<std::size_t>(i)], kKeptTagKind);
  }
}

TEST(MarkupHandler, SectionTagsAreStoredByTheirBytePositionInTheFile) {
  TTextTagHandler handler(platform::tool_type::KeyWordsTool, 1033, 1252);
  handler.Add(Tag(u"<b>"));
  // The star lets one stored tag match both "<div id=2>" and the bare "<div>".
  handler.Add(Tag(u"<div*>", u"section"));
  handler.PrepareKeepTags();
  EXPECT_TRUE(handler.HasSectionTags);
  TSectionStartsList starts;
  TTagsFoundArray found{};
  handler.AttachBufferDetails(&found, &starts);
  handler.FileBytePos = 1000;

  TChunkText chunk = ChunkOf(u"<div id=2> x <b>y <div>", true);
  handler.CheckBufferForTagFileMarkup(TTagHandleOperation::ttho_keep, true, chunk, 100, 1);
  ASSERT_EQ(starts.Count(), 2);
  EXPECT_EQ(starts.Item(0).byte_position, 1000 + 0 * 2 + 2);
  // The second div starts at character 18 and each character takes two bytes, so the expected
  // value is 1000 + 36 + 2 = 1038.
  EXPECT_EQ(starts.Item(1).byte_position, 1000 + 18 * 2 + 2);
  EXPECT_EQ(chunk.kinds[13], platform::CharKindsOf(u'<'));  // <b> takes no part when storing
  // The handler was declared before the two locals it points to and so outlives them; it is
  // detached before they are destroyed.
  handler.AttachBufferDetails(nullptr, nullptr);
}

TEST(BufferFilters, NumbersSpacesAndReplacements) {
  TChunkText chunk = ChunkOf(u"ab 12x cd 3", true);
  // Counts words, not digits: "12x" and "3" are removed. A word that starts with a digit loses the
  // kinds of all its characters, its letter at 5 included.
  EXPECT_EQ(RemoveNumbers(chunk.kinds, chunk.Count()), 2);
  EXPECT_EQ(chunk.kinds[3], 0);
  EXPECT_EQ(chunk.kinds[5], 0);
  EXPECT_NE(chunk.kinds[7], 0);
  EXPECT_EQ(chunk.kinds[10], 0);

  chunk = ChunkOf(u"a<x>b", false);
  // The end is exclusive: 1 to 4 covers "<x>" and leaves the b at 4 alone.
  BlankOutSomeBytes(chunk.text8, chunk.kinds, 1, 4, kMarkupKind);
  BlankOutUnwanteds(0, chunk.text8, chunk.kinds, kMarkupKind, '_', 2);
  EXPECT_EQ(chunk.text8, "a __b");
  EXPECT_EQ(ShrinkOutUnwanteds(chunk.text8, chunk.kinds, kMarkupKind), 2);
  EXPECT_EQ(chunk.text8, "ab");
  EXPECT_EQ(chunk.kinds.size(), 4u);  // still two words past the text
  // The kinds must be closed up together with the text, or the b, now at 1, would be described by
  // the kind of a removed character.
  EXPECT_EQ(chunk.kinds[1], platform::CharKindsOf(u'b'));

  chunk = ChunkOf(u"a\tb\x01" u"c", true);
  // Tab and \x01 are both control characters, so each becomes a blank and the length stays the
  // same.
  BlankOutUnwantedsTest(chunk.text16, chunk.kinds, platform::kCharControl);
  EXPECT_EQ(chunk.text16, u"a b c");
}

// Cut where TagPartPlaces tells, the tags are blanked part by part as
// they are in the whole: tags of every length, starts without an end, a
// second start, tags over the span and markup inside them, in either width.
TEST(BufferFilters, TagsBlankedInPartsAreThoseBlankedWhole) {
  const std::u16string pieces[] = {u"<a href=\"#\">ab</a>, ", u"x<y", u"<<b>", u"> ", u"<unended ", u"word ",
                                   u"<" + std::u16string(40, u'l') + u">", u"<m>"};
  std::u16string text;
  for (std::size_t i = 0; text.size() < 50000; i = (i * 7 + 3) % std::size(pieces)) text += pieces[i];
  constexpr int32_t kSpan = 30;
  for (const bool unicode : {false, true}) {
    TChunkText whole = ChunkOf(text, unicode);
    // Markup an earlier stage left, inside some "<m>" tags.
    for (std::size_t at = 0; (at = text.find(u"<m>", at)) != std::u16string::npos; at += 300)
      whole.kinds[at + 1] = kMarkupKind;
    // Copied before the whole text is blanked, so each division into parts starts from the same
    // untouched text and kinds.
    TChunkText parted = whole;
    VisitText(whole, [&](auto& t) { BlankUnwantedTags(u'<', u'>', t, whole.kinds, kSpan); });
    for (const int32_t parts : {2, 3, 8, 13}) {
      TChunkText chunk = parted;
      VisitText(chunk, [&](auto& t) {
        // Dividing into n parts needs n - 1 places. Each lies just past a closing ">", so no cut
        // falls inside a tag that ends there.
        const std::vector<int32_t> places = TagPartPlaces(t, u'<', u'>', parts);
        EXPECT_EQ(places.size(), static_cast<std::size_t>(parts - 1));
        std::size_t from = 0;
        for (const int32_t place : places) {
          EXPECT_EQ(t[static_cast<std::size_t>(place) - 1], '>');
          // Works on the half-open range from one place to the next. The call after the loop gives
          // no end and so covers the rest of the text.
          BlankUnwantedTags(u'<', u'>', t, chunk.kinds, kSpan, from, static_cast<std::size_t>(place));
          from = static_cast<std::size_t>(place);
        }
        BlankUnwantedTags(u'<', u'>', t, chunk.kinds, kSpan, from);
      });
      EXPECT_EQ(TextOf(chunk), TextOf(whole)) << parts << " parts, unicode " << unicode;
      // The kinds are compared as well as the text, since blanking changes both.
      EXPECT_EQ(chunk.kinds, whole.kinds) << parts << " parts, unicode " << unicode;
    }
  }
}

}  // namespace
}  // namespace qm::textinput
