// Key-word runs from saved word lists: the key words of a text against a
// reference corpus, with keyness and p values checked against an
// independent computation and the worked cases, every threshold, both pass
// modes, the short-text rule, consistency, the refusals (another language,
// a reference that shares no word, missing files) and a batch of word
// lists in a zip giving one key-word file per member.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "datamodel/batch_procedures.h"
#include "datamodel/heading_sets.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_batch_workbook.h"
#include "keywords/kw_keyness.h"
#include "keywords/kw_reference_ahead.h"
#include "wordlists/wordlist_holder.h"
#include "platform/rt/utf.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "tests/datamodel/test_support.h"
#include "tests/keywords/kw_test_support.h"
#include "tests/keywords/kw_wordlist_fixture.h"

namespace qm::keywords::testing {
namespace {

using platform::list_type;

// The token totals are stated, not summed: the ten text words below occur 825 times together, yet
// the text counts as 6250 tokens. Keyness works on these totals, so changing one changes every
// expected value in the run tests. The reference is about 578 times the text, so a word is used
// evenly when its reference count is about 578 times its text count.
constexpr int32_t kTextTokens = 6250;
constexpr int32_t kRefTokens = 3610454;

// Each word has a part to play. COMMON occurs as often as the reference predicts (5777 / 3610454 x
// 6250 is about 10), MISSING and RARE are not in the reference, RARE falls under a minimum
// frequency of 3, and THE and OF are rarer than expected. The frequencies all differ, and the
// worked-cases test finds its rows by them.
TWordListFixture TextFixture() {
  return {{{u"ALPHA", 153}, {u"BETA", 9}, {u"GAMMA", 33}, {u"THE", 300}, {u"COMMON", 10}, {u"MISSING", 5},
           {u"RARE", 2}, {u"OF", 250}, {u"FEW", 3}, {u"LOW", 60}},
          kTextTokens,
          {u"/texts/speech.txt"}};
}

// The third number is how many reference texts hold the word. ABSENT has no entry in the text
// fixture, so a run can report it only by going through the reference's words as well, which the
// two-pass cases check. Each of the nine words reaches the usual minimum frequency of 3.
TWordListFixture ReferenceFixture() {
  return {{{u"ALPHA", 17913, 90}, {u"BETA", 11, 4}, {u"GAMMA", 2137, 50}, {u"THE", 200000, 500}, {u"COMMON", 5777, 300},
           {u"OF", 190000, 500}, {u"FEW", 40, 9}, {u"LOW", 20000, 200}, {u"ABSENT", 5000, 7}},
          kRefTokens,
          {u"/ref/corpus.txt"}};
}

// Gives 0 for a word the fixture lacks, which is also the count a key word must carry on that
// side: freq_ref of MISSING and freq_text of ABSENT are both checked against this 0.
int32_t FreqIn(const TWordListFixture& fixture, const std::u16string& word) {
  for (const TWordCount& w : fixture.words)
    if (w.word == word) return w.freq;
  return 0;
}

// The keyness of the 2x2 table (a, b / c - a, d - b), computed here from
// the definitions: log-likelihood, or chi-square with Yates' correction.
double IndependentKeyness(double a, double b, double c, double d, uint8_t procedure) {
  // Here a and b are the word's counts in the text and the reference, c and d the two token
  // totals. Observed and expected list the same four cells in the same order: the word in the
  // text, in the reference, then all other tokens of each. An expected cell is its row total times
  // its column total over n.
  const double n = c + d;
  const double observed[4] = {a, b, c - a, d - b};
  const double expected[4] = {c * (a + b) / n, d * (a + b) / n, c * (n - a - b) / n, d * (n - a - b) / n};
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    if (procedure == 0) {
      // The correction takes 0.5 off each difference but never passes zero: a difference of 0.2
      // becomes 0, where a plain subtraction would give -0.3 and its square would add to the sum.
      const double moved = std::fabs(observed[i] - expected[i]) - std::min(0.5, std::fabs(observed[i] - expected[i]));
      sum += moved * moved / expected[i];
    } else if (observed[i] > 0) {
      // An empty cell adds nothing. Without the test, 0 times the logarithm of 0 would be NaN and
      // spoil the whole sum, as for MISSING, whose reference cell is 0.
      sum += 2 * observed[i] * std::log(observed[i] / expected[i]);
    }
  }
  // Both statistics are sums that lose the direction of the difference, so the sign is put back
  // here: negative when the word's share of the text is below its share of the reference. THE has
  // 300 / 6250 = 4.8% against about 5.5%, so its keyness is negative.
  return a / c < b / d ? -sum : sum;
}

// Gives each test the two saved lists and strict settings to start from. A test that needs other
// settings calls SetSettings again before its run, and one that needs another reference assigns
// fReferenceFile, which Run reads at the time of the call.
class KeyWordRunTest : public KeywordsTest {
protected:
  void SetUp() override {
    KeywordsTest::SetUp();
    fTextFile = SavedWordList(TextFixture(), PathOf("speech.lst"));
    fReferenceFile = SavedWordList(ReferenceFixture(), PathOf("corpus.lst"));
    // At this p of 0.000001, FEW, LOW, THE and OF are not key by log-likelihood, though they are
    // at 0.01. FEW, for instance, has a keyness of about 16.5, a p near 0.00005.
    SetSettings(0.000001f, 3, false, 500);
  }

  // Reads the current settings first and writes them back whole, so that fields not named here
  // keep their values. Procedure 0 is chi-square and 1 log-likelihood, as in IndependentKeyness.
  // The settings are shared by the program, not held by a holder, so they must be set before the
  // run that should use them.
  static void SetSettings(float max_p, int16_t min_freq, bool negatives_excluded, int32_t wanted,
                          uint8_t procedure = 1, float min_percent_of_texts = 0) {
    platform::QM_keywords_settings_type32 s;
    platform::GetKeywordsSettings(s);
    s.SetMaxPValue(max_p);
    s.SetMinFrequency(min_freq);
    s.SetNegativeExcluded(negatives_excluded);
    s.SetNumberWanted(wanted);
    s.SetKeynessProcedure(static_cast<platform::keyness_procedure_type>(procedure));
    s.SetMinPercentOfTexts(min_percent_of_texts);
    platform::SetKeywordsSettings(s);
  }

  static std::unique_ptr<T_WholeKeywordsHolder> NewHolder() {
    return std::make_unique<T_WholeKeywordsHolder>(nullptr, nullptr, nullptr, list_type::KeyWords, false, false,
                                                   nullptr);
  }

