// Counting collocates over the lines and scoring their association.
#include "concordance/collocate_compute.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "concordance/counted_lines.h"
#include "concordance/derived_row_of.h"
#include "concordance/word_at_position.h"
#include "datamodel/standard_headings.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/maths/association.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {

namespace {

// Counts the words around each hit of a concordance into a tree, turns the tree into rows of the
// collocate list, and later scores those rows against a reference corpus. ComputeCollocates copies
// the shared settings, has the spans computed and hands the counted lines to TCollocateCounter,
// whose Rows drops what fails the thresholds. CollocateValue and ColToSpan read the finished rows
// back by grid column, and ComputeAssociationScores takes its joint frequency through
// CollocateValue, so scoring needs a filled list. Both steps record their outcome in the holder's
// work_done.
constexpr int32_t kTextsColumn = 5;
constexpr int32_t kLeftColumn = 7;
constexpr int32_t kRightColumn = 8;
constexpr int32_t kNotAPosition = 102;
// A number below 0 sends a row to the bracketed form of the search word cell, where -99 leaves the
// cell blank, so this value must differ from -99.
constexpr int32_t kMergedSearchWords = -2;

// One collocate of one search word (or of all, when they are merged) while
// the lines are counted.
struct TCollocTreeKey {
  std::u16string w;
  int32_t s_w_number = 0;
  std::u16string search_w;

  // Compares the fields in the order they are declared: the collocate first, by UTF-16 unit, then
  // the search word. Moving a field changes the order in which Rows hands out its rows.
  auto operator<=>(const TCollocTreeKey&) const = default;
};

struct TCollocTreeRec {
  // A set, so a text counts once however many of its lines hold the collocate.
  std::set<int32_t> textnumbers;
  // One slot for each span position, the leftmost first.
  std::vector<int32_t> freqs;
};

class TCollocateCounter {
public:
  // The merge choice and the barrier are read once, here, so the holder's settings must be final
  // before a counter is made. A lemma list in use merges the search words even when the settings
  // keep them apart.
  TCollocateCounter(T_WholeConcordHolder& holder, TSpanPositions spans)
      : fHolder(holder),
        fSpans(spans),
        fMerged(holder.Settings().MergeSearchWords() || holder.Using_Lemmalist),
        fBarrier(holder.Settings().CollocatesStopAt()) {}

  // Walks the positions from the left extent to the right one. A word standing at two positions of
  // one line adds 2 to its frequency but only one text.
  void CountLine(const TConcordEntryRec& line, const std::u16string& text) {
    const int32_t from = ExtentFromCentre(false, fSpans.left, fBarrier, line);
    const int32_t to = ExtentFromCentre(true, fSpans.right, fBarrier, line);
    const std::u16string search_w = SearchWordText(line);
    for (int32_t p = from; p <= to; ++p) {
      std::u16string w = WordAtPosition(text, line, p);
      if (w.empty()) continue;
      TCollocTreeKey key{std::move(w), fMerged ? kMergedSearchWords : line.sw_number, fMerged ? u"" : search_w};
      TCollocTreeRec& rec = fTree[std::move(key)];
      // A new tree record has no slots yet. Spans from -5 to 5 give it 11, and position -2 then
      // falls in slot -2 - (-5) = 3. The extents must stay within the spans, or the index would
      // leave the vector.
      if (rec.freqs.empty()) rec.freqs.assign(static_cast<std::size_t>(fSpans.right - fSpans.left + 1), 0);
      ++rec.freqs[static_cast<std::size_t>(p - fSpans.left)];
      rec.textnumbers.insert(line.filename_num);
    }
  }

