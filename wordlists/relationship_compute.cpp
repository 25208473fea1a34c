// Relationships from an index: for each chosen word, the words found within
// the span around each of its occurrences are gathered per collocate, then
// every pair frequent enough is scored and kept when it passes the tests.
#include <algorithm>

#include "platform/lemma/lemma_calls.h"
#include "platform/maths/association.h"
#include "platform/rt/datetime.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/bug_report.h"
#include "platform/text/case_mapping.h"
#include "wordlists/index_boundaries.h"
#include "wordlists/index_handler.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

// Span tokens and the node's own are read at once, at most 102.
int32_t ClampedSpan(int32_t span) { return std::clamp(span, 0, kMaxTokensReadAtOnce - 1); }

// Indexed by the stop level, 0 to 6, so the order of the names matters.
const char* const kStopAtNames[] = {"_QMNoLimits",         "_QMStopAtPunctuation", "_QMStopAtSentenceBre",
                                    "_QMStopAtParagraphBr", "_QMStopAtHeadingBrea", "_QMStopAtSectionBrea",
                                    "_QMStopAtEndOfText"};

// A level past the end of the table takes its last name: 9 is shown as 6 would be.
std::u16string StopAtName(uint8_t level) {
  return ResourceText(kStopAtNames[std::min<std::size_t>(level, std::size(kStopAtNames) - 1)]);
}

}  // namespace

// Reads the types again when the tree is marked as changed or is empty; without an open type file
// that fails.
bool TIndexHandler::EnsureTypesForReading() {
  if (!fTypeTreeChanged && !TypeIndexTree.empty()) return true;
  if (!fTypeFileStream.IsOpen()) return false;
  const int savedMode = fIndexMode;
  // ReadAllTypes runs in reading mode; the caller's mode is put back whether or not it succeeds.
  fIndexMode = kReadIndex;
  const bool ok = ReadAllTypes();
  fIndexMode = savedMode;
  return ok;
}

// The result points at records inside TypeIndexTree, so the tree must not be changed while the
// result is in use. Words come back in the order of their text, not of their numbers.
std::vector<const TIndexTypeRec*> TIndexHandler::ChooseWords(int32_t min_freq, float max_percent, bool omit_numbers) {
  const bool process_all = IndexSettings.IndexProcessAll();
  std::vector<const TIndexTypeRec*> chosen;
  for (const auto& [t, rec] : TypeIndexTree) {
    if (omit_numbers || !process_all) {
      if (rec.w.find(u'#') != std::u16string::npos) {
        // Remembered for PairStep, which drops collocates with this number when numbers are
        // omitted. The whole tree is walked before the first PairStep, so the number is known by
        // then.
        HashNumber = t;
        if (omit_numbers) continue;
      }
      // The lookup is made in upper case, so ItemsToProcess has to hold upper-case words to match.
      if (!process_all && !ItemsToProcess.contains(UpperCased(rec.w, fLCID))) continue;
    }
    // A word found 50 times in 1000 tokens has 5 percent and is dropped when the maximum is 0.5.
    // With no tokens the percentage is 0, and the frequency alone decides.
    const double percent = TotalTokensInIndex > 0 ? rec.freq * 100.0 / TotalTokensInIndex : 0.0;
    if (rec.freq >= min_freq && percent <= max_percent) chosen.push_back(&rec);
  }
  std::sort(chosen.begin(), chosen.end(), [](const TIndexTypeRec* a, const TIndexTypeRec* b) { return a->w < b->w; });
  return chosen;
}