  // The names may be word lists or zips of them. With more than one list and no batch, the holder
  // ends with the key words of the last, which the test of both widths relies on.
  bool Run(T_WholeKeywordsHolder& h, const std::vector<std::string>& names,
           TKWHandlingAmount amount = TKWHandlingAmount::OnePass,
           platform::TBatchMode batch = platform::TBatchMode::NotInBatch) {
    return h.ComputeKWs(names, fReferenceFile, "", batch, amount, list_type::KeyWords, false);
  }

  std::string fTextFile;
  std::string fReferenceFile;
};

// ---- Which words are key, in what order, with what values -------------------------

struct TRunCase {
  const char* name;
  float max_p;
  int16_t min_freq;
  bool negatives_excluded;
  int32_t wanted;
  TKWHandlingAmount amount;
  uint8_t procedure;
  std::vector<std::u16string> expected;
  // The key words that passed the thresholds before the list was cut to the number wanted: with 3
  // wanted, expected has three words while this is still 8.
  int32_t obtained;
};

class KeyWordRunCaseTest : public KeyWordRunTest, public ::testing::WithParamInterface<TRunCase> {};

TEST_P(KeyWordRunCaseTest, KeepsExactlyTheKeyWords) {
  const TRunCase& c = GetParam();
  SetSettings(c.max_p, c.min_freq, c.negatives_excluded, c.wanted, c.procedure);
  auto h = NewHolder();
  ASSERT_TRUE(Run(*h, {fTextFile}, c.amount)) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
  const TKeyWordList& kws = *h->KWs();
  // The order matters as well as the words: keyness falls from the highest positive to the lowest
  // negative. So THE, at about -7, comes before ABSENT at about -17 and OF at about -21.
  EXPECT_EQ(Words(kws), c.expected);
  EXPECT_EQ(kws.n_actually_obtained, c.obtained);
  for (int32_t row = 0; row < kws.Count(); ++row) {
    const TKeyword_entry_rec& rec = kws.Entry(row)->data;
    const std::u16string word = kws.WordOfRow(row);
    EXPECT_EQ(rec.freq_text, FreqIn(TextFixture(), word));
    EXPECT_EQ(rec.freq_ref, FreqIn(ReferenceFixture(), word));
    const double expected = IndependentKeyness(rec.freq_text, rec.freq_ref, kTextTokens, kRefTokens, c.procedure);
    // The tolerance is relative because keyness runs from single figures to hundreds and is kept
    // as a float, which holds about seven digits. The absolute value keeps the bound positive for
    // words of negative keyness.
    EXPECT_NEAR(rec.keyness, expected, std::fabs(expected) * 1e-6) << "keyness of word " << row;
    // With one degree of freedom the chance of a chi-square value above x is erfc(sqrt(x / 2));
    // 3.84 gives about 0.05. The sign of the keyness only tells the direction, so it is dropped
    // before the p value is worked out.
    EXPECT_NEAR(PValueOfKeyness(rec.keyness), std::erfc(std::sqrt(std::fabs(expected) / 2)),
                std::erfc(std::sqrt(std::fabs(expected) / 2)) * 1e-4);
    EXPECT_LE(PValueOfKeyness(rec.keyness), c.max_p);
    // This floor holds whatever p is allowed. COMMON has a keyness near 0, whose p is close to 1,
    // so a maximum p of 1 would let it through if the p value were the only test.
    EXPECT_GE(std::fabs(rec.keyness), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, KeyWordRunCaseTest,
    ::testing::Values(
        TRunCase{"strict_p", 0.000001f, 3, false, 500, TKWHandlingAmount::OnePass, 1,
                 {u"ALPHA", u"BETA", u"GAMMA", u"MISSING"}, 4},
        TRunCase{"loose_p_negatives_kept", 0.01f, 3, false, 500, TKWHandlingAmount::OnePass, 1,
                 {u"ALPHA", u"BETA", u"GAMMA", u"MISSING", u"FEW", u"LOW", u"THE", u"OF"}, 8},
        // With any p allowed, a word near its expected frequency is still
        // not key.
        TRunCase{"any_p_keyness_below_one", 1.0f, 3, false, 500, TKWHandlingAmount::OnePass, 1,
                 {u"ALPHA", u"BETA", u"GAMMA", u"MISSING", u"FEW", u"LOW", u"THE", u"OF"}, 8},
        TRunCase{"negatives_excluded", 0.01f, 3, true, 500, TKWHandlingAmount::OnePass, 1,
                 {u"ALPHA", u"BETA", u"GAMMA", u"MISSING", u"FEW", u"LOW"}, 6},
        TRunCase{"cut_to_number_wanted", 0.01f, 3, false, 3, TKWHandlingAmount::OnePass, 1,
                 {u"ALPHA", u"BETA", u"GAMMA"}, 8},
        TRunCase{"min_frequency_two", 0.000001f, 2, false, 500, TKWHandlingAmount::OnePass, 1,
                 {u"ALPHA", u"BETA", u"GAMMA", u"MISSING", u"RARE"}, 5},
        TRunCase{"two_passes_add_words_the_text_lacks", 0.01f, 3, false, 500, TKWHandlingAmount::TwoPasses, 1,
                 {u"ALPHA", u"BETA", u"GAMMA", u"MISSING", u"FEW", u"LOW", u"THE", u"ABSENT", u"OF"}, 9},
        TRunCase{"chi_square", 0.000001f, 3, false, 500, TKWHandlingAmount::OnePass, 0,
                 {u"MISSING", u"BETA", u"ALPHA", u"GAMMA", u"FEW"}, 5}),
    [](const ::testing::TestParamInfo<TRunCase>& info) { return info.param.name; });

// The worked cases of the statistics share this test's totals for three
// of its words.
TEST_F(KeyWordRunTest, KeynessAndPValuesMatchTheWorkedCases) {
  std::ifstream csv(std::string(QM_TEST_DATA_DIR) + "/keyness_cases.csv");
  ASSERT_TRUE(csv.is_open());
  std::string line;
  // The first line holds the column names and is read only to get past it.
  std::getline(csv, line);
  struct TWorked {
    int64_t a, b, c, d;
    double g2, chi, p_g2, p_chi;
  };
  std::vector<TWorked> cases;
  while (std::getline(csv, line)) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream in(line);
    TWorked w{};
    in >> w.a >> w.b >> w.c >> w.d >> w.g2 >> w.chi >> w.p_g2 >> w.p_chi;
    // The file also has cases with other totals, and this run can reproduce only those with the
    // fixtures' own. The count checked after the loop makes a changed total show as a failure,
    // where otherwise no case would be left and the test would pass without comparing anything.
    if (w.c == kTextTokens && w.d == kRefTokens) cases.push_back(w);
  }
  ASSERT_EQ(cases.size(), 3u);
  for (uint8_t procedure : {uint8_t{0}, uint8_t{1}}) {
    SetSettings(0.000001f, 3, false, 500, procedure);
    auto h = NewHolder();
    ASSERT_TRUE(Run(*h, {fTextFile})) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
    TKeyWordList& kws = *h->KWs();
    for (const TWorked& w : cases) {
      // A case carries no word, so its row is found by the frequency in the text, which no two
      // words of the fixture share.
      int32_t row = 0;
      while (row < kws.Count() && kws.Entry(row)->data.freq_text != w.a) ++row;
      ASSERT_LT(row, kws.Count()) << "text frequency " << w.a;
      const double keyness = procedure == 1 ? w.g2 : w.chi;
      const double p = procedure == 1 ? w.p_g2 : w.p_chi;
      // Both bounds scale with the value itself, so the cases with these totals must have a
      // positive keyness: a negative one would give a negative bound, which no result can meet.
      // The bound for p is looser because a small relative change in keyness becomes a larger one
      // in p.
      EXPECT_NEAR(kws.Entry(row)->data.keyness, keyness, keyness * 1e-6);
      EXPECT_NEAR(PValueOfKeyness(kws.Entry(row)->data.keyness), p, p * 1e-3);
    }
  }
}

// Column 1 of the key words is as wide as the settings say, given in the
// printer's units: 900 units of a 600-unit printer are 144 screen pixels.
TEST_F(KeyWordRunTest, TheFirstColumnIsAsWideAsTheSettingsSay) {
  platform::TPrinterInfoRec printer;
  platform::GetPrinterInfo(printer);
  printer.SetUnitsPerInch(600);
  platform::SetPrinterInfo(printer);
  // The width is stored per tool, so it goes under the tool that is current when the run makes its
  // list. 900 units at 600 to the inch are 1.5 inches, and at 96 pixels to the inch that is 144.
  platform::SetBaseHeadingsWidth(static_cast<int32_t>(platform::current_tool_var), 900);
  auto h = NewHolder();
  ASSERT_TRUE(Run(*h, {fTextFile}));
  EXPECT_EQ(h->KWs()->GridHeadings().GetHeading(1).width, 144);
}

TEST_F(KeyWordRunTest, CountersOfOneAndTwoPasses) {
  auto h = NewHolder();
  ASSERT_TRUE(Run(*h, {fTextFile}));
  const TKeyWordList& one = *h->KWs();
  // Nine text words are frequent enough; all but MISSING are in the reference.
  EXPECT_EQ(h->temp_wds_found_this_file, 8);
  EXPECT_EQ(h->temp_wds_not_found_this_file, 1);
  // The share is rounded, not cut: 8 of 9 is 88.9%, shown as 89.
  EXPECT_EQ(one.Settings.PercentFound(), 89);
  // The first count is the text's words of frequency 3 or more, which leaves out only RARE; the
  // second is the reference's nine. Dice is twice the shared words over the sum of both counts: 2
  // x 8 / (9 + 9).
  EXPECT_EQ(one.wds_considered_for_Dice, (std::array<int32_t, 2>{9, 9}));
  EXPECT_FLOAT_EQ(one.DiceCoefficient, 16.0f / 18.0f);
  EXPECT_EQ(one.Settings.TextTokens(), kTextTokens);
  EXPECT_EQ(one.Settings.ReferenceTokens(), kRefTokens);
  EXPECT_EQ(one.Settings.TextName(), u"/texts/speech.txt");
  // The two names come from different places: the text is named by the source text recorded in its
  // list, the reference by the path of the word-list file itself.
  EXPECT_EQ(one.Settings.ReferenceCorpusName(), platform::Utf8ToUtf16(fReferenceFile));
  EXPECT_FALSE(one.Settings.TwoPass());
  EXPECT_TRUE(one.n_texts_identified);
  EXPECT_EQ(one.Stats().Count(), 1);

  // The looser p is needed for the second pass to show. ABSENT is expected about 8.7 times in the
  // text and occurs 0 times, which gives a keyness of about -17 and a p near 0.00003: key at 0.01
  // but not at 0.000001.
  SetSettings(0.01f, 3, false, 500);
  auto two = NewHolder();
  ASSERT_TRUE(Run(*two, {fTextFile}, TKWHandlingAmount::TwoPasses));
  const TKeyWordList& kws = *two->KWs();
  EXPECT_TRUE(kws.Settings.TwoPass());
  EXPECT_EQ(kws.wds_considered_for_Dice, (std::array<int32_t, 2>{9, 9}));
  // The second pass leaves this count alone: it still tells how many of the text's words were
  // found in the reference, and ABSENT does not add to it.
  EXPECT_EQ(two->temp_wds_found_this_file, 8);
  // A word the text lacks counts its texts in the reference.
  const int32_t absent = kws.Count() - 2;
  ASSERT_EQ(kws.WordOfRow(absent), u"ABSENT");
  EXPECT_EQ(kws.Entry(absent)->data.n_files, 7);
  EXPECT_EQ(kws.Entry(absent)->data.freq_text, 0);
}

// ---- Settings that depend on the text ---------------------------------------------

struct TShortTextCase {
  int32_t tokens;
  int16_t min_freq_setting;
  int16_t min_freq_used;
  int32_t words_visited;
};

class ShortTextTest : public KeyWordRunTest, public ::testing::WithParamInterface<TShortTextCase> {};

TEST_P(ShortTextTest, ShortTextsCountWordsThatOccurTwice) {
  const TShortTextCase& c = GetParam();
  TWordListFixture fixture = TextFixture();
  // Only the stated total changes. The words keep their frequencies, which together exceed 599, so
  // the case tests the total stored in the list and not a sum of its words.
  fixture.tokens = c.tokens;
  const std::string text = SavedWordList(fixture, PathOf("short.lst"));
  SetSettings(0.000001f, c.min_freq_setting, false, 500);
  auto h = NewHolder();
  ASSERT_TRUE(Run(*h, {text}));
  EXPECT_EQ(h->KWs()->Settings.MinFrequency(), c.min_freq_used);
  EXPECT_EQ(h->temp_wds_found_this_file + h->temp_wds_not_found_this_file, c.words_visited);
}

INSTANTIATE_TEST_SUITE_P(Tokens, ShortTextTest,
                         ::testing::Values(TShortTextCase{599, 3, 2, 10}, TShortTextCase{600, 3, 3, 9},
                                           TShortTextCase{599, 2, 2, 10}, TShortTextCase{599, 1, 1, 10}),
                         [](const ::testing::TestParamInfo<TShortTextCase>& info) {
                           // The generated name must be unique in the suite and hold only letters,
                           // digits and underscores. Three cases share 599 tokens, so the setting
                           // is part of the name too.
                           return std::to_string(info.param.tokens) + "_tokens_min_" +
                                  std::to_string(info.param.min_freq_setting);
                         });

TEST_F(KeyWordRunTest, ListOfSeveralTextsIgnoresWordsOfTooFewTexts) {
  TWordListFixture fixture{{{u"ALPHA", 153, 1}, {u"BETA", 9, 0}, {u"GAMMA", 33, 3}},
                     kTextTokens,
                     {u"/t/first.txt", u"/t/second.txt", u"/t/third.txt"}};
  const std::string text = SavedWordList(fixture, PathOf("three.lst"));
  // The 50% asks for 1.5 of the three texts, cut to 1. BETA, listed with 0 texts, is the one word
  // below that and is counted as ignored; ALPHA, in exactly 1 text, stays.
  SetSettings(0.000001f, 3, false, 500, 1, 50.0f);
  auto h = NewHolder();
  ASSERT_TRUE(Run(*h, {text}));
  const TKeyWordList& kws = *h->KWs();
  // Trunc(3 x 50%) = 1 text at least.
  EXPECT_EQ(h->temp_words_ignored_by_consistency, 1);
  EXPECT_EQ(Words(kws), (std::vector<std::u16string>{u"ALPHA", u"GAMMA"}));
  EXPECT_EQ(kws.Entry(1)->data.n_files, 3);
  EXPECT_TRUE(kws.Settings.SeveralTexts());
  // A list of several texts is named after the first, its extension replaced by _ETC, while the
  // statistics keep an entry for each of the three.
  EXPECT_EQ(kws.Settings.TextName(), u"/t/first_ETC");
  EXPECT_EQ(kws.Stats().Count(), 3);
}

TEST_F(KeyWordRunTest, EightBitTextAgainstUnicodeReference) {
  TWordListFixture fixture = TextFixture();
  fixture.unicode = false;
  const std::string text = SavedWordList(fixture, PathOf("ansi.lst"));
  auto h = NewHolder();
  ASSERT_TRUE(Run(*h, {text}));
  // The key words take the wider form when the two lists differ in width. The words and the count
  // found are the same as with the UTF-16 text, so no word was lost in matching 8-bit words
  // against UTF-16 rows.
  EXPECT_TRUE(h->KWs()->OperatingInUnicode());
  EXPECT_EQ(Words(*h->KWs()), (std::vector<std::u16string>{u"ALPHA", u"BETA", u"GAMMA", u"MISSING"}));
  EXPECT_EQ(h->temp_wds_found_this_file, 8);
}

// A UTF-16 text turns the 8-bit reference corpus to UTF-16 for the rest of
// the run; an 8-bit text after it must find what it finds alone.
TEST_F(KeyWordRunTest, TextsOfBothWidthsInOneRunGiveWhatTheyGiveAlone) {
  TWordListFixture reference = ReferenceFixture();
  reference.unicode = false;
  fReferenceFile = SavedWordList(reference, PathOf("ansi_corpus.lst"));
  TWordListFixture ansi = TextFixture();
  ansi.unicode = false;
  const std::string ansi_text = SavedWordList(ansi, PathOf("ansi.lst"));
  SetSettings(0.01f, 3, false, 500);
  auto alone = NewHolder();
  ASSERT_TRUE(Run(*alone, {ansi_text}));
  auto both = NewHolder();
  // The order of the two texts is the point of the test: the UTF-16 text comes first so that the
  // reference has already been converted when the 8-bit text is compared. The holder then holds
  // the results of the 8-bit text, which can be set beside the run of that text alone.
  ASSERT_TRUE(Run(*both, {fTextFile, ansi_text}));
  // Stops the test when the words differ, since the loop below reads rows of both lists up to the
  // count of one.
  ASSERT_EQ(Words(*both->KWs()), Words(*alone->KWs()));
  for (int32_t row = 0; row < alone->KWs()->Count(); ++row) {
    EXPECT_EQ(both->KWs()->Entry(row)->data.freq_ref, alone->KWs()->Entry(row)->data.freq_ref) << row;
    EXPECT_FLOAT_EQ(both->KWs()->Entry(row)->data.keyness, alone->KWs()->Entry(row)->data.keyness) << row;
  }
  EXPECT_EQ(both->temp_wds_found_this_file, alone->temp_wds_found_this_file);
}

// ---- Refusals -----------------------------------------------------------------------

TEST_F(KeyWordRunTest, ReferenceInAnotherLanguageIsRefused) {
  TWordListFixture fixture = TextFixture();
  // 1031 is the Windows language identifier for German. The words are still those of the
  // reference, so only the language can be the cause of the refusal.
  fixture.lcid = 1031;
  const std::string text = SavedWordList(fixture, PathOf("german.lst"));
  auto h = NewHolder();
  EXPECT_FALSE(Run(*h, {text}));
  EXPECT_EQ(platform::Global_FailureMessage, platform::ResourceText("_QMCanNtComputeKeyW"));
  EXPECT_EQ(h->KWs()->Count(), 0);
}

// Neither text shares a word with the reference, so the outcome turns on the number of entries
// alone: 99 are computed in spite of the mismatch, while 150 are refused and counted as a
// mismatch.
struct TMismatchCase {
  int32_t entries;
  bool computed;
};

class MismatchTest : public KeyWordRunTest, public ::testing::WithParamInterface<TMismatchCase> {};

TEST_P(MismatchTest, TextSharingNoWordWithTheReference) {
  TWordListFixture fixture;
  fixture.tokens = 100000;
  fixture.texts = {u"/texts/foreign.txt"};
  // Each word has a frequency of 5, above the minimum of 3, so that all of them are looked up and
  // none is left out before the comparison.
  for (int32_t i = 0; i < GetParam().entries; ++i) fixture.words.push_back({u"W" + platform::Utf8ToUtf16(std::to_string(i)), 5});
  const std::string text = SavedWordList(fixture, PathOf("foreign.lst"));
  auto h = NewHolder();
  EXPECT_EQ(Run(*h, {text}), GetParam().computed);
  EXPECT_EQ(h->ref_corpus_and_KW_mismatch, GetParam().computed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, MismatchTest, ::testing::Values(TMismatchCase{99, true}, TMismatchCase{150, false}),
                         [](const ::testing::TestParamInfo<TMismatchCase>& info) {
                           return std::to_string(info.param.entries) + "_entries";
                         });

// The warning names its threshold, not the share found (here none).
TEST_F(KeyWordRunTest, FewWordsFoundWarningNamesTheThreshold) {
  TWordListFixture fixture;
  fixture.tokens = 100000;
  fixture.texts = {u"/texts/foreign.txt"};
  // Twenty entries stay below the size at which a text sharing nothing with the reference is
  // refused, so the run goes through and gives the warning instead.
  for (int32_t i = 0; i < 20; ++i) fixture.words.push_back({u"W" + platform::Utf8ToUtf16(std::to_string(i)), 5});
  const std::string text = SavedWordList(fixture, PathOf("foreign.lst"));
  std::vector<platform::TMessageRequest> messages;
  auto old = platform::SetMessageResponder(std::make_unique<datamodel::testing::TRecordingResponder>(messages));
  platform::Global_run_without_error_messages = false;
  auto h = NewHolder();
  const bool computed = Run(*h, {text});
  // The earlier responder is put back before the checks, because a failed ASSERT leaves the test
  // at once and would otherwise leave the recorder, which writes to a vector of this test, in
  // place for later tests.
  platform::SetMessageResponder(std::move(old));
  EXPECT_TRUE(computed);
  EXPECT_EQ(h->KWs()->Settings.PercentFound(), 0);
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].text, u"Fewer than 50% of the words were found in the reference corpus");
}

TEST_F(KeyWordRunTest, MissingFilesAreNamed) {
  auto h = NewHolder();
  const std::string missing = PathOf("nowhere.lst");
  EXPECT_FALSE(h->ComputeKWs({fTextFile}, missing, "", platform::TBatchMode::NotInBatch, TKWHandlingAmount::OnePass,
                             list_type::KeyWords, false));
  EXPECT_NE(platform::Global_FailureMessage.find(u"nowhere.lst"), std::u16string::npos);
  EXPECT_FALSE(Run(*h, {missing}));
  EXPECT_NE(platform::Global_FailureMessage.find(u"nowhere.lst"), std::u16string::npos);
  EXPECT_FALSE(Run(*h, {}));
  // A file that is not a word list.
  EXPECT_FALSE(h->ComputeKWs({fTextFile}, fTextFile + ".txt", "", platform::TBatchMode::NotInBatch,
                             TKWHandlingAmount::OnePass, list_type::KeyWords, false));
  // A run that gives up must still clear this flag; left set, it would outlast the holder, being
  // global.
  EXPECT_FALSE(platform::Global_Busy_Dont_Show_Data);
}

// ---- The reference corpus read ahead ----------------------------------------------

// A reference read ahead serves the run only when it is the run's own, read
// whole into a holder like the run's; otherwise the run reads the file
// itself, and tells why it does not read. The file read ahead is changed
// once read, so that the key words say which reading the run used.
TEST_F(KeyWordRunTest, AReferenceReadAheadServesOnlyWhenItIsTheRunsOwn) {
  SetSettings(0.01f, 3, false, 500);
  auto plain = NewHolder();
  ASSERT_TRUE(Run(*plain, {fTextFile}));
  const std::vector<std::u16string> expected = Words(*plain->KWs());
  // An empty list would make the comparisons below pass for runs that found nothing.
  ASSERT_FALSE(expected.empty());
  const std::string changing = PathOf("changing.lst");
  const std::string not_a_word_list = PathOf("notes.txt");
  std::ofstream(not_a_word_list) << "not a word list\n";
  // The file is read ahead in its first state and then overwritten, and each row is arranged so
  // that only the right reading gives the expected words. In the first row the file ends up
  // holding the text, so a run that read it again would compare the text with itself; in the
  // second the reading ahead holds the text and must be passed over for the file.
  struct TAheadCase {
    const char* name;
    std::string read_ahead;  // the file read ahead: as it is, or changing.lst holding the first of
    std::string first, then;  // ... these, and then the second
    bool stop_list;           // the ahead holder's stop-list use
    std::string run_reference;
    bool succeeds;
  };
  const TAheadCase cases[] = {
      {"the run's own", changing, fReferenceFile, fTextFile, false, changing, true},
      {"another stop-list use", changing, fTextFile, fReferenceFile, true, changing, true},
      {"another file", fTextFile, "", "", false, fReferenceFile, true},
      {"a file that does not read", not_a_word_list, "", "", false, not_a_word_list, false},
  };
  for (const TAheadCase& c : cases) {
    const auto copy = [&](const std::string& from) {
      // An empty name means there is nothing to copy, for the rows whose file read ahead is not
      // changing.lst.
      if (!from.empty()) std::filesystem::copy_file(from, changing, std::filesystem::copy_options::overwrite_existing);
    };
    copy(c.first);
    auto ahead = std::make_unique<TKWReferenceAhead>(
        c.read_ahead, std::make_unique<wordlists::T_WholeWordlistHolder>(nullptr, nullptr, nullptr,
                                                                         list_type::WordList, c.stop_list, false,
                                                                         nullptr));
    // Asking for a file that was not the one read gives nothing. The wait matters for the next
    // step: without it the file could be overwritten before or while it was being read, and the
    // case would no longer tell the two readings apart.
    EXPECT_EQ(ahead->Take(PathOf("other.lst")).reference, nullptr) << c.name;  // waits for the reading; keeps it
    copy(c.then);
    auto h = NewHolder();
    h->SetReferenceAhead(std::move(ahead));
    // The message is global and may remain from an earlier run. Cleared here, a message naming
    // notes.txt must come from this one.
    platform::Global_FailureMessage.clear();
    const bool done = h->ComputeKWs({fTextFile}, c.run_reference, "", platform::TBatchMode::NotInBatch,
                                    TKWHandlingAmount::OnePass, list_type::KeyWords, false);
    EXPECT_EQ(done, c.succeeds) << c.name;
    if (c.succeeds)
      EXPECT_EQ(Words(*h->KWs()), expected) << c.name;
    else
      EXPECT_NE(platform::Global_FailureMessage.find(u"notes.txt"), std::u16string::npos) << c.name;
    // The run empties the holder of its reading ahead whether it was used, passed over or failed
    // to read, so that a later run cannot pick up an old one.
    EXPECT_EQ(h->TakeReferenceAhead(), nullptr) << c.name;
  }
}

// ---- A text's list just made -----------------------------------------------------

// The list just made of a text and saved serves the run in place of the
// saved file only for the file it was saved as and when held as the run
// would read it back; the run never leaves it behind. The list given
// differs from the file, so that the key words say which the run compared.
TEST_F(KeyWordRunTest, ATextsListJustMadeServesOnlyForItsOwnFile) {
  SetSettings(0.01f, 3, false, 500);
  TWordListFixture other = TextFixture();
  other.words[0].freq = 3;    // ALPHA no longer key
  other.words[4].freq = 900;  // COMMON key
  const std::string other_file = SavedWordList(other, PathOf("other.lst"));
  // The plain answer for a file, with no list handed over. It gives the two outcomes the cases
  // choose between, which the check below requires to differ.
  const auto key_words_of = [&](const std::string& file) {
    auto h = NewHolder();
    EXPECT_TRUE(Run(*h, {file}));
    return Words(*h->KWs());
  };
  const std::vector<std::u16string> of_text = key_words_of(fTextFile);
  const std::vector<std::u16string> of_other = key_words_of(other_file);
  ASSERT_NE(of_text, of_other);
  // Every case runs on the text's file while the list handed over was read from the other file. So
  // the other file's key words mean that the list handed over was used, and the text's own mean
  // that it was passed over and the file read.
  struct TMadeCase {
    const char* name;
    std::string saved_as;
    bool stop_list;  // the made holder's stop-list use
    const std::vector<std::u16string>* expected;
  };
  const TMadeCase cases[] = {
      {"the run's text", fTextFile, false, &of_other},
      {"another file", other_file, false, &of_text},
      {"another stop-list use", fTextFile, true, &of_text},
  };
  for (const TMadeCase& c : cases) {
    auto made = std::make_unique<wordlists::T_WholeWordlistHolder>(nullptr, nullptr, nullptr, list_type::WordList,
                                                                   c.stop_list, false, nullptr);
    ASSERT_TRUE(made->ReadWholeFromFile(other_file, platform::tool_type::WordListTool)) << c.name;
    auto h = NewHolder();
    h->SetTextMade(c.saved_as, std::move(made));
    ASSERT_TRUE(Run(*h, {fTextFile})) << c.name;
    EXPECT_EQ(Words(*h->KWs()), *c.expected) << c.name;
    // A list that was passed over is dropped as well, so nothing is left even under the very name
    // it was handed over with.
    EXPECT_EQ(h->TakeTextMade(c.saved_as), nullptr) << c.name;
  }
}

// ---- Two word lists compared by a word-list holder ---------------------------------

TEST_F(KeyWordRunTest, AWordListHolderComparingTwoListsTakesTheKeyWords) {
  SetSettings(0.01f, 3, false, 500);
  platform::current_tool_var = platform::tool_type::WordListTool;
  const auto word_list_tool = static_cast<int32_t>(platform::tool_type::WordListTool);
  // Set to a known value first, so that the check after the comparison can tell that the
  // comparison put it back.
  platform::SetFastMinimalProcessing(word_list_tool, false);
  // The amount 0 compares in one pass and 1 in two; the only difference in the result is ABSENT,
  // which the text lacks.
  struct TCase {
    int32_t handle_amount;
    std::vector<std::u16string> expected;
  };
  const TCase cases[] = {
      {0, {u"ALPHA", u"BETA", u"GAMMA", u"MISSING", u"FEW", u"LOW", u"THE", u"OF"}},
      {1, {u"ALPHA", u"BETA", u"GAMMA", u"MISSING", u"FEW", u"LOW", u"THE", u"ABSENT", u"OF"}},
  };
  for (const TCase& c : cases) {
    wordlists::T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, list_type::WordList, false, false, nullptr);
    ASSERT_TRUE(holder.ComparedWordlists(fTextFile, fReferenceFile, c.handle_amount));
    auto& kws = static_cast<TKeyWordList&>(holder.KeywordsList());
    EXPECT_EQ(Words(kws), c.expected) << c.handle_amount;
    EXPECT_EQ(kws.GridHeadings().GetHeadingCaption(2), u"Freq. in speech");
    EXPECT_EQ(kws.GridHeadings().GetHeadingCaption(5), u"Freq. in corpus");
    EXPECT_NE(holder.MainNotes().Text().find(u"Dice coefficient"), std::u16string::npos);
    EXPECT_FALSE(platform::GetFastMinimalProcessing(word_list_tool)) << "the user's setting is given back";
    EXPECT_FALSE(platform::Global_Busy_Dont_Show_Data);

    // The word-list file carries the key words.
    ASSERT_TRUE(holder.SaveToFile(PathOf("compared.lst"), 0, 0));
    // The saved list is read into a new holder, so the key words compared can only have come from
    // the file.
    wordlists::T_WholeWordlistHolder back(nullptr, nullptr, nullptr, list_type::WordList, false, false, nullptr);
    ASSERT_TRUE(back.ReadWholeFromFile(holder.SavedFilename(), platform::tool_type::WordListTool));
    EXPECT_EQ(Words(static_cast<TKeyWordList&>(back.KeywordsList())), c.expected);

    // Read where the key-words layer never set itself up (a word list read
    // before any key-words holder was made): the key words are kept, and
    // saved again as they were.
    const wordlists::TKeyWordListMaker maker = std::exchange(wordlists::KeyWordListMaker, nullptr);
    wordlists::T_WholeWordlistHolder plain(nullptr, nullptr, nullptr, list_type::WordList, false, false, nullptr);
    const bool read = plain.ReadWholeFromFile(holder.SavedFilename(), platform::tool_type::WordListTool);
    const bool saved = read && plain.SaveToFile(PathOf("again.lst"), 0, 0);
    // The maker is global and is put back before any check can end the test; for that reason
    // reading and saving only note their results above. While it was missing the holder had no
    // key-words class to make, so the check below asks its list for nothing but the count.
    wordlists::KeyWordListMaker = maker;
    ASSERT_TRUE(read) << c.handle_amount;
    EXPECT_EQ(plain.KeywordsList().Count(), static_cast<int32_t>(c.expected.size()));
    ASSERT_TRUE(saved);
    wordlists::T_WholeWordlistHolder again(nullptr, nullptr, nullptr, list_type::WordList, false, false, nullptr);
    ASSERT_TRUE(again.ReadWholeFromFile(plain.SavedFilename(), platform::tool_type::WordListTool));
    EXPECT_EQ(Words(static_cast<TKeyWordList&>(again.KeywordsList())), c.expected);
  }
  wordlists::T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, list_type::WordList, false, false, nullptr);
  // With a reference that cannot be read, the comparison fails and leaves an empty list of key
  // words, not a partial one.
  EXPECT_FALSE(holder.ComparedWordlists(fTextFile, PathOf("nowhere.lst"), 0));
  EXPECT_EQ(holder.KeywordsList().Count(), 0);
}