  // The collocates that pass the thresholds, in the tree's order.
  std::vector<TCollocateEntryRec32> Rows() const {
    const platform::TConcSettingsRec32& s = fHolder.Settings();
    std::vector<TCollocateEntryRec32> rows;
    for (const auto& [key, rec] : fTree) {
      TCollocateEntryRec32 d;
      for (std::size_t i = 0; i < rec.freqs.size(); ++i) {
        const int32_t position = fSpans.left + static_cast<int32_t>(i);
        const int32_t f = rec.freqs[i];
        // The hit position itself goes into the total and the highest value but into neither side.
        // With 2 to the left, 1 at the hit and 3 to the right, the total is 6 while left and right
        // add up to 5.
        if (position < kHitPosition) d.left_total += f;
        if (position > kHitPosition) d.right_total += f;
        d.total += f;
        d.highest = std::max(d.highest, f);
      }
      d.texts = static_cast<int32_t>(rec.textnumbers.size());
      if (s.DropCollocateStopWords() &&
          platform::FoundInTheList(platform::current_tool_var, key.w, platform::kStopList).has_value())
        continue;
      // The minimums are inclusive, and the length is counted in UTF-16 units.
      if (d.texts < s.MinCollocateTexts() || d.total < s.MinCollocateFrequency() ||
          static_cast<int64_t>(key.w.size()) < s.MinCollocateLength())
        continue;
      d.freqs = rec.freqs;
      d.collocate = key.w;
      d.search_word = key.search_w;
      d.sw_number = key.s_w_number;
      rows.push_back(std::move(d));
    }
    return rows;
  }

private:
  // Gives an empty text when the line's search word number is outside the list, so that
  // GetSearchWordRec is not asked for a row that does not exist.
  std::u16string SearchWordText(const TConcordEntryRec& line) const {
    if (line.sw_number < 0 || line.sw_number >= fHolder.SWs().Count()) return {};
    return fHolder.HitTextOfLine(line, fHolder.SWs().GetSearchWordRec(line.sw_number));
  }

  T_WholeConcordHolder& fHolder;
  TSpanPositions fSpans;
  bool fMerged;
  uint8_t fBarrier;
  std::map<TCollocTreeKey, TCollocTreeRec> fTree;
};

const TCollocateEntry* CollocateRow(const TCollocateList& list, int32_t row) {
  return DerivedRowOf<TCollocateEntry>(list, row);
}

// The wider side counts, and never less than 1: horizons of 5 left and 3 right give 5.
int32_t SpanOfOneSide(const platform::TConcSettingsRec32& s) {
  return std::max<int32_t>({s.CollocateHorizonLeft(), s.CollocateHorizonRight(), 1});
}

// Whether the collocate stop list is wanted and loaded (loading it when it
// is not yet).
bool CollocateStopListReady(T_WholeConcordHolder& holder) {
  const platform::tool_type tool = platform::current_tool_var;
  // Asked first, so that a list nobody wants is not loaded from its file.
  if (!platform::GetLemmaMatchStopWanted(static_cast<int32_t>(tool), platform::kStopList)) return false;
  if (platform::TheLemmaLibrary().IsLoaded(tool, platform::kStopList)) return true;
  const std::string file = platform::GetLemmaMatchStopFilename(static_cast<int32_t>(tool), platform::kStopList);
  return platform::LoadedOne(tool, file, platform::kStopList, holder.CollocateList().LCID()) > 0;
}

}  // namespace

// With no concordance lines it returns before anything is cleared, so an earlier collocate list
// and its work_done flag stay as they were.
bool ComputeCollocates(T_WholeConcordHolder& holder) {
  if (holder.ConcordanceList().Count() == 0) return false;
  TCollocateList& list = holder.CollocateList();
  list.ClearButNotGridHeadings();
  platform::TConcSettingsRec32 shared;
  platform::GetConcSaveRec(shared);
  // The barrier, the stop word choice and the spans must all be set before the counter is made or
  // its rows are read, since it takes them from here.
  holder.Settings().SetCollocatesStopAt(shared.CollocatesStopAt());
  holder.Settings().SetDropCollocateStopWords(CollocateStopListReady(holder));
  list.has_set_column = true;
  list.ComputeLeftAndRightSpan();

  TCollocateCounter counter(holder, list.spans);
  ForEachCountedLine(holder, holder.Settings().KeepCollocateCase(),
                     [&](const TConcordEntryRec& line, const std::u16string& text) { counter.CountLine(line, text); });

  std::vector<TCollocateEntryRec32> rows = counter.Rows();
  // Stable, so that collocates with equal totals keep the tree's order and the same lines give the
  // same list each time.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TCollocateEntryRec32& a, const TCollocateEntryRec32& b) { return a.total > b.total; });
  for (TCollocateEntryRec32& d : rows) {
    auto entry = std::make_unique<TCollocateEntry>(&list, list.OperatingInUnicode());
    entry->data = std::move(d);
    list.Add(std::move(entry));
  }
  list.SetSortKey(0, TCollocateSort::col_total);
  list.SetASortAscends(0, false);
  // Set even when no collocate passed the thresholds: the counting was done, and only the return
  // value tells that the list is empty.
  holder.work_done.Collocates_computed = true;
  // Joining works on rows already in the list, so it has to follow the Add loop.
  if (holder.Using_Lemmalist) list.CheckLemmas(false);
  if (holder.Using_Stoplist) list.CheckStops();
  return list.Count() > 0;
}

