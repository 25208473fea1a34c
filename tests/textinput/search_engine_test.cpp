// The search engine's hits in small buffers of both widths: positions,
// lengths, limits, case, wildcards, word edges by the text settings, skipped
// markup and punctuation, jump-to offsets and the hit report.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/text/char_kinds.h"
#include "textinput/buffer_processor.h"
#include "textinput/kinds_marks.h"
#include "textinput/search_engine.h"
#include "textinput/search_word_items.h"
#include "textinput/search_word_syntax.h"
#include "textinput/text_input_error.h"

namespace qm::textinput {
namespace {

// Runs the search engine over short literal buffers and compares what its hit event reports with
// hits worked out by hand. A typed entry is parsed into a word record, the engine is given a view
// of the buffer and an event, and SearchAndDo then calls the event once per hit, where a collector
// stores it. The simple cases let the engine classify the characters itself; the chunk cases hand
// over kinds with markup, sentence or heading marks written in. Jump offset, stop level, log
// switch and sentence callback are globals, so whoever sets one must put it back before the next
// test.
constexpr uint32_t kEnglish = 1033;

// The two lengths differ when something is passed over inside a hit: "cat" found in "c<i>at" spans
// 6 characters, of which 3 matched exactly.
struct THit {
  int32_t position;
  int32_t characters;
  int32_t exact;
  bool operator==(const THit&) const = default;
};

std::ostream& operator<<(std::ostream& os, const THit& h) {
  return os << "{" << h.position << ", " << h.characters << ", " << h.exact << "}";
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
// failed parse the test is marked failed but goes on with the record as it was left.
new_search_word_format_rec Word(const std::u16string& entry) {
  new_search_word_format_rec rec;
  std::u16string error;
  EXPECT_TRUE(MakeSearchWordRecord(entry, {kEnglish, {}, false}, rec, error));
  return rec;
}

// Cuts each UTF-16 unit to one byte, so it is fit for ASCII only. Texts with accents spell out
// their bytes in their own tests instead.
std::string Narrow(const std::u16string& ascii) { return std::string(ascii.begin(), ascii.end()); }

// Collects the hits of an engine; the receiver may be given a verdict.
struct TCollector {
  std::vector<THit> hits;
  std::vector<TSearchFound_Rec> reports;
  // Left empty, it accepts the hit. A test sets it to refuse hits, stop the engine or move the
  // jump offset from inside the event.
  std::function<bool(TSearchAndDoEngine&, TSearchFound_Rec&)> verdict;

  // The event holds a pointer to this collector, which must therefore stay in place until the
  // search is over. A hit is stored before the verdict is asked, so refused hits are in the list
  // too, and a verdict that reads hits.size() already counts the current one.
  TSearchFoundEvent Event() {
    return [this](TSearchAndDoEngine& sender, TSearchFound_Rec& hit) {
      hits.push_back({hit.hit_pos_in_characters, hit.hit_characters, hit.exact_hit_len});
      reports.push_back(hit);
      return verdict ? verdict(sender, hit) : true;
    };
  }
};

class SearchEngineTest : public ::testing::Test {
protected:
  // Tests leave these two globals changed when they end. A jump offset left over would hide the
  // early hits of the next test, and a stop level would hide them altogether.
  void TearDown() override {
    Global_LowestJumpTo = 0;
    platform::panic_mode = 0;
  }
};

// Searches text in one width; the engine classifies the buffer itself.
std::vector<THit> HitsIn(bool unicode, const std::u16string& text, const new_search_word_format_rec& word,
                         const std::u16string& allowables = u"") {
  TSearchAndDoEngine engine(unicode, true, kEnglish);
  TCollector collector;
  // The engine gets only a view, and its reports point into the caller's memory, so this copy has
  // to live until SearchAndDo returns.
  const std::string narrow = Narrow(text);
  if (unicode)
    engine.PrepareFirst(std::u16string_view(text), -1, 0, collector.Event());
  else
    engine.PrepareFirst(std::string_view(narrow), -1, 0, collector.Event());
  // The settings go in after the buffer and before the search. An empty string means the engine
  // keeps the settings it started with.
  if (!allowables.empty()) engine.HandleAllowables(allowables, true, false);
  // True says that the search ran, not that it found something: the cases with no hits, with an
  // empty buffer and with a jump beyond the end expect it as well.
  EXPECT_TRUE(engine.SearchAndDo(&word));
  // The engine's own count equals the number of events only because no verdict is set here; a
  // refused hit would be in the list but not count towards a limit.
  EXPECT_EQ(engine.Hits_found(), static_cast<int32_t>(collector.hits.size()));
  return collector.hits;
}

struct THitCase {
  const char* name;
  std::u16string text;
  std::u16string entry;
  std::vector<THit> hits;
};

void PrintTo(const THitCase& c, std::ostream* os) { *os << c.name; }

// Hits are {position, length, exact length}. Number: # needs at least one digit and takes a whole
// run, so "#th" hits "4th" at 4 and "100th" at 21 but not the bare "th". RunWithinAWord: * may be
// empty, so "wk" is a hit, but it does not cross the space in "w k". AnyCharacter: ? takes exactly
// one character, a space included, so "b t" is hit and "boot" and "bt" are not.
const THitCase kHitCases[] = {
    {"AtStartAndEndOfBuffer", u"cat sat on the cat", u"cat", {{0, 3, 3}, {15, 3, 3}}},
    {"NotInsideWords", u"concatenate cat cats", u"cat", {{12, 3, 3}}},
    {"OpenEndTakesLongerWords", u"cats cat concat", u"cat*", {{0, 3, 3}, {5, 3, 3}}},
    {"OpenStartTakesWordEnds", u"bobcat cat cats", u"*cat", {{3, 3, 3}, {7, 3, 3}}},
    {"AnyCaseByDefault", u"The THE the tHe", u"the", {{0, 3, 3}, {4, 3, 3}, {8, 3, 3}, {12, 3, 3}}},
    {"ExactCaseOnlyTheTypedForm", u"The THE the tHe", u"==the", {{8, 3, 3}}},
    {"ExactCaseMixedForm", u"McDonald MCDONALD", u"McDonald==", {{0, 8, 8}}},
    {"AnyCharacter", u"bat bit boot bt b t", u"b?t", {{0, 3, 3}, {4, 3, 3}, {16, 3, 3}}},
    {"Number", u"the 4th and 21st and 100th th", u"#th", {{4, 3, 3}, {21, 5, 5}}},
    {"Letter", u"abc a1c a-c", u"a^c", {{0, 3, 3}}},
    {"RunWithinAWord", u"walk work wk w k", u"w*k", {{0, 4, 4}, {5, 4, 4}, {10, 2, 2}}},
    {"AnyWord", u"the big cat and the cat", u"the @ cat", {{0, 11, 11}}},
    {"AnyStringStopsAtLineEnd", u"from here to there\nfrom\nto", u"from ~ to", {{0, 12, 12}}},
    {"TwoAnyStrings", u"one x two y three two", u"one ~ two ~ three", {{0, 17, 17}}},
    {"RunsOfBothKinds", u"x12ab3y x1y", u"x#*#y", {{0, 7, 7}}},
    {"PhraseWithSpace", u"new york, new  york, new yorker", u"new york", {{0, 8, 8}}},
    {"PunctuationInTheWord", u"etc. etcetera etc", u"etc\".\"", {{0, 4, 4}}},
    {"NoHits", u"nothing here", u"cat", {}},
    {"EmptyBuffer", u"", u"cat", {}},
};

class SearchEngineHitTest : public SearchEngineTest, public ::testing::WithParamInterface<THitCase> {};

// One list of expected hits serves both widths because the texts are ASCII: one byte or one UTF-16
// unit per character gives the same positions.
TEST_P(SearchEngineHitTest, SameHitsInBothWidths) {
  const THitCase& c = GetParam();
  for (bool unicode : {false, true}) EXPECT_EQ(HitsIn(unicode, c.text, Word(c.entry)), c.hits) << "unicode " << unicode;
}

// The name field becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Buffers, SearchEngineHitTest, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchEngineTest, OverlappingHitsMoveOneCharacterAtATime) {
  // With both ends open the pair may start anywhere in "aaaa". After a hit at 0 the search resumes
  // at 1, not at 2, which gives three hits instead of two.
  new_search_word_format_rec open = Word(u"*aa*");
  for (bool unicode : {false, true})
    EXPECT_EQ(HitsIn(unicode, u"aaaa", open), (std::vector<THit>{{0, 2, 2}, {1, 2, 2}, {2, 2, 2}}));
}

TEST_F(SearchEngineTest, EightBitBufferInItsCodePage) {
  TSearchAndDoEngine engine(false, true, kEnglish);
  TCollector collector;
  // E9 and C9 are the single bytes for small and capital é, so each word is 4 long and the words
  // start at 0, 5, 10 and 15. The last one, without its accent, is no hit.
  const std::string text = "caf\xE9 Caf\xE9 CAF\xC9 cafe";
  engine.PrepareFirst(std::string_view(text), -1, 0, collector.Event());
  const new_search_word_format_rec word = Word(u"café");
  ASSERT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(collector.hits, (std::vector<THit>{{0, 4, 4}, {5, 4, 4}, {10, 4, 4}}));
  // The record keeps its UTF-16 copies: it can search a UTF-16 buffer next.
  EXPECT_EQ(word.copies[upper_copy], u"CAFÉ");
}

TEST_F(SearchEngineTest, UTF8BufferGivesBytePositions) {
  // Maltese has no 8-bit code page: its 8-bit texts are UTF-8.
  constexpr uint32_t kMaltese = 1082;
  const std::u16string wide = u"kiel ħobż u ĦOBŻ";
  const std::string utf8 = "kiel \xC4\xA7ob\xC5\xBC u \xC4\xA6OB\xC5\xBB";
  new_search_word_format_rec word;
  std::u16string error;
  ASSERT_TRUE(MakeSearchWordRecord(u"ħobż", {kMaltese, {}, false}, word, error));
  TSearchAndDoEngine engine(false, true, kMaltese);
  TCollector bytes;
  engine.PrepareFirst(std::string_view(utf8), -1, 0, bytes.Event());
  ASSERT_TRUE(engine.SearchAndDo(&word));
  // Positions and lengths count bytes here. "kiel " takes 5; the two special letters take two
  // bytes each, so the word is 2 + 1 + 1 + 2 = 6 long, and the capital form starts at 14.
  EXPECT_EQ(bytes.hits, (std::vector<THit>{{5, 6, 6}, {14, 6, 6}}));
  TCollector characters;
  // The same engine, made for 8-bit text, now gets a UTF-16 buffer and answers in UTF-16 units: 4
  // for the word, and 12 for the second start.
  engine.PrepareFirst(std::u16string_view(wide), -1, 0, characters.Event());
  ASSERT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(characters.hits, (std::vector<THit>{{5, 4, 4}, {12, 4, 4}}));
}

TEST_F(SearchEngineTest, LongWordInAnEightBitBuffer) {
  const std::u16string long_word(150, u'x');
  const std::u16string text = u"a " + long_word + u" b";
  // One hit only: both ends of the word must fall on word edges, so no other start inside the run
  // of 150 letters can match.
  EXPECT_EQ(HitsIn(false, text, Word(long_word)), (std::vector<THit>{{2, 150, 150}}));
}

struct TAllowablesCase {
  const char* name;
  std::u16string entry;
  // Hits while apostrophe and hyphen end a word: "don" is then a whole word at the start of
  // "don't".
  std::vector<THit> without_allowables;
  // Hits once both marks are allowed inside words: "don" is only a part of "don't" and is no
  // longer found, while the full forms keep their hits.
  std::vector<THit> with_allowables;
};

void PrintTo(const TAllowablesCase& c, std::ostream* os) { *os << c.name; }

// The words start at 0, 6, 17 and 27, and the apostrophe that closes "students'" stands at 25.
const std::u16string kAllowablesText = u"don't well-known students' work";

const TAllowablesCase kAllowablesCases[] = {
    {"WordBeforeApostrophe", u"don", {{0, 3, 3}}, {}},
    {"WordWithApostrophe", u"don\"'\"t", {{0, 5, 5}}, {{0, 5, 5}}},
    {"WordBeforeHyphen", u"well", {{6, 4, 4}}, {}},
    {"HyphenatedWord", u"well-known", {{6, 10, 10}}, {{6, 10, 10}}},
    {"WordBeforeClosingApostrophe", u"students", {{17, 8, 8}}, {}},
    {"ClosingApostropheWhenAllowedAtRight", u"students'", {{17, 9, 9}}, {{17, 9, 9}}},
};

class SearchEngineAllowablesTest : public SearchEngineTest,
                                   public ::testing::WithParamInterface<TAllowablesCase> {};

// Searching twice per width with a fresh engine shows that the change comes from the settings
// alone, since text and entry stay the same.
TEST_P(SearchEngineAllowablesTest, WordEdgesFollowTheSettings) {
  const TAllowablesCase& c = GetParam();
  for (bool unicode : {false, true}) {
    EXPECT_EQ(HitsIn(unicode, kAllowablesText, Word(c.entry)), c.without_allowables) << "unicode " << unicode;
    EXPECT_EQ(HitsIn(unicode, kAllowablesText, Word(c.entry), u"'-"), c.with_allowables) << "unicode " << unicode;
  }
}

INSTANTIATE_TEST_SUITE_P(ApostrophesAndHyphens, SearchEngineAllowablesTest, ::testing::ValuesIn(kAllowablesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchEngineTest, LimitCountsOnlyAcceptedHits) {
  new_search_word_format_rec word = Word(u"cat");
  // The limit belongs to the word record, not to the engine, so it holds for both searches below.
  // The text has five matches, so a limit of 3 ends the first search early.
  word.n_to_find = 3;
  const std::u16string text = u"cat cat cat cat cat";
  TSearchAndDoEngine engine(true, true, kEnglish);
  TCollector collector;
  engine.PrepareFirst(std::u16string_view(text), -1, 0, collector.Event());
  ASSERT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(collector.hits.size(), 3u);

  int seen = 0;
  // Clearing drops the old verdict too, so the new one has to be set after this line. The
  // collector keeps its address.
  collector = {};
  // Refuses the first two hits and accepts the rest. Hits 3, 4 and 5 then fill the limit, which
  // also shows that the three counted in the first search are not carried over.
  collector.verdict = [&seen](TSearchAndDoEngine&, TSearchFound_Rec&) { return ++seen > 2; };
  engine.PrepareFirst(std::u16string_view(text), -1, 0, collector.Event());
  ASSERT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(collector.hits.size(), 5u);  // two refused, three counted
}

TEST_F(SearchEngineTest, ReceiverStopsTheSearch) {
  const std::u16string text = u"cat cat cat";
  const new_search_word_format_rec word = Word(u"cat");
  for (bool cancel : {false, true}) {
    TSearchAndDoEngine engine(true, true, kEnglish);
    TCollector collector;
    // The event still answers true, so the hit itself is accepted; it is the call on the sender
    // that ends the search. Both calls leave one hit of three, and SearchAndDo still answers true.
    collector.verdict = [cancel](TSearchAndDoEngine& sender, TSearchFound_Rec&) {
      cancel ? sender.Cancel() : sender.FoundEnough();
      return true;
    };
    engine.PrepareFirst(std::u16string_view(text), -1, 0, collector.Event());
    ASSERT_TRUE(engine.SearchAndDo(&word));
    EXPECT_EQ(collector.hits.size(), 1u);
  }
}

TEST_F(SearchEngineTest, NothingSearchedWithoutEventBufferOrWord) {
  const std::u16string text = u"cat";
  const new_search_word_format_rec word = Word(u"cat");
  // A default record has no search text, and the engine refuses it just as it refuses a null
  // pointer.
  const new_search_word_format_rec empty;
  TSearchAndDoEngine engine(true, true, kEnglish);
  EXPECT_FALSE(engine.SearchAndDo(&word));  // no buffer, no event
  engine.PrepareFirst(std::u16string_view(text), -1, 0, {});
  EXPECT_FALSE(engine.SearchAndDo(&word));  // no event
  TCollector collector;
  engine.PrepareFirst(std::u16string_view(text), -1, 0, collector.Event());
  EXPECT_FALSE(engine.SearchAndDo(nullptr));
  EXPECT_FALSE(engine.SearchAndDo(&empty));
  // The second argument comes back as search_number in the report, which lets a receiver tell
  // which word a hit belongs to. The one report also proves that the refused calls above raised no
  // event.
  EXPECT_TRUE(engine.SearchAndDo(&word, 7));
  ASSERT_EQ(collector.reports.size(), 1u);
  EXPECT_EQ(collector.reports[0].search_number, 7);
}

TEST_F(SearchEngineTest, BufferEndsAtItsFirstNul) {
  // The explicit length of 7 keeps the NUL and the second "cat" in the string; without it the
  // literal would end at the NUL and the test would prove nothing.
  const std::u16string text(u"cat\0cat", 7);
  TSearchAndDoEngine engine(true, true, kEnglish);
  TCollector collector;
  engine.PrepareFirst(std::u16string_view(text), -1, 0, collector.Event());
  const new_search_word_format_rec word = Word(u"cat");
  ASSERT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(engine.Buffer_Characters(), 3);
  EXPECT_EQ(collector.hits.size(), 1u);
}

TEST_F(SearchEngineTest, HitReportGivesBytePositionsInUTF16) {
  const std::u16string text = u"a cat";
  TSearchAndDoEngine engine(true, true, kEnglish);
  TCollector collector;
  // The buffer is given as a chunk that starts at byte 100 of a file of 1000 bytes.
  engine.PrepareFirst(std::u16string_view(text), 1000, 100, collector.Event());
  const new_search_word_format_rec word = Word(u"cat");
  ASSERT_TRUE(engine.SearchAndDo(&word));
  ASSERT_EQ(collector.reports.size(), 1u);
  const TSearchFound_Rec& hit = collector.reports[0];
  // The report points straight into the caller's text, so it may be used only as long as that text
  // lives.
  EXPECT_EQ(hit.start_of_memory, reinterpret_cast<const char*>(text.data()));
  EXPECT_EQ(hit.start_of_text, hit.start_of_memory);
  // The hit is at character 2, and with two bytes to a character that is byte 4. FileBytePos below
  // stays at 100, the start of the chunk, and does not include this offset.
  EXPECT_EQ(HitByteOffsetInBuffer(hit), 4);
  EXPECT_EQ(hit.FileBytePos, 100);
  EXPECT_EQ(hit.hit_pos_in_wchar_kinds, 2);
  EXPECT_EQ(hit.percent_of_file, 10);  // 100 x 104 / 1000, rounded
}

TEST_F(SearchEngineTest, JumpToOffsetCountsBytesInEitherWidth) {
  const std::u16string text = u"cat cat cat";
  const new_search_word_format_rec word = Word(u"cat");
  struct TJump {
    bool unicode;
    int64_t bytes;
    std::vector<int32_t> positions;
  };
  // Offsets count bytes, so byte 8 is character 8 in an 8-bit buffer but character 4 in UTF-16. An
  // odd offset is rounded down: 9 / 2 gives 4, and the hit that starts there is still found.
  const TJump jumps[] = {
      {false, 4, {4, 8}},  {true, 8, {4, 8}},
      {true, 9, {4, 8}},   // an odd offset falls inside character 4
      {true, 7, {4, 8}},   // inside character 3, a space
      {false, 100, {}},    {true, 100, {}},  // beyond the buffer
  };
  for (const TJump& jump : jumps) {
    // Must be set before HitsIn, which makes the engine and runs the whole search in one call.
    Global_LowestJumpTo = jump.bytes;
    std::vector<int32_t> positions;
    for (const THit& hit : HitsIn(jump.unicode, text, word)) positions.push_back(hit.position);
    EXPECT_EQ(positions, jump.positions) << "unicode " << jump.unicode << " bytes " << jump.bytes;
  }
}

TEST_F(SearchEngineTest, ReceiverMovingTheJumpBackDoesNotLoop) {
  const std::u16string text = u"cat cat cat";
  const new_search_word_format_rec word = Word(u"cat");
  TSearchAndDoEngine engine(true, true, kEnglish);
  TCollector collector;
  collector.verdict = [&collector](TSearchAndDoEngine& sender, TSearchFound_Rec&) {
    // The current hit is already in the list, so the size runs 1, 2, 3 and the offset becomes 4,
    // 2, 4 bytes, that is character 2, 1, 2. From the second hit on this lies behind the search,
    // which must go on forwards.
    Global_LowestJumpTo = 2 + 2 * static_cast<int64_t>(collector.hits.size() % 2);  // back to 1 or 2
    // Keeps a failing test finite: an engine that followed the jump back would find the same hits
    // again for ever. Three hits are expected, so this limit is not reached in a good run.
    if (collector.hits.size() > 10) sender.Cancel();
    return true;
  };
  engine.PrepareFirst(std::u16string_view(text), -1, 0, collector.Event());
  ASSERT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(collector.hits, (std::vector<THit>{{0, 3, 3}, {4, 3, 3}, {8, 3, 3}}));
  EXPECT_TRUE(engine.LowestJumpToChanged());
}

TEST_F(SearchEngineTest, ReceiverMovingTheJumpForwardSkipsHits) {
  const std::string text = "cat cat cat cat";
  const new_search_word_format_rec word = Word(u"cat");
  TSearchAndDoEngine engine(false, true, kEnglish);
  TCollector collector;
  collector.verdict = [](TSearchAndDoEngine&, TSearchFound_Rec& hit) {
    // In an 8-bit buffer the hit position is also its byte offset. The hit at 0 moves the jump to
    // 8 and passes over the one at 4; the hit at 8 moves it to 16, beyond the 15 bytes of the
    // text, so the one at 12 is not reported.
    Global_LowestJumpTo = hit.hit_pos_in_characters + 8;
    return true;
  };
  engine.PrepareFirst(std::string_view(text), -1, 0, collector.Event());
  ASSERT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(collector.hits, (std::vector<THit>{{0, 3, 3}, {8, 3, 3}}));
}

TEST_F(SearchEngineTest, ErrorInTheReceiverNamesFileAndWord) {
  const std::u16string text = u"cat";
  const new_search_word_format_rec word = Word(u"cat");
  TSearchAndDoEngine engine(true, true, kEnglish);
  // The receiver states its bool result because its body only throws; the deduced type would be
  // void and would not fit the event.
  engine.PrepareForConcordancing("texts/a.txt", std::u16string_view(text), {}, -1, 0, false,
                                 [](TSearchAndDoEngine&, TSearchFound_Rec&) -> bool { throw std::runtime_error("x"); },
                                 {});
  try {
    engine.SearchAndDo(&word);
    FAIL() << "no error";
  } catch (const TTextInputError& e) {
    // The receiver's own text, "x", is not part of the message; the engine replaces it with the
    // file name and the word as typed.
    EXPECT_STREQ(e.what(), "problem searching texts/a.txt for \"cat\"");
  }
}

TEST_F(SearchEngineTest, LogsTheSearchAndEachHitUnlessAdditional) {
  // The process id keeps test processes that run side by side from writing to the same log.
  const std::string log =
      (std::filesystem::path(::testing::TempDir()) / ("search_engine_" + std::to_string(::getpid()) + ".log")).string();
  std::filesystem::remove(log);
  platform::SetLogFilename(log);
  platform::keeping_log = true;
  const std::string text = "a cat\x19";
  const new_search_word_format_rec word = Word(u"cat");
  TCollector collector;
  TSearchAndDoEngine engine(false, true, kEnglish);
  // The chunk starts at 0x20 in a file of 100 bytes. The hit at 2 is therefore logged as byte 22
  // in hexadecimal, and its percentage is 100 x (32 + 2) / 100 = 34.
  engine.PrepareFirst(std::string_view(text), 100, 0x20, collector.Event());
  engine.SearchAndDo(&word);
  // Finds the same word in the same text, but must add no second "seeking" entry to the log.
  TAdditionalSearchAndDoEngine silent(false, true, kEnglish);
  silent.PrepareFirst(std::string_view(text), 10, 0, collector.Event());
  silent.SearchAndDo(&word);
  // The switch is global, so it is turned off before the checks; later tests would otherwise go on
  // logging.
  platform::keeping_log = false;
  std::ifstream in(log);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("seeking \r\n\"CAT\"\r\n\"cat\"\r\n\"Cat\"\r\nand file begins \"a cat"), std::string::npos);
  EXPECT_NE(written.find("(1) \"cat<\" at chunk     20+     2= byte     22\tdone:      0\tto go:      6\t34% words = 1"),
            std::string::npos);
  // First and last place are the same only if the text occurs once. That it occurs at all is
  // settled by the first check above.
  EXPECT_EQ(written.find("seeking"), written.rfind("seeking"));
  std::filesystem::remove(log);
}

TEST_F(SearchEngineTest, StopLevelEndsTheSearch) {
  const std::u16string text = u"cat cat";
  const new_search_word_format_rec word = Word(u"cat");
  // With the stop level set, the search reports no hit although the text has two, and SearchAndDo
  // still answers true, as HitsIn expects.
  platform::panic_mode = 2;
  EXPECT_TRUE(HitsIn(true, text, word).empty());
}

// A classified chunk as the buffer processor hands it over, with markup
// marks written over some characters.
struct TChunk {
  std::u16string text;
  // One entry per character of the text, plus two more that stay zero behind its end.
  std::vector<uint16_t> kinds;