// ---- Batches of word lists in a zip ------------------------------------------------

class KeyWordBatchTest : public KeyWordRunTest {
protected:
  // The batch settings are global: a folder or zip name left from one test would send the next
  // test's results there.
  void TearDown() override {
    datamodel::BatchProcedures = datamodel::TBatchProceduresRec{};
    KeyWordRunTest::TearDown();
  }

  // Packs saved files under the member names given, in that order, and returns the path of the
  // archive. It uses EXPECT because the fatal ASSERT forms cannot be used in a function that
  // returns a value.
  std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& members, const std::string& name) {
    const std::string archive = PathOf(name);
    platform::TZipWriter zip;
    EXPECT_TRUE(zip.OpenArchive(archive));
    for (const auto& [member, file] : members) {
      platform::TMemoryStream data;
      EXPECT_TRUE(data.LoadFromFile(file));
      EXPECT_TRUE(zip.AddFromMemory(member, data.Bytes(), 0));
    }
    EXPECT_TRUE(zip.CloseArchive());
    return archive;
  }
};

TEST_F(KeyWordBatchTest, OneKeyWordFilePerMember) {
  TWordListFixture second = TextFixture();
  second.texts = {u"/texts/address.txt"};
  second.words.push_back({u"ABSENT", 40});
  const std::string other = SavedWordList(second, PathOf("address.lst"));
  const std::string archive = ZipOf({{"speech.lst", fTextFile}, {"address.lst", other}}, "texts.zip");

  const std::string root = PathOf("batch");
  datamodel::BatchProcedures.BatchRootFolder = platform::Utf8ToUtf16(root);
  datamodel::BatchProcedures.Zip_Too = true;
  // With these settings the key-word files are written to the batch folder and also packed into
  // kws.zip there; the checks below look for each file in both places.
  datamodel::BatchProcedures.ZipShortFilename = u"kws.zip";
  auto h = NewHolder();
  ASSERT_TRUE(Run(*h, {archive}, TKWHandlingAmount::OnePass, platform::TBatchMode::OnePerText));
  EXPECT_EQ(h->KWs()->Count(), 0) << "a batch leaves its results in files";
  EXPECT_EQ(h->TotalTextsToProcess(), 3);

  const std::string ext = platform::DefaultExtFromListType(list_type::KeyWords);
  // Each file is named after its member in the archive, while the text name inside comes from the
  // word list. Checking both shows that no member's results were written under the name of
  // another.
  const std::vector<std::pair<std::string, std::u16string>> expected = {{"speech" + ext, u"/texts/speech.txt"},
                                                                        {"address" + ext, u"/texts/address.txt"}};
  platform::TZipReader zip;
  ASSERT_TRUE(zip.Open(root + "/kws.zip"));
  ASSERT_EQ(zip.EntryCount(), 2);
  for (const auto& [file, text_name] : expected) {
    ASSERT_TRUE(std::filesystem::exists(root + "/" + file)) << file;
    auto back = NewHolder();
    ASSERT_TRUE(back->ReadWholeFromFile(root + "/" + file, platform::tool_type::KeyWordsTool));
    EXPECT_EQ(back->KWs()->Settings.TextName(), text_name);
    EXPECT_EQ(Words(*back->KWs()).front(), u"ALPHA");
    EXPECT_TRUE(zip.MemberExists(file)) << file;
  }
}