// A missing row, a negative column or a column without a number gives 1, not 0, so a caller cannot
// tell these from a true value of 1.
float CollocateValue(const TCollocateList& list, int32_t column, int32_t row, bool use_main, bool* most_frequent) {
  if (most_frequent != nullptr) *most_frequent = false;
  const TCollocateEntry* entry = CollocateRow(list, row);
  if (column < 0 || entry == nullptr) return 1;
  const TCollocateEntryRec32& d = entry->data;
  const int32_t first_position_column = datamodel::OfficialStandardNOfHeaders(platform::list_type::Collocates);
  if (column > kRightColumn) {
    // If the standard headings numbered 9, column 11 would read slot 2, the third position of the
    // span.
    const int32_t index = column - first_position_column;
    // The lemma frequencies are empty for a row with no forms joined under it, so asking for them
    // there ends in the fallback of 1.
    const std::vector<int32_t>& freqs = use_main ? d.freqs : d.lemma_freqs;
    if (index < 0 || index >= static_cast<int32_t>(freqs.size())) return 1;
    const int32_t f = freqs[static_cast<std::size_t>(index)];
    // Positions that tie for the highest frequency all report true.
    if (most_frequent != nullptr) *most_frequent = f == (use_main ? d.highest : d.lemma_highest);
    return static_cast<float>(f);
  }
  switch (column) {
    case kCollocateRowNumberColumn: return static_cast<float>(row + 1);
    case kCollocateAssociationColumn: return d.score;
    case kTextsColumn: return static_cast<float>(use_main ? d.texts : d.lemma_texts);
    case kCollocateTotalColumn: return static_cast<float>(use_main ? d.total : d.lemma_total);
    case kLeftColumn: return static_cast<float>(use_main ? d.left_total : d.lemma_left);
    case kRightColumn: return static_cast<float>(use_main ? d.right_total : d.lemma_right);
    default: return 1;
  }
}

// The reverse of the counter's slot sum: slot 3 of spans that start at -5 is position -2. Lemma
// values give no position, even in a position column.
int32_t ColToSpan(const TCollocateList& list, int32_t column, int32_t row, bool use_main) {
  const TCollocateEntry* entry = CollocateRow(list, row);
  const int32_t index = column - datamodel::OfficialStandardNOfHeaders(platform::list_type::Collocates);
  if (entry == nullptr || !use_main || index < 0 || index >= static_cast<int32_t>(entry->data.freqs.size()))
    return kNotAPosition;
  return list.spans.left + index;
}