// The result tells whether fMutualInfoList holds pairs at the end. A caller's own handler replaces
// the default one, so if it adds nothing to that list the answer is false.
bool TIndexHandler::ComputeMIAssociation(TOnClusterIdentified AOnClusterIdentified) {
  RelationshipsComputed = false;
  stoplist_MI_words_found = 0;
  // Forgotten before each run, since ChooseWords sets it only when it meets such a word.
  HashNumber = kNoSuchWord;
  platform::ResetStopLevel();
  if (!EnsureTypesForReading()) return false;
  const std::u16string step = FormatResource("_QMComputingX", {ResourceText("_QMRelationships")});
  SetBugReportStep(step, step);
  const TMutual_info_settings32 settings = IndexSettings.RelationshipSettings();
  fMutualInfoList->ClearButNotGridHeadings();
  fMutualInfoList->fSettings = settings;
  TOnClusterIdentified onPair = AOnClusterIdentified;
  if (!onPair)
    onPair = [](TIndexHandler& h, uint32_t b, int32_t f, const TPairRec& p) { h.MIClusterAddToMIList(h, b, f, p); };
  for (const TIndexTypeRec* word : ChooseWords(settings.MinFrequency(), settings.MaxPercent(), settings.OmitNumbers())) {
    // Stopping early keeps the pairs found so far: they are still sorted and reported below.
    if (panic_mode != 0) break;
    PairStep(*word, onPair);
  }
  const bool found = fMutualInfoList->Count() > 0;
  // An empty list is not sorted: its last row number would be -1.
  if (found) {
    fMutualInfoList->SetThreeSorts({0, 7, 4});
    fMutualInfoList->DoASort(-1, 0, fMutualInfoList->Count() - 1, false);
    RelationshipsComputed = true;
  }
  fMutualInfoList->SetModified(found);
  return found;
}

// Follows the chain of B's occurrences through the token file, counts each neighbour by its
// distance in pairs, and calls onPair only after the last occurrence, when the totals are
// complete.
void TIndexHandler::PairStep(const TIndexTypeRec& B, TOnClusterIdentified& onPair) {
  const TMutual_info_settings32 settings = IndexSettings.RelationshipSettings();
  const int32_t span = ClampedSpan(settings.Span());
  const uint8_t stop_at = settings.StopAt();
  // Node and collocates are both compared in this form, so a marker in a token's number does not
  // make it a different word.
  const uint32_t b = TypeRecWithoutTextMarker(B.word_type_num);
  if (keeping_log) AddToLogFile(B.w + u" " + IntToDecStr(B.freq));
  std::map<uint32_t, TPairRec> pairs;
  auto collocate = [&](const TTokensFileRec& token, int32_t d) {
    const uint32_t c = TypeRecWithoutTextMarker(token.word_type_number);
    if ((settings.OmitSelfPairs() && c == b) || (settings.OmitNumbers() && c == HashNumber)) return;
    auto [at, added] = pairs.try_emplace(c);
    TPairRec& pair = at->second;
    if (added) {
      pair.word_type_number = c;
      // One place more than the span, so that distance d is the index itself; place 0 stays 0.
      pair.joint_freqs.assign(static_cast<std::size_t>(span) + 1, 0);
      pair.gaps.assign(static_cast<std::size_t>(span) + 1, 0);
      pair.n_files = 1;
      pair.file_number = token.file_number;
    } else if (pair.file_number != token.file_number) {
      // Files are counted by changes from the last one seen: 1, 1, 2 gives two files, but 1, 2, 1
      // would give three. The count relies on a file's occurrences coming together in the chain.
      ++pair.n_files;
      pair.file_number = token.file_number;
    }
    // Left and right share the index: a word two places before the node and one two places after
    // both count at 2.
    ++pair.gaps[static_cast<std::size_t>(d)];
    ++pair.joint_freqs[static_cast<std::size_t>(d)];
  };
  TTokensFileRecArray window;
  int32_t place = B.first_token_place;
  // A negative place ends the chain, and B.freq bounds the steps even if the chain runs on.
  for (int32_t done = 0; place >= 0 && done < B.freq && panic_mode == 0; ++done) {
    MyYieldProcess();
    if (settings.LookLeftToo()) {
      // Near the start fewer tokens are read: at place 3 with span 5, the three from place 0.
      const int32_t left = std::min(span, place);
      if (!fTokenFileStream.ReadSeveralTextOrderRecs(place - left, left, window)) break;
      for (int32_t d = 1; d <= left; ++d) {
        // The window is in text order, so the nearest token stands last: with left 5, distance 1
        // is window[4].
        const TTokensFileRec& token = window[static_cast<std::size_t>(left - d)];
        // A token that ends a unit belongs to the unit before the node's, so going left it stops
        // the walk before it is counted.
        if (EndsUnitForRelationships(token.word_type_number, stop_at)) break;
        collocate(token, d);
      }
    }
    // The node itself is read too, hence span + 1. With 100 tokens, place 98 and span 5, two are
    // read: the node and one neighbour.
    const int32_t right = std::min(span + 1, fTokenFileStream.fTokenEntries - place);
    if (right < 1 || !fTokenFileStream.ReadSeveralTextOrderRecs(place, right, window)) break;
    for (int32_t d = 1; d < right; ++d) {
      // Going right, the token before is tested, starting with the node: a token that ends the
      // unit is still counted, and the next one is not.
      if (EndsUnitForRelationships(window[static_cast<std::size_t>(d - 1)].word_type_number, stop_at)) break;
      collocate(window[static_cast<std::size_t>(d)], d);
    }
    // window[0] is the node only because the right-hand read starts at place and has replaced the
    // left-hand window.
    place = NextInChain(place, window[0].next_known_token);
  }
  for (auto& [c, pair] : pairs) {
    pair.joint_freq_over_span = 0;
    for (int32_t f : pair.joint_freqs) pair.joint_freq_over_span += f;
    // The minimum applies to the sum over all distances: 2 + 1 + 3 passes a minimum of 5, though
    // no single distance reaches it.
    if (pair.joint_freq_over_span >= settings.MinFrequency()) onPair(*this, b, B.freq, pair);
  }
}