// What a batch wrote into a workbook.
struct TWorkbookRecord {
  struct TSheet {
    std::u16string name;
    std::map<std::pair<int32_t, int32_t>, TKWCellValue> cells;
  };
  // A cell that was never written and one that holds something other than text both give a
  // question mark, so a failed check shows a readable difference. A sheet that does not exist
  // throws instead.
  std::u16string Text(int32_t sheet, int32_t row, int32_t col) const {
    const auto& cells = sheets.at(static_cast<std::size_t>(sheet)).cells;
    const auto it = cells.find({row, col});
    return it != cells.end() && std::holds_alternative<std::u16string>(it->second) ? std::get<std::u16string>(it->second)
                                                                                   : u"?";
  }

  std::vector<TSheet> sheets;
  std::vector<std::string> saved_as;
  bool refuse_saves = false;
};

// A workbook that records into a record the test keeps, and refuses what a
// spreadsheet writer refuses.
class TRecordingWorkbook final : public TKWWorkbook {
public:
  // The run owns the workbook and may destroy it before the checks, so everything is written to a
  // record outside it. The record must outlive the workbook, which keeps only a reference.
  explicit TRecordingWorkbook(TWorkbookRecord& record) : r(record) {}

  int32_t SheetCount() const override { return static_cast<int32_t>(r.sheets.size()); }
  void AddSheet(const std::u16string& name) override { r.sheets.push_back({name, {}}); }
  bool SetSheetName(int32_t sheet, const std::u16string& name) override {
    // A name that is too long or already used by another sheet is refused and the old name stays.
    // The sheet being named is left out of the comparison, so giving it its own name again
    // succeeds.
    if (name.size() > kMaxSheetName) return false;
    for (int32_t i = 0; i < SheetCount(); ++i)
      if (i != sheet && r.sheets[static_cast<std::size_t>(i)].name == name) return false;
    r.sheets.at(static_cast<std::size_t>(sheet)).name = name;
    return true;
  }
  bool SetCell(int32_t sheet, int32_t row, int32_t col, const TKWCellValue& value, bool) override {
    if (col >= kMaxColumns) return false;
    r.sheets.at(static_cast<std::size_t>(sheet)).cells[{row, col}] = value;
    return true;
  }
  bool SaveAs(const std::string& path) override {
    if (r.refuse_saves) return false;
    r.saved_as.push_back(path);
    return true;
  }

private:
  TWorkbookRecord& r;
};