  // The marks are written after the classification, which would otherwise overwrite them. The body
  // reads the member text, since the parameter has been moved from.
  TChunk(std::u16string t, std::vector<std::pair<std::size_t, uint16_t>> marks) : text(std::move(t)) {
    kinds.assign(text.size() + 2, 0);
    platform::GetStringTypeKinds(text, kinds);
    for (const auto& [at, kind] : marks) kinds[at] = kind;
  }
  // Makes a new engine on each call, so one chunk can be searched for several words without counts
  // carrying over. The reports of the call before are replaced.
  std::vector<THit> Hits(const new_search_word_format_rec& word, bool skip_punctuation,
                         const TTagsFoundArray& markers = {}) {
    TSearchAndDoEngine engine(true, true, kEnglish);
    TCollector collector;
    engine.SetArrayOfTagsFound(markers);
    engine.PrepareForConcordancing("chunk", std::u16string_view(text), kinds, -1, 0, skip_punctuation,
                                   collector.Event(), {});
    EXPECT_TRUE(engine.SearchAndDo(&word));
    reports = collector.reports;
    return collector.hits;
  }
  // Filled by the last call of Hits. The pointers in them lead into this chunk's text, so they
  // must not outlive it.
  std::vector<TSearchFound_Rec> reports;
};

// Covers from up to but not including to: Span(2, 5, kind) marks characters 2, 3 and 4.
std::vector<std::pair<std::size_t, uint16_t>> Span(std::size_t from, std::size_t to, uint16_t kind) {
  std::vector<std::pair<std::size_t, uint16_t>> marks;
  for (std::size_t i = from; i < to; ++i) marks.push_back({i, kind});
  return marks;
}

TEST_F(SearchEngineTest, MarkupIsNeverHitAndIsPassedOver) {
  // The three tags cover 2 to 4, 9 to 12 and 17 to 19. The "b" at 3 and at 11 lies inside a tag,
  // and the one at 5 begins "bold", which leaves the whole words at 0 and 14.
  TChunk chunk(u"b <b>bold</b> b c<i>at", Span(2, 5, kMarkupKind));
  for (const auto& mark : Span(9, 13, kMarkupKind)) chunk.kinds[mark.first] = mark.second;
  for (const auto& mark : Span(17, 20, kMarkupKind)) chunk.kinds[mark.first] = mark.second;
  EXPECT_EQ(chunk.Hits(Word(u"b"), false), (std::vector<THit>{{0, 1, 1}, {14, 1, 1}}));
  // The tag inside the word is passed over: 3 letters and 3 characters of markup give a span of 6
  // and an exact length of 3.
  EXPECT_EQ(chunk.Hits(Word(u"cat"), false), (std::vector<THit>{{16, 6, 3}}));
}

TEST_F(SearchEngineTest, PunctuationPassedOverWhenSkipping) {
  TChunk chunk(u"new, york", {});
  EXPECT_TRUE(chunk.Hits(Word(u"new york"), false).empty());
  // The comma is passed over, so the hit spans 9 characters with only 8 matched. When the comma is
  // typed in the entry, as below, it is matched and the exact length is 9 as well.
  EXPECT_EQ(chunk.Hits(Word(u"new york"), true), (std::vector<THit>{{0, 9, 8}}));
  EXPECT_EQ(chunk.Hits(Word(u"new, york"), true), (std::vector<THit>{{0, 9, 9}}));
}

TEST_F(SearchEngineTest, MarkedTagsFoundByTagCodes) {
  const ignore_tag_type angle{u'<', 0, 0, 0, 0, 0, u'>', 0, 0, 0, 0, 0};
  new_search_word_format_rec word;
  std::u16string error;
  ASSERT_TRUE(MakeSearchWordRecord(u"<b>cat", {kEnglish, angle, false}, word, error));
  // The literals are split because "b" and "c" are hexadecimal digits and would be read as part of
  // the escapes before them. The codes 19 and 18 stand where the entry has its angle brackets.
  TChunk chunk(u"a \x19" u"b\x18" u"cat", Span(2, 5, kMarkupKind));
  // Markup that the entry asks for is matched, not passed over, so its three characters count in
  // the exact length too.
  EXPECT_EQ(chunk.Hits(word, false), (std::vector<THit>{{2, 6, 6}}));
}

TEST_F(SearchEngineTest, HitCountsWordsAndSentences) {
  // "One two. Three four five." with both full stops marked as sentence ends.
  TChunk chunk(u"One two. Three four five.", {{7, kSentenceEndKind}, {24, kSentenceEndKind}});
  TTagsFoundArray markers{};
  markers[1] = 2;
  std::vector<std::pair<int32_t, int32_t>> sentences;
  // This global callback refers to a local vector and must be reset before the test ends. The
  // check of the hits in between does not leave the test on failure, so the reset is still
  // reached.
  HandleSentenceEndProc = [&sentences](int32_t number, int32_t length) { sentences.push_back({number, length}); };
  EXPECT_EQ(chunk.Hits(Word(u"five"), false, markers), (std::vector<THit>{{20, 4, 4}}));
  HandleSentenceEndProc = nullptr;
  TSearchStatsRec stats = chunk.reports.at(0).count_stats;
  // Counts stop before the hit: "five" has four words in front of it. Units are numbered from 0,
  // so it stands in sentence 1, with "Three" and "four" before it there.
  EXPECT_EQ(stats.Words(), 4);
  EXPECT_EQ(stats.UnitNumber(kSentenceUnit), 1);
  EXPECT_EQ(stats.UnitWordPosition(kSentenceUnit), 2);
  EXPECT_EQ(stats.Int32At(12), -1);  // not in a heading
  EXPECT_EQ(stats.Int32At(32), -1);
  // Pairs of sentence number and length in words. The second arrives although it ends after the
  // hit, so counting goes on to the end of the chunk.
  EXPECT_EQ(sentences, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {1, 3}}));
}