bool ComputeAssociationScores(T_WholeConcordHolder& holder, const TReferenceFrequencies& reference,
                              bool all_six_measures, int32_t joint_column,
                              const TGetUserSpecifiedFrequencyEvent& AGetUserSpecifiedFrequency) {
  TCollocateList& list = holder.CollocateList();
  if (!reference.Find || holder.SWs().Count() == 0) return false;
  const auto measure = static_cast<platform::TMutualInfoProc>(holder.Settings().AssociationMeasure());
  // The computation takes 32-bit totals, so a larger corpus is held at INT32_MAX instead of
  // wrapping round.
  const int32_t total = static_cast<int32_t>(std::clamp<int64_t>(reference.total, 0, INT32_MAX));
  const int32_t span = SpanOfOneSide(holder.Settings());

  // The reference is tried first. Only a search word containing a space goes on to the callback,
  // and an answer of 0 or less counts as unknown.
  auto node_frequency_of = [&](const std::u16string& search_word, int32_t& freq) {
    if (reference.Find(search_word, freq)) return true;
    if (!AGetUserSpecifiedFrequency || search_word.find(u' ') == std::u16string::npos) return false;
    int32_t n = 0;
    freq = AGetUserSpecifiedFrequency(search_word, n);
    return freq > 0;
  };
  std::u16string node_word = holder.SWs().GetSearchWordRec(0).typed_in_widestr;
  int32_t node_freq = 0;
  bool node_known = node_frequency_of(node_word, node_freq);

  bool scored_any = false;
  for (int32_t row = 0; row < list.Count(); ++row) {
    platform::MyYieldProcess();
    auto* entry = dynamic_cast<TCollocateEntry*>(list.GetItem(row));
    if (entry == nullptr) continue;
    TCollocateEntryRec32& d = entry->data;
    // Filled before the row can be skipped, so a row without a joint value still has its six
    // cells, all marked as not computed.
    if (all_six_measures) d.scores.emplace().fill(TCollocateEntryRec32::kNoScore);
    const auto joint = static_cast<int32_t>(std::lround(CollocateValue(list, joint_column, row, true)));
    if (joint <= 0) continue;
    // Cleared before the look-ups, so a word the reference lacks does not keep the score of an
    // earlier run.
    d.score = TCollocateEntryRec32::kNoScore;
    // The node frequency is looked up again only when the search word changes. Merged rows carry
    // an empty search word and so share the frequency of the first search word.
    if (!d.search_word.empty() && d.search_word != node_word) {
      node_word = d.search_word;
      node_known = node_frequency_of(node_word, node_freq);
    }
    int32_t collocate_freq = 0;
    if (!node_known || !reference.Find(d.collocate, collocate_freq)) continue;
    d.score = static_cast<float>(platform::RelationshipComputation(measure, joint, node_freq, collocate_freq, total, span));
    // Tests the stored scores, not all_six_measures, so six scores left by an earlier run are
    // renewed along with the single one.
    if (d.scores)
      for (int m = 0; m < platform::kMutualInfoProcCount; ++m)
        (*d.scores)[static_cast<std::size_t>(m)] = static_cast<float>(platform::RelationshipComputation(
            static_cast<platform::TMutualInfoProc>(m), joint, node_freq, collocate_freq, total, span));
    scored_any = true;
  }
  return scored_any;
}

bool ComputeCollocateAssociation(T_WholeConcordHolder& holder, const TReferenceFrequencies* reference,
                                 int32_t Acolumn_for_joint,
                                 const TGetUserSpecifiedFrequencyEvent& AGetUserSpecifiedFrequency) {
  platform::TConcSettingsRec32 shared;
  platform::GetConcSaveRec(shared);
  holder.Settings().SetAssociationMeasure(shared.AssociationMeasure());
  holder.preferred_column_for_joint = Acolumn_for_joint;
  // The measure and the joint column are already stored by now, so they are kept even when nothing
  // can be scored.
  if (reference == nullptr || holder.CollocateList().Count() == 0) return false;
  const bool scored = ComputeAssociationScores(holder, *reference, false, holder.preferred_column_for_joint,
                                               AGetUserSpecifiedFrequency);
  holder.CollocateList().SetModified(scored);
  holder.work_done.Association_computed = scored;
  return scored;
}

bool WordPassesLimits(const platform::TCollocateScriptSettingsRec& script, std::u16string_view word, int32_t freq,
                      int32_t texts) {
  // Compares in 64 bits, so a word length need not be narrowed first. Equal bounds of 5 and 5 let
  // exactly 5 through.
  const auto within = [](int64_t value, int32_t least, int32_t most) { return value >= least && value <= most; };
  return platform::panic_mode == 0 &&
         within(static_cast<int64_t>(word.size()), script.MinWordLength(), script.MaxWordLength()) &&
         within(freq, script.MinWordFrequency(), script.MaxWordFrequency()) &&
         within(texts, script.MinTexts(), script.MaxTexts());
}

}  // namespace qm::concordance
