// Gathering word lists into a detailed-consistency list.
#include "wordlists/consistency_build.h"

#include <algorithm>

#include "datamodel/progress.h"
#include "platform/maths/association.h"
#include "platform/maths/pairs.h"
#include "platform/rt/globals.h"
#include "platform/text/case_mapping.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/wordlist.h"

namespace qm::wordlists {

using namespace qm::platform;

// Gathers word lists into a map from each word to its frequency in every list, then turns the map
// into rows and pairwise relations. AddWordList runs once per list, and the order of acceptance
// fixes the list's column. The first list accepted sets the character mode and language that later
// ones must match. MakeRows comes last, since it moves the gathered words out and empties the map.
// Rows, relations and settings live in the target list, which must outlive this object.
TDetailedConsistencyTree::TDetailedConsistencyTree(TDetailedConsistencyList& AList, bool case_sensitive)
    : fList(AList), fCaseSensitive(case_sensitive) {
  GetDetailedConsistencySettings(fList.DetConsistSettings);
  fList.DetConsistSettings.SetNumberOfLists(0);
  fList.dudfiles.clear();
}

bool TDetailedConsistencyTree::AddWordList(const std::u16string& name, const TQMWordList& words, uint32_t lcid) {
  // A list refused here is not named in dudfiles, unlike one that does not match.
  if (panic_mode >= 2) return false;
  const bool unicode = words.OperatingInUnicode();
  if (fAdded.empty()) {
    fUnicode = unicode;
    fFirstLCID = lcid;
    fList.SetUnicode(unicode);
  } else if (unicode != fUnicode || !SamePrimaryLanguage(lcid, fFirstLCID)) {
    fList.dudfiles.push_back(name);
    return false;
  }
  // Lists are numbered in the order they are accepted, so a list left out
  // leaves no gap among the columns or the relations.
  const auto temp_n = static_cast<std::size_t>(fAdded.size());
  for (int32_t row = 0; row < words.Count(); ++row) {
    // Progress is shown every 1024 rows. The product is taken in 64 bits, because row * 100 passes
    // the int32_t range at about 21 million rows.
    if ((row & 1023) == 0) {
      datamodel::GlobalProgress().ThisPercent(static_cast<int32_t>(int64_t{row} * 100 / words.Count()));
      MyYieldProcess();
    }
    const TWordlist_entry_rec& d = words.Entry(row)->data;
    // Joined frequency counts in the list's figure and in the lemma count: 10 with 4 joined stores
    // 14 and adds 4 lemmas.
    const auto joined = static_cast<int32_t>(words.JoinedFrequency(row));
    std::u16string word = d.w.ToWide(words.Codepage);
    if (!fCaseSensitive) word = UpperCased(word, lcid);
    TDetailedCRec& node = fNodes[word];
    if (node.w.IsNull()) node.w = datamodel::MakeStoredWord(word, unicode, words.Codepage);
    // A word first met in the third list gets 0, 0 and its frequency. MakeRows fills up the
    // columns of later lists that lack it.
    if (node.freqs.size() <= temp_n) node.freqs.resize(temp_n + 1, 0);
    node.freqs[temp_n] = d.f + joined;
    node.n_files += d.n_files;
    node.lemma_count += joined;
  }
  fAdded.push_back({name, words.Count()});
  fList.DetConsistSettings.SetNumberOfLists(static_cast<int32_t>(fAdded.size()));
  return true;
}

bool TDetailedConsistencyTree::MakeRows() {
  const auto n = static_cast<int32_t>(fAdded.size());
  if (n == 0) return false;
  TDetailedConsistencyRelationsList& relations = fList.Relations();
  relations.square_n = n;
  std::vector<TInterFileRelation> pairs(static_cast<std::size_t>(SingleArrayLengthForXInterRelationships(n - 1)));
  const int32_t min_total = fList.DetConsistSettings.MinTotalFrequency();
  const int32_t min_lists = fList.DetConsistSettings.MinLists();
  for (auto& [word, node] : fNodes) {
    TDetailedConsistency_rec d;
    d.freqs = std::move(node.freqs);
    d.freqs.resize(static_cast<std::size_t>(n), 0);
    d.n_files = node.n_files;
    d.lemma_count = node.lemma_count;
    std::vector<int32_t> occurs;
    int32_t best = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t f = d.freqs[static_cast<std::size_t>(i)];
      if (f <= 0) continue;
      occurs.push_back(i);
      d.total += f;
      // The strict test keeps the first list on a tie: 3, 7, 7 gives column 1.
      if (f > best) {
        best = f;
        d.most_frequent_column = i;
      }
    }
    // Pairs are counted before the row filters, so a word too rare for a row still counts as
    // shared. A word in lists 0, 2 and 3 adds one to pairs 0-2, 0-3 and 2-3.
    for (std::size_t a = 0; a < occurs.size(); ++a)
      for (std::size_t b = a + 1; b < occurs.size(); ++b)
        ++pairs[static_cast<std::size_t>(SingleArrayPosForXYValue(occurs[a], occurs[b], n))].word_type_matches;
    if (static_cast<int32_t>(occurs.size()) < min_lists || d.total < min_total || d.most_frequent_column < 0) continue;
    fList.highest_frequency = std::max(fList.highest_frequency, best);
    d.w = std::move(node.w);
    fList.Add(std::make_unique<TDetailedConsistencyEntry>(&fList, std::move(d), fUnicode));
  }
  fNodes.clear();
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) {
      TInterFileRelation& r = pairs[static_cast<std::size_t>(SingleArrayPosForXYValue(i, j, n))];
      // The totals are row counts, matching word_type_matches, which counts words and not
      // occurrences.
      r.file1_Total = fAdded[static_cast<std::size_t>(i)].rows;
      r.file1_name = fAdded[static_cast<std::size_t>(i)].name;
      r.file2_total = fAdded[static_cast<std::size_t>(j)].rows;
      r.file2_name = fAdded[static_cast<std::size_t>(j)].name;
      r.relation = static_cast<float>(Dice_Coefficient(r.word_type_matches, r.file1_Total, r.file2_total));
    }
  for (TInterFileRelation& r : pairs) {
    auto entry = std::make_unique<TDetailedConsistencyRelationsEntry>(&relations, true);
    entry->dcr_data = std::move(r);
    relations.Add(std::move(entry));
  }
  // Zero totals make FinalUpdate rank the columns by plain frequency.
  fList.Column_totals.assign(static_cast<std::size_t>(n), 0);
  fList.FinalUpdate();
  return true;
}

}  // namespace qm::wordlists
