// Associates and related clusters of a key-words database's entries.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "keywords/kw_database.h"
#include "platform/maths/association.h"
#include "platform/rt/globals.h"

namespace qm::keywords {
namespace {

// Entries key in more texts than this show their word in the progress
// messages, which keeps the messages few.
int32_t ProgressWordThreshold(int32_t total_texts) {
  // Up to 500 texts the result is 2, since 500 / 200.0 is 2.5 and rounds to the even 2 in the
  // default rounding mode. 1,000 texts give 5, so there an entry must be key in 6 texts before its
  // word is shown.
  return std::max(static_cast<int32_t>(std::nearbyint(total_texts / 200.0)), 2);
}

bool IsBoundary(const std::u16string& v, std::size_t pos) { return pos >= v.size() || v[pos] == u' '; }

// w occurs in v as a whole word: at v's start or after a space, and at v's
// end or before a space.
bool HoldsAsWholeWord(const std::u16string& v, const std::u16string& w) {
  // find matches an empty w at once, so without this test an empty word would count as held by an
  // empty v.
  if (w.empty()) return false;
  // A rejected hit moves the search on by one character: with w "cat" and v "cats cat", the hit at
  // 0 fails because "s" follows it, and the hit at 5 succeeds at v's end.
  for (std::size_t pos = v.find(w); pos != std::u16string::npos; pos = v.find(w, pos + 1))
    if ((pos == 0 || v[pos - 1] == u' ') && IsBoundary(v, pos + w.size())) return true;
  return false;
}

}  // namespace

// Every statistic of the shared six-measure order is computed, so that no
// choice hides every associate behind a strength of 0. The database's
// "texts" are the corpus: each text is one observation.
float TKWDBList::AssociationStrength(int32_t nA, int32_t nB, int32_t shared) const {
  const int32_t texts = fSettings.texts_in_database();
  using platform::TMutualInfoProc;
  switch (static_cast<TMutualInfoProc>(fSettings.association_statistic())) {
    case TMutualInfoProc::mi_dice: return static_cast<float>(platform::Dice_Coefficient(shared, nA, nB));
    case TMutualInfoProc::mi_specific_mutual_information:
      return static_cast<float>(platform::SpecificMutualInformation(nA, nB, shared, texts));
    case TMutualInfoProc::mi_mi3: return static_cast<float>(platform::MI3(nA, nB, shared, texts));
    case TMutualInfoProc::mi_z_score: return static_cast<float>(platform::Z_Score(nA, nB, shared, texts, 1));
    case TMutualInfoProc::mi_log_likelihood:
      return static_cast<float>(platform::Log_Likelihood_SameCorpus_Oakes(nA, nB, shared, texts));
    case TMutualInfoProc::mi_t_score: return static_cast<float>(platform::T_Score(nA, nB, shared, texts));
  }
  // Reached when the stored setting is none of the six measures; the pair is still recorded, with
  // strength 0.
  return 0;
}

// One comparison of the text numbers serves both directions: A and B each get a record naming the
// other's word, with the same count, strength and shared texts. A pair with no text in common
// leaves both lists untouched.
void TKWDBList::ComputeAssociateMatchesIn(TKWDBEntry& A, TKWDBEntry& B) {
  if (A.data.n_files <= 0 || B.data.n_files <= 0) return;
  const std::unordered_set<int32_t> in_B(B.data.KWDB_file_numbers.begin(), B.data.KWDB_file_numbers.end());
  TArray_of_integer shared;
  for (int32_t text : A.data.KWDB_file_numbers)
    if (in_B.contains(text)) shared.push_back(text);
  if (shared.empty()) return;
  const int32_t n = static_cast<int32_t>(shared.size());
  const float s = AssociationStrength(A.data.n_files, B.data.n_files, n);
  // This record copies the shared texts and the one for B moves them away, so A's must be made
  // first.
  A.associates().Add(std::make_unique<TKWDBAssociateEntry>(
      &A.associates(), TKWDBAssociate_rec{B.data.base_word_entry_number, n, s, shared}));
  B.associates().Add(std::make_unique<TKWDBAssociateEntry>(
      &B.associates(), TKWDBAssociate_rec{A.data.base_word_entry_number, n, s, std::move(shared)}));
}

void TKWDBList::ComputeAssociates(int32_t total_texts) {
  fSettings.Set_related_clusters_found(false);
  UpdateSettingsFromTextbuf(0);
  ProgressPercent(0);
  // The lists are all emptied before the pairs are compared. A comparison adds to both of its
  // entries, so clearing a list inside the main loop would lose what earlier rows had put there.
  for (int32_t i = 0; i < Count(); ++i) {
    TKWDBAssociateList& own = Entry(i)->associates();
    own.ClearButNotGridHeadings();
    own.SetDatabase(this);
    own.SetUnicode(true);
  }
  EnsureAlphabeticalAscendingSort();
  DoASort(-1, 0, Count() - 1, false);
  const int32_t threshold = ProgressWordThreshold(total_texts);
  for (int32_t i = 0; i < Count() && platform::panic_mode < 2; ++i) {
    platform::MyYieldProcess();
    ProgressPercent(datamodel::PercentOf(i, Count()));
    TKWDBEntry& A = *Entry(i);
    if (A.data.n_files > threshold) ProgressMessage(A.Word());
    // Starting at i + 1 takes each pair once: three entries give 0-1, 0-2 and 1-2. Starting at 0
    // would record associates twice.
    for (int32_t j = i + 1; j < Count(); ++j) {
      platform::MyYieldProcess();
      ComputeAssociateMatchesIn(A, *Entry(j));
    }
    // Row i's list is complete here: earlier rows added to it in their own turns, and the later
    // rows have just been compared. It can therefore be sorted now, strongest first.
    TKWDBAssociateList& own = A.associates();
    if (own.Count() > 1) {
      own.SetSort(KWDB_ass_by_strength);
      while (own.GetASortAscends(0)) own.ToggleMainSortAscends();
      own.SetASortAscends(1, true);
      own.DoASort(-1, 0, own.Count() - 1, false);
    }
  }
  // The rows are reordered once the loops are over, because the loops reach entries by row number.
  SortDescendingBy(kwdb_N_Texts);
  ProgressPercent(0);
}

void TKWDBList::ComputeRelatedClusters() {
  int32_t found = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    ProgressPercent(datamodel::PercentOf(i, Count()));
    TKWDBEntry& entry = *Entry(i);
    entry.data.related_clusters.Clear();
    const std::u16string w = entry.Word();
    for (int32_t j = i + 1; j < Count(); ++j) {
      platform::MyYieldProcess();
      const std::u16string v = Entry(j)->Word();
      // For the word "bank", "bank account" is a related cluster and "banker" is not.
      if (!HoldsAsWholeWord(v, w)) continue;
      entry.data.related_clusters.Add(v);
      // This counts pairs, not entries: a word held in three others adds 3.
      ++found;
    }
  }
  fSettings.Set_related_cluster_count(found);
  // With the flag set, the column shared with the associates shows clusters, and sorting by
  // kwdb_associates counts them.
  fSettings.Set_related_clusters_found(found > 0);
}

}  // namespace qm::keywords