TEST_F(KeyWordBatchTest, WorkbookHasASheetPerTextAndAnOverview) {
  TWordListFixture same_name = TextFixture();
  same_name.texts = {u"/other/speech.txt"};
  const std::string other = SavedWordList(same_name, PathOf("other.lst"));
  const std::string archive = ZipOf({{"speech.lst", fTextFile}, {"other.lst", other}}, "texts.zip");
  datamodel::BatchProcedures.BatchRootFolder = platform::Utf8ToUtf16(PathOf("batch"));
  TWorkbookRecord record;
  TWorkbookRecord* workbook = &record;
  KWWorkbookMaker = [&record] { return std::make_unique<TRecordingWorkbook>(record); };
  auto h = NewHolder();
  h->ResultsToExcelFilename = PathOf("results.xls");
  const bool ran = Run(*h, {archive}, TKWHandlingAmount::OnePass, platform::TBatchMode::OnePerText);
  // The maker holds a reference to the local record, so it is taken away right after the run,
  // before a failed check can leave the test and let a later batch write to a record that is gone.
  KWWorkbookMaker = nullptr;
  ASSERT_TRUE(ran);
  ASSERT_EQ(workbook->sheets.size(), 3u);
  EXPECT_EQ(workbook->sheets[0].name, platform::ResourceText("_QMOverall"));
  EXPECT_EQ(workbook->sheets[1].name, u"SPEECH");
  // Both texts are called speech.txt in different folders, and sheet names must differ, so the
  // second gets a number.
  EXPECT_EQ(workbook->sheets[2].name, u"SPEECH (2)");
  EXPECT_EQ(workbook->Text(0, 0, 0), u"SPEECH");
  EXPECT_EQ(workbook->Text(0, 0, 1), u"SPEECH (2)");
  EXPECT_EQ(workbook->Text(0, 1, 0), u"ALPHA");
  // The overview has a column per text: its name in row 0 and its key words below in order of
  // keyness. MISSING is the fourth key word under the strict settings, hence row 4. A text's own
  // sheet has one row more at the top, the name and then the headings, so ALPHA is in row 2 there.
  EXPECT_EQ(workbook->Text(0, 4, 0), u"MISSING");
  EXPECT_EQ(workbook->Text(1, 0, 0), u"SPEECH");
  EXPECT_EQ(workbook->Text(1, 1, 0), h->KWs()->GridHeadings().GetHeadingCaption(1));
  EXPECT_EQ(workbook->Text(1, 2, 0), u"ALPHA");
  // Results from a zip go to a workbook with the archive's name added to the one chosen,
  // results.xls becoming results_texts.xls. Both saves of this run use that same name.
  EXPECT_EQ(workbook->saved_as, (std::vector<std::string>(2, PathOf("results_texts.xls"))));
}