// The default pair handler: it fills in one result row, and drops the pair at the first test it
// fails, with the scores worked out only after the cheaper tests.
void TIndexHandler::MIClusterAddToMIList(TIndexHandler& /*Sender*/, uint32_t base_word_number, int32_t base_freq,
                                         const TPairRec& WordInfo) {
  MyYieldProcess();
  const TIndexTypeRec* collocate = PointerFromWordType(WordInfo.word_type_number);
  const TIndexTypeRec* base = PointerFromWordType(base_word_number);
  if (!collocate || !base) return;
  const TMutual_info_settings32 settings = IndexSettings.RelationshipSettings();
  TMutualInfo_rec R;
  int32_t best = 0;
  // Only a larger count replaces the best, so a tie goes to the shorter distance: counts of 3 at
  // both 1 and 2 give 1.
  for (std::size_t d = 1; d < WordInfo.gaps.size(); ++d)
    if (WordInfo.gaps[d] > best) {
      best = WordInfo.gaps[d];
      R.commonest_gap_size = static_cast<int32_t>(d);
    }
  R.f1 = base_freq;
  R.f2 = collocate->freq;
  R.n_files = WordInfo.n_files;
  if (R.n_files < settings.MinTexts()) return;
  R.joint = WordInfo.joint_freq_over_span;
  const uint8_t use = settings.StopListUse();
  // The setting works as two bits: 1 tests the base word, 2 the collocate, 3 either of them. Other
  // values, or no stop list loaded, skip the test.
  if (use >= 1 && use <= 3 && TheLemmaLibrary().IsLoaded(kIndexTool, kStopList)) {
    const bool first = (use & 1) && FoundInTheList(kIndexTool, base->w, kStopList).has_value();
    const bool second = (use & 2) && FoundInTheList(kIndexTool, collocate->w, kStopList).has_value();
    if (first || second) {
      // Counts pairs dropped, not different words: one stop word met in ten pairs adds ten.
      ++stoplist_MI_words_found;
      return;
    }
  }
  R.w1 = TypeRecWithoutTextMarker(base_word_number);
  R.w2 = TypeRecWithoutTextMarker(WordInfo.word_type_number);
  R.p1 = base->w;
  R.p2 = collocate->w;
  const int32_t N = TotalTokensInIndex;
  const int32_t span = ClampedSpan(settings.Span());
  R.scores[kDice] = static_cast<float>(Dice_Coefficient(R.joint, R.f1, R.f2));
  R.scores[kMI] = static_cast<float>(SpecificMutualInformation(R.f1, R.f2, R.joint, N));
  R.scores[kMI3] = static_cast<float>(MI3(R.f1, R.f2, R.joint, N));
  R.scores[kZ] = static_cast<float>(Z_Score(R.f1, R.f2, R.joint, N, 2 * span));
  R.scores[kLogLikelihood] = static_cast<float>(Log_Likelihood_SameCorpus_Oakes(R.f1, R.f2, R.joint, N));
  R.scores[kT] = static_cast<float>(T_Score(R.f1, R.f2, R.joint, N));
  TConcgramMutualChecks checks;
  for (int m = 0; m < kMutualInfoProcCount; ++m) checks.thresholds[static_cast<std::size_t>(m)] = settings.Threshold(m);
  checks.any_score_suffices = settings.AnyScoreMode();
  if (!PassesRelationshipThresholdTests(R.scores, checks)) return;
  if (keeping_log)
    AddToLogFile(u"WORD " + IntToDecStr(R.w1) + u": " + R.p1 + u" " + R.p2 + u" freq = " + IntToDecStr(R.f1) +
                 u" freq = " + IntToDecStr(R.f2) + u" joint = " + IntToDecStr(R.joint) + u" total tokens = " +
                 IntToDecStr(N));
  if (settings.PairsBothWays()) {
    // Copied before R is moved into the list. Only the two sides change places; the scores, joint
    // count and commonest gap are the same in both rows.
    TMutualInfo_rec other = R;
    std::swap(other.f1, other.f2);
    std::swap(other.w1, other.w2);
    std::swap(other.p1, other.p2);
    fMutualInfoList->AddPair(std::move(R));
    fMutualInfoList->AddPair(std::move(other));
    return;
  }
  fMutualInfoList->AddPair(std::move(R));
}

