// Clusters from an index: for each chosen word, every sequence of words
// that contains it, between the shortest and longest cluster length and not
// running across a boundary of the chosen level, is counted over all its
// occurrences; the sequences found often enough go to the cluster event.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "datamodel/progress.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/bug_report.h"
#include "wordlists/cluster_neighbour_tree.h"
#include "wordlists/index_boundaries.h"
#include "wordlists/index_error.h"
#include "wordlists/index_handler.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

// A word this frequent shows how far its own walk is, every so many of its
// occurrences.
constexpr int32_t kWordShowingItsWalk = 300;
constexpr int32_t kOccurrencesBetweenReports = 4096;
// While every word is processed, a walk that stays at the same percentage
// says which word it is at no more often than this.
constexpr std::chrono::seconds kWalkReportInterval{5};

int32_t ClusterMinFrequency(const TWordlistIndexSettingsRec& s) {
  return std::min(s.IndexMinTypeFrequency(), s.ClusterMinFrequency());
}

}  // namespace

bool TIndexHandler::ComputeClusters() {
  HashNumber = kNoSuchWord;
  ClustersComputed = false;
  platform::ResetStopLevel();
  datamodel::TProgressClass& progress = datamodel::GlobalProgress();
  progress.ClearBarsOnly();
  if (!EnsureTypesForReading()) return false;
  const std::u16string step = FormatResource("_QMComputingX", {ResourceText("_QMClusters")});
  progress.ProgressLongMessage(step);
  SetBugReportStep(step, step);
  const std::vector<const TIndexTypeRec*> chosen =
      ChooseWords(ClusterMinFrequency(IndexSettings), IndexSettings.ClusterMaxPercent(),
                  IndexSettings.RelationshipSettings().OmitNumbers());
  fMost_frequent_cluster = 0;
  last_this_percent = -1;
  last_overall_percent = -1;
  const int32_t out_of = static_cast<int32_t>(chosen.size());
  for (int32_t number = 0; number < out_of && panic_mode == 0; ++number)
    ClusterStep(*chosen[static_cast<std::size_t>(number)], number, out_of);
  const bool result = panic_mode == 0;
  if (result && fOnClustersDoneFindPhrases) fOnClustersDoneFindPhrases(*this);
  ClustersComputed = result;
  progress.ClearBarsOnly();
  return result;
}

void TIndexHandler::ShowClusterWalkProgress(const TIndexTypeRec& W, int32_t number, int32_t out_of) {
  const int32_t percent = out_of > 0 ? static_cast<int32_t>(std::lround(number * 100.0 / out_of)) : 0;
  const auto now = fNow();
  if (IndexSettings.IndexProcessAll() && percent == last_overall_percent &&
      now - fLastWalkProgress <= kWalkReportInterval)
    return;
  datamodel::TProgressClass& progress = datamodel::GlobalProgress();
  progress.ProgressShortMessage(W.w + u" (" + IntToDecStr(number) + u"/" + IntToDecStr(out_of) + u")");
  progress.RunningWords(TotalTokensInIndex);
  progress.OverallPercent(percent);
  last_overall_percent = percent;
  fLastWalkProgress = now;
}