// A batch of word-list files, outside any zip, fills the workbook the user
// named, a sheet per text, under the name chosen.
TEST_F(KeyWordBatchTest, BatchOfWordListFilesFillsTheWorkbookNamed) {
  TWordListFixture other_text = TextFixture();
  other_text.texts = {u"/other/address.txt"};
  const std::string other = SavedWordList(other_text, PathOf("address.lst"));
  datamodel::BatchProcedures.BatchRootFolder = platform::Utf8ToUtf16(PathOf("batch"));
  TWorkbookRecord record;
  KWWorkbookMaker = [&record] { return std::make_unique<TRecordingWorkbook>(record); };
  auto h = NewHolder();
  h->ResultsToExcelFilename = PathOf("results.xls");
  const bool ran = Run(*h, {fTextFile, other}, TKWHandlingAmount::OnePass, platform::TBatchMode::OnePerText);
  KWWorkbookMaker = nullptr;
  ASSERT_TRUE(ran);
  ASSERT_EQ(record.sheets.size(), 3u);
  EXPECT_EQ(record.sheets[1].name, u"SPEECH");
  EXPECT_EQ(record.sheets[2].name, u"ADDRESS");
  // With no archive there is nothing to add, so the name chosen by the user is used as it is.
  EXPECT_EQ(record.saved_as, (std::vector<std::string>(2, PathOf("results.xls"))));
}