TEST_F(SearchEngineTest, HitInsideAWordCountsThatWordOnce) {
  TChunk chunk(u"one bobcat", {});
  EXPECT_EQ(chunk.Hits(Word(u"*cat"), false), (std::vector<THit>{{7, 3, 3}}));
  // The hit starts at 7, inside the word that begins at 4. Only "one" has been counted by then;
  // the "bob" in front of the hit does not count as a word of its own.
  EXPECT_EQ(chunk.reports.at(0).count_stats.Words(), 1);
}

TEST_F(SearchEngineTest, HeadingFieldsKeptInsideAHeading) {
  // Heading markers 18 and 19 around "Title"; the heading ends are marked.
  TChunk chunk(u"<h>Title</h> body", {{0, kTextMarkerKind + 18}, {1, kTextMarkerKind}, {2, kTextMarkerKind},
                                        {8, kTextMarkerKind + 19}, {9, kTextMarkerKind}, {10, kTextMarkerKind},
                                        {11, kTextMarkerKind}});
  TTagsFoundArray markers{};
  markers[5] = 1;
  ASSERT_EQ(chunk.Hits(Word(u"title"), false, markers).size(), 1u);
  // Taken as a copy, because the next call of Hits replaces the reports.
  TSearchStatsRec in_heading = chunk.reports[0].count_stats;
  EXPECT_EQ(in_heading.UnitNumber(kHeadingUnit), 0);
  EXPECT_EQ(in_heading.UnitWordPosition(kHeadingUnit), 0);
  ASSERT_EQ(chunk.Hits(Word(u"body"), false, markers).size(), 1u);
  TSearchStatsRec after = chunk.reports[0].count_stats;
  EXPECT_EQ(after.Words(), 1);
  // The heading field is -1 again after the closing marker, while the word of the heading stays in
  // the running count.
  EXPECT_EQ(after.Int32At(12), -1);
}