std::u16string TIndexHandler::MISettingsAsString() const {
  const TMutual_info_settings32 settings = IndexSettings.RelationshipSettings();
  auto line = [](const std::u16string& text) { return u"\t" + text + u"\r\n"; };
  std::u16string s = DateTimeToString(Now()) + u": " + ResourceText("_QMComputed") + u": " +
                     ResourceText("_QMMutualInformation") + u"\r\n";
  s += line(ResourceText(settings.LookLeftToo() ? "_QMToLeftAndRight" : "_QMOnlyToTheRight"));
  if (settings.OmitSelfPairs()) s += line(ResourceText("_QMOmitIfWord1Word2"));
  s += line(FormatResource("_QMXIncludedTF", {ResourceText("_QMNumbers"), BooleanToStr(settings.OmitNumbers())}));
  if (settings.PairsBothWays()) s += line(ResourceText("_QMShowPairsBothWays"));
  // The number comes from the last computation, so it means something only after
  // ComputeMIAssociation has run.
  if (settings.StopListUse() >= 1 && settings.StopListUse() <= 3)
    s += line(FormatResource("_QMNStoplistTokensRemo", {static_cast<double>(stoplist_MI_words_found)}));
  s += line(FormatResource("_QMStopAt", {StopAtName(settings.StopAt())}));
  // The last line is added without the line helper, so the text ends with no line break.
  s += u"\t" + FormatResource("_QMExcludingFreqHigher", {static_cast<double>(settings.MaxPercent())});
  return s;
}

}  // namespace qm::wordlists