// A p value far below the smallest float is shown, copied and written to
// the batch workbook as it is, not as 0; the keyness keeps its float.
TEST_F(KeyWordBatchTest, TinyPValuesReachTheGridAndTheWorkbookWhole) {
  auto kws = NewList();
  kws->SetGridHeadings(datamodel::NewStandardGridHeaderList(list_type::KeyWords, platform::TTimeLinePlotbase{}, false));
  TKeyWordRow library;
  library.word = u"LIBRARY";
  library.freq = 40;
  library.ref_freq = 3;
  library.keyness = 304.3586f;
  // The two rows share their frequencies and differ in keyness, yet different p values are
  // expected of them: p follows from the keyness alone.
  TKeyWordRow book = library;
  book.word = u"BOOK";
  book.keyness = 25.0f;
  Fill(*kws, {library, book});
  struct TCase {
    int32_t row;
    double p;
  };
  for (const TCase& c : {TCase{0, 3.7e-68}, TCase{1, 5.733e-07}}) {
    // Row 0 of the grid is the headings, so the first word is in grid row 1.
    int32_t grid_row = c.row + 1;
    const datamodel::drawgrid_data_rec rec =
        kws->DrawgridDataRec(TKeyWordList::kPValueColumn, grid_row, kws->BaseGridKind, true);
    // The ratio is compared, not the difference. Any value near 0, and 0 itself, is within 0.001
    // of 3.7e-68, so a p value lost to a float would pass a check of the difference; its ratio is
    // 0 and fails.
    EXPECT_NEAR(rec.value / c.p, 1.0, 1e-3) << c.row;
  }
  TWorkbookRecord record;
  TKWBatchWorkbook workbook(std::make_unique<TRecordingWorkbook>(record), PathOf("p.xls"));
  ASSERT_TRUE(workbook.AddText(*kws, u"/texts/library.txt"));
  // The text's sheet: headings on row 1, LIBRARY on row 2; column 7 the p value.
  const TKWCellValue& p = record.sheets.at(1).cells.at({2, TKeyWordList::kPValueColumn - 1});
  ASSERT_TRUE(std::holds_alternative<double>(p));
  EXPECT_NEAR(std::get<double>(p) / 3.7e-68, 1.0, 1e-3);
}