TEST_F(SearchEngineTest, WordCountEventGetsTheChunkTotals) {
  const std::u16string text = u"one two three";
  TSearchAndDoEngine engine(true, true, kEnglish);
  TCollector collector;
  // Starts at -1 so that an event that is never raised cannot pass for a count of zero.
  int32_t words = -1;
  engine.PrepareFirst(std::u16string_view(text), -1, 0, collector.Event(),
                      [&words](TSearchAndDoEngine&, TSearchStatsRec& stats) { words = stats.Words(); });
  const new_search_word_format_rec word = Word(u"two");
  ASSERT_TRUE(engine.SearchAndDo(&word));
  // The totals cover the chunk to its end, not just up to the hit: "two" is the second word, but
  // three are counted.
  EXPECT_EQ(words, 3);
  // The text has no sentence end, yet its three words are counted as the length of the sentence
  // still open.
  EXPECT_EQ(engine.ThisFileChunk_Stats().UnitLength(kSentenceUnit), 3);
  engine.ClearChunkTextStats();
  EXPECT_EQ(engine.ThisFileChunk_Stats(), TSearchStatsRec{});
}

TEST_F(SearchEngineTest, LiteralKeyWordsFoundAsTheyStand) {
  TSearchWordItems items({}, kEnglish, true);
  // Has to come before the entries are added, since it decides how they are parsed. The signs *, /
  // and # then stand for themselves: "c*t" does not hit "cat", and "#1" does not hit the bare "1".
  items.SetTakingEntriesLiterally(true);
  ASSERT_TRUE(items.AddASearchWord(u"c*t"));
  ASSERT_TRUE(items.AddASearchWord(u"a/b"));
  ASSERT_TRUE(items.AddASearchWord(u"#1"));
  const std::u16string text = u"cat c*t a/b #1 1";
  for (bool unicode : {false, true}) {
    EXPECT_EQ(HitsIn(unicode, text, items.GetSearchWordRec(0)), (std::vector<THit>{{4, 3, 3}}));
    EXPECT_EQ(HitsIn(unicode, text, items.GetSearchWordRec(1)), (std::vector<THit>{{8, 3, 3}}));
    EXPECT_EQ(HitsIn(unicode, text, items.GetSearchWordRec(2)), (std::vector<THit>{{12, 2, 2}}));
  }
}