void TIndexHandler::ClusterStep(const TIndexTypeRec& W, int32_t number, int32_t out_of) {
  const auto started = fNow();
  const float percent = TotalTokensInIndex > 0 ? static_cast<float>(W.freq * 100.0 / TotalTokensInIndex) : 0.0f;
  ShowClusterWalkProgress(W, number, out_of);
  // A window is read at once, so it holds at most 102 tokens.
  const int32_t max_len = std::clamp(IndexSettings.ClusterMaxLength(), 1, kMaxTokensReadAtOnce);
  const int32_t min_len = std::clamp(IndexSettings.ClusterMinLength(), 1, max_len);
  const int32_t max_seconds = IndexSettings.ClusterMaxSeconds();
  const uint8_t stop_at = IndexSettings.ClusterStopAt();
  const bool process_all = IndexSettings.IndexProcessAll();
  const int32_t min_freq = ClusterMinFrequency(IndexSettings);

  int32_t n_trees = 1;
  if (IndexSettings.ClustersPerText()) {
    n_trees = fStats && fStats->Count() > 0 ? fStats->Count() : 0;
    // Without statistics the last token's text number counts the texts; read
    // from the file, it is believed only as far as there are tokens.
    if (n_trees == 0 && fTokenFileStream.fTokenEntries > 0)
      n_trees = std::min(fTokenFileStream.ReadTokenRec(fTokenFileStream.fTokenEntries - 1).file_number,
                         fTokenFileStream.fTokenEntries);
    n_trees = std::max(n_trees, 1);
  }
  std::vector<TNeighbourTree> trees(static_cast<std::size_t>(n_trees), TNeighbourTree(min_freq, min_len, max_len));

  TTokensFileRecArray window;
  int32_t place = W.first_token_place;
  for (int32_t done = 0; place >= 0 && done < W.freq && panic_mode == 0; ++done) {
    if (max_seconds > 0 && fNow() - started > std::chrono::seconds(max_seconds)) break;
    if (W.freq > kWordShowingItsWalk && done % kOccurrencesBetweenReports == 0) {
      const auto this_percent = static_cast<int32_t>(int64_t{done} * 100 / W.freq);
      if (this_percent != last_this_percent) {
        datamodel::GlobalProgress().ThisPercent(this_percent);
        last_this_percent = this_percent;
      }
    }
    MyYieldProcess();
    int32_t next = -1;
    for (int32_t o = process_all ? 0 : max_len - 1; o >= 0; --o) {
      const int32_t s = place - o;
      if (s < 0) continue;
      // Near the end of the index the window is shorter, and only the
      // lengths that fit in it are counted.
      const int32_t available = std::min(max_len, fTokenFileStream.fTokenEntries - s);
      if (available <= o || !fTokenFileStream.ReadSeveralTextOrderRecs(s, available, window)) continue;
      if (o == 0) next = NextInChain(place, window[0].next_known_token);
      int32_t boundaries_before = 0;
      for (int32_t Lg = 1; Lg <= available; ++Lg) {
        if (Lg >= 2 && EndsUnitForClusters(window[static_cast<std::size_t>(Lg - 2)].word_type_number, stop_at))
          ++boundaries_before;
        if (boundaries_before > 0) break;
        if (Lg < o + min_len) continue;
        TNeighbourRec cluster;
        cluster.neighbour_n_files = 1;
        cluster.freq = 1;
        cluster.file_number = window[0].file_number;
        for (int32_t i = 0; i < Lg; ++i)
          cluster.neighbours.push_back(TypeRecWithoutTextMarker(window[static_cast<std::size_t>(i)].word_type_number));
        const int32_t tree = IndexSettings.ClustersPerText() ? cluster.file_number - 1 : 0;
        if (tree < 0 || tree >= n_trees) throw EIndexError("AddNGram cluster problem");
        trees[static_cast<std::size_t>(tree)].Add(std::move(cluster));
      }
    }
    place = next;
  }
  datamodel::GlobalProgress().ThisPercent(0);
  last_this_percent = 0;
  for (int32_t i = 0; i < n_trees; ++i) {
    TNeighbourTree& tree = trees[static_cast<std::size_t>(i)];
    tree.WalkInOrder();
    fMost_frequent_cluster = std::max(fMost_frequent_cluster, tree.most_frequent_cluster);
    if (!fOnClusterAddToWordlist) continue;
    for (const TNeighbourRec& cluster : tree.identical_neighbour_Rec_lists)
      fOnClusterAddToWordlist(*this, W, percent, cluster, number, out_of, i, n_trees);
  }
}

}  // namespace qm::wordlists