// The key-word files are the batch's results; a workbook that misses some
// of them is named, and the run does not report success.
TEST_F(KeyWordBatchTest, WorkbookThatCannotBeSavedIsReported) {
  const std::string archive = ZipOf({{"speech.lst", fTextFile}}, "texts.zip");
  datamodel::BatchProcedures.BatchRootFolder = platform::Utf8ToUtf16(PathOf("batch"));
  TWorkbookRecord record;
  // Only the saving fails: sheets and cells are still accepted, so the run does all its work
  // before it meets the refusal.
  record.refuse_saves = true;
  KWWorkbookMaker = [&record] { return std::make_unique<TRecordingWorkbook>(record); };
  auto h = NewHolder();
  h->ResultsToExcelFilename = PathOf("results.xls");
  const bool ran = Run(*h, {archive}, TKWHandlingAmount::OnePass, platform::TBatchMode::OnePerText);
  KWWorkbookMaker = nullptr;
  EXPECT_FALSE(ran);
  EXPECT_NE(platform::Global_FailureMessage.find(u"results_texts.xls"), std::u16string::npos);
  // The key-word file of the text is still there although the run reports failure, so the refusal
  // of the workbook does not undo results already written.
  EXPECT_TRUE(std::filesystem::exists(PathOf("batch/speech" + platform::DefaultExtFromListType(list_type::KeyWords))));
}

TEST_F(KeyWordBatchTest, ZipsWithoutUsableWordListsGiveNoResult) {
  std::ofstream(PathOf("notes.txt")) << "not a word list";
  const std::string empty = ZipOf({}, "empty.zip");
  const std::string foreign = ZipOf({{"notes.txt", PathOf("notes.txt")}}, "foreign.zip");
  // An archive with no members and one whose only member is not a word list end alike: the run
  // fails and the holder stays empty.
  for (const std::string& archive : {empty, foreign}) {
    auto h = NewHolder();
    EXPECT_FALSE(Run(*h, {archive})) << archive;
    EXPECT_EQ(h->KWs()->Count(), 0);
  }
}

}  // namespace
}  // namespace qm::keywords::testing