TEST(WordListSearchTest, AnswersWhetherTheWordOccurs) {
  const std::u16string text = u"I walked <b>home</b>";
  struct TCase {
    std::u16string word;
    TMySearchFlags flags;
    bool found;
  };
  // The word goes to the engine without being parsed, so the open end is written as its code and
  // not as a typed asterisk. It lets "walk" hit "walked", which the case anchored at both ends
  // below does not.
  const std::u16string open_end = u"walk" + std::u16string(1, kWordRunCode);
  const TCase cases[] = {
      {open_end, kAnchoredStartFlag, true},
      {u"walk", kAnchoredStartFlag | kAnchoredEndFlag, false},
      {u"WALKED", kAnchoredStartFlag | kAnchoredEndFlag, true},
      {u"WALKED", kAnchoredStartFlag | kAnchoredEndFlag | kExactCaseFlag, false},
      {u"b", kAnchoredStartFlag | kAnchoredEndFlag, true},  // markup is not skipped here
      {u"walked and more", 0, false},
  };
  for (const TCase& c : cases) {
    TWLSearchAndDo engine(true, true, kEnglish);
    engine.SetABuffer(std::u16string_view(text));
    engine.SetSearchWord(c.word, c.flags);
    EXPECT_EQ(engine.QuickSearchFoundIgnoringTags(), c.found);
  }
}

TEST(SearchFoundListTest, OrdersHitsByTheirPlaceInTheBuffer) {
  const char buffer[16] = {};
  TSearchFoundList list;
  // The offset 2 comes twice, to show that hits at the same place compare as equal and that
  // sorting keeps both.
  for (int offset : {8, 2, 4, 2}) {
    TSearchFound_Rec hit;
    hit.start_of_memory = buffer;
    hit.where_hit_started = buffer + offset;
    hit.search_number = offset;
    list.Add(hit);
  }
  // Compared before sorting, while the indexes still follow the order of adding: 8, 2, 4, 2.
  EXPECT_EQ(TSearchFoundList::Compare(list.Items(1), list.Items(3)), 0);
  EXPECT_EQ(TSearchFoundList::Compare(list.Items(1), list.Items(0)), -1);
  EXPECT_EQ(TSearchFoundList::Compare(list.Items(0), list.Items(2)), 1);
  list.Sort();
  std::vector<int64_t> offsets;
  for (int32_t i = 0; i < list.Count(); ++i) offsets.push_back(HitByteOffsetInBuffer(list.Items(i).fData));
  EXPECT_EQ(offsets, (std::vector<int64_t>{2, 2, 4, 8}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(SearchStatsTest, StreamRoundTripAndShortRead) {
  TSearchStatsRec stats;
  // Gives each field a value of its own, the first one negative (-3), so that fields swapped or
  // left out would show.
  for (std::size_t i = 0; i < stats.values.size(); ++i) stats.values[i] = static_cast<int32_t>(i * 1000 - 3);
  platform::TMemoryStream stream;
  ASSERT_TRUE(WriteSearchStats(stream, stats));
  EXPECT_EQ(stream.Size(), 60);
  ASSERT_TRUE(stream.Seek(0));
  TSearchStatsRec read;
  ASSERT_TRUE(ReadSearchStats(stream, read));
  EXPECT_EQ(read, stats);
  // One byte short of the 60 that were written. The read must then fail and leave the target as it
  // was, not half filled.
  stream.Bytes().resize(59);
  ASSERT_TRUE(stream.Seek(0));
  TSearchStatsRec untouched;
  EXPECT_FALSE(ReadSearchStats(stream, untouched));
  EXPECT_EQ(untouched, TSearchStatsRec{});
}

}  // namespace
}  // namespace qm::textinput
