// Turning a concordance's lines into plot rows; see conc_plot_compute.h.
#include "concordance/conc_plot_compute.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "concordance/conc_holder.h"
#include "concordance/concordance_error.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {

using datamodel::TGeneralPlotDataList;

namespace {

// A label grows name by name until it is this long; then it names the
// set's numbers instead.
constexpr std::size_t kFullLabelLength = 20;

// One record per text, indexed by the line's filename_num less one. ComputePlot fills them all
// before it reads a line, so both of its passes over the lines take word counts and short names
// from here.
struct TRelevantFileData {
  int32_t wordcount = 0;
  std::u16string abbreviated_fname;
};

// What the first pass over the lines learns about one row. The second pass needs it complete,
// because a set row's points are scaled to largest_in_set from the first point on.
struct TPlotSetDataRec {
  std::u16string fnames;
  std::u16string swnames;
  // The word count of the longest text that has a line in this row. A text of the set without such
  // a line doesn't count: with texts of 1000 and 5000 words and hits only in the first, this is
  // 1000.
  int32_t largest_in_set = 0;
  // Once set, the label holds numbers instead of names and ComputePlot stops passing it to
  // AddToLabel, so no name is added behind the numbers.
  bool fnames_full = false;
  bool swNames_full = false;
};

// One row under construction: its record and, from its first hit, its points.
struct TBasicPlotRow {
  TVersion21PlotEntryRec rec;
  // Null until the first hit. ComputePlot relies on this twice: to fill in rec just once, and to
  // leave out rows that never got a hit.
  std::unique_ptr<TGeneralPlotDataList> points;
};

// The file name without folder and extension.
std::u16string AbbreviatedName(const std::u16string& full) {
  const std::size_t slash = full.find_last_of(u"/\\");
  std::u16string name = slash == std::u16string::npos ? full : full.substr(slash + 1);
  const std::size_t dot = name.find_last_of(u'.');
  // Only the last extension goes, so "a.b.txt" becomes "a.b". A name whose only dot comes first,
  // such as ".txt", is kept whole, as it would otherwise end up empty.
  if (dot != std::u16string::npos && dot > 0) name.erase(dot);
  return name;
}

// word_num on a scale of `to` words instead of `from`, in single precision.
int32_t Rescaled(int32_t word_num, int32_t to, int32_t from) {
  // from must not be zero; the callers skip texts and rows without words before they come here.
  const float ratio = static_cast<float>(to) / static_cast<float>(from);
  // nearbyint follows the current rounding mode, by default to the nearest with ties to even: word
  // 5 from 10 words to 5 gives 2.5 and so 2, while word 7 gives 3.5 and so 4.
  return static_cast<int32_t>(std::nearbyint(static_cast<float>(word_num) * ratio));
}

// Joining and searching share this constant, so they can't drift apart: "a" and "b" make "a ,b",
// which LabelNames cuts at the same two characters.
constexpr std::u16string_view kLabelSeparator = u" ,";

// Whether name is one of the names of label (not merely part of one, as
// "c" is of "abc").
bool LabelNames(const std::u16string& label, const std::u16string& name) {
  std::size_t start = 0;
  // The last name ends at label.size(), which puts start beyond the size and ends the loop. In "a
  // ,b" the names compared are at 0 to 1 and 3 to 4, then start is 6. An empty label still gets
  // one round, which matches only an empty name.
  while (start <= label.size()) {
    std::size_t end = label.find(kLabelSeparator, start);
    if (end == std::u16string::npos) end = label.size();
    if (label.compare(start, end - start, name) == 0) return true;
    start = end + kLabelSeparator.size();
  }
  return false;
}

void AddToLabel(std::u16string& label, bool& full, const std::u16string& name, const char* numbers_resource,
                const std::vector<int32_t>& numbers) {
  // This comes before the length test, so a name already present never turns a long label into
  // numbers.
  if (LabelNames(label, name)) return;
  // The length is tested before the name is added, so a label may run past the limit by its last
  // name. Only a further, different name replaces it with the numbers.
  if (label.size() >= kFullLabelLength) {
    full = true;
    // The numbers count from 0 and are shown from 1, hence the offset.
    label = platform::FormatResource(numbers_resource, {HumanAbbreviatedNumberListString(numbers, 1)});
    return;
  }
  if (!label.empty()) label += kLabelSeparator;
  label += name;
}

// Where plot rows go: one per text and search word, or per chosen sets.
class TRowLayout {
public:
  TRowLayout(const TConcplotChoices& options, bool with_sets, int32_t texts, int32_t search_words)
      : fOptions(options), fWithSets(with_sets) {
    // With sets the group counts come from the chosen sets, so Rows() may be 0 when a side has no
    // set; RowOf then gives -1 for every line.
    fTextGroups = with_sets ? static_cast<int32_t>(options.text_sets.size()) : texts;
    fSearchWordGroups = with_sets ? static_cast<int32_t>(options.search_word_sets.size()) : search_words;
  }

  // Every index RowOf can give is below this.
  int32_t Rows() const { return fTextGroups * fSearchWordGroups; }
  int32_t TextGroupOf(int32_t a) const { return fWithSets ? SetHolding(fOptions.text_sets, a) : a; }
  int32_t SearchWordGroupOf(int32_t b) const { return fWithSets ? SetHolding(fOptions.search_word_sets, b) : b; }
  int32_t RowOf(int32_t a, int32_t b) const {
    const int32_t ga = TextGroupOf(a);
    const int32_t gb = SearchWordGroupOf(b);
    // A text or search word outside the chosen sets has no row. Callers must test for -1 before
    // they index with the result or ask for TextNumbers or SearchWordNumbers, which use the group
    // as an index unchecked.
    if (ga < 0 || gb < 0) return -1;
    // The major side changes slowest. With 3 texts and 2 search words, text 1 with search word 0
    // is row 0 + 1 * 2 = 2 when texts are major, otherwise row 1 + 0 * 3 = 1.
    return fOptions.text_major ? gb + ga * fSearchWordGroups : ga + gb * fTextGroups;
  }
  std::vector<int32_t> TextNumbers(int32_t a) const {
    return fWithSets ? fOptions.text_sets[static_cast<std::size_t>(TextGroupOf(a))] : std::vector<int32_t>{a};
  }
  std::vector<int32_t> SearchWordNumbers(int32_t b) const {
    return fWithSets ? fOptions.search_word_sets[static_cast<std::size_t>(SearchWordGroupOf(b))]
                     : std::vector<int32_t>{b};
  }

private:
  static int32_t SetHolding(const std::vector<std::vector<int32_t>>& sets, int32_t n) {
    // The first set holding the number wins, so a number listed in two sets counts only in the
    // earlier one.
    for (std::size_t i = 0; i < sets.size(); ++i)
      if (std::find(sets[i].begin(), sets[i].end(), n) != sets[i].end()) return static_cast<int32_t>(i);
    return -1;
  }

  // A reference, not a copy: the options must outlive the layout and keep their sets unchanged
  // while it is in use.
  const TConcplotChoices& fOptions;
  bool fWithSets;
  int32_t fTextGroups = 0;
  int32_t fSearchWordGroups = 0;
};

// Clears the working state however ComputePlot ends.
class TPlotRunEnd {
public:
  explicit TPlotRunEnd(T_WholeConcordHolder& holder) : fHolder(holder) {}
  // Being a destructor, this runs on a normal return, after a stop and when an exception passes
  // through.
  ~TPlotRunEnd() {
    fHolder.work_done.Plot_computed = true;
    datamodel::GlobalProgress().ProgressShortMessage(u"");
  }
  TPlotRunEnd(const TPlotRunEnd&) = delete;
  TPlotRunEnd& operator=(const TPlotRunEnd&) = delete;

private:
  T_WholeConcordHolder& fHolder;
};

}  // namespace

float DispersionOfWordNumbers(const TGeneralPlotDataList& points) {
  // The shifted points go into a list of their own with the same range and divisions, so the
  // caller's points keep their 1-based positions. range_of_words must be set before the call.
  TGeneralPlotDataList offsets(points.range_of_words, points.plot_divisions);
  for (int32_t i = 0; i < points.Count(); ++i) offsets.Add({points.GetPlotData(i).position - 1, {}});
  return offsets.ComputedDispersion();
}

std::u16string HumanAbbreviatedNumberListString(std::vector<int32_t> numbers, int32_t offset) {
  std::sort(numbers.begin(), numbers.end());
  // unique drops only neighbouring duplicates, so it needs the sort above. The run search below in
  // turn relies on strictly ascending numbers.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::u16string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    if (!text.empty()) text += u",";
    text += platform::IntToDecStr(int64_t{numbers[i]} + offset);
    // A run of two is also written with a dash: {5,4,4} with offset 1 becomes 4,5 and then "5-6".
    // The sum is made in 64 bits so that a large number plus offset can't overflow.
    if (last > i) text += u"-" + platform::IntToDecStr(int64_t{numbers[last]} + offset);
    i = last + 1;
  }
  return text;
}

bool ComputePlot(T_WholeConcordHolder& holder, bool After_Options_Chosen) {
  TConcPlotList& plots = holder.ConcPlotList();
  TConcordanceList& lines = holder.ConcordanceList();
  platform::TRulerAndPlotColoursRec ruler;
  platform::GetRulerAndPlotColours(ruler);
  const int32_t divisions = std::max(2, ruler.PlotDivisions());
  // The list is emptied before the checks below, so the early exits don't leave rows of an earlier
  // run behind.
  plots.ClearButNotGridHeadings();
  plots.SetUnicode(lines.OperatingInUnicode());

  const int32_t T = holder.Filenames().Count();
  const int32_t S = holder.SWs().Count();
  if (T == 0 || lines.Count() == 0) return false;
  if (S == 0) throw EConcordanceError("ComputePlot error: no search-words");

  // Made only after the early exits, so a run without texts, lines or search words doesn't touch
  // Plot_computed.
  TPlotRunEnd run_end(holder);
  const TRowLayout layout(plots.plot_options, After_Options_Chosen, T, S);
  datamodel::GlobalProgress().ProgressShortMessage(platform::ResourceText("_QMPlots"));

  plots.OverallPlotEntry->Clear();
  plots.words_in_all_relevant_files = 0;
  plots.words_in_largest_file = 0;
  TVersion21PlotEntryRec overall;
  overall.IsOverallEntry = true;
  overall.divisions = divisions;
  // -1 marks the overall row, which belongs to no single text or search word; rows made from sets
  // get -2.
  overall.plot_file_number = -1;
  overall.plot_search_word_number = -1;
  // The range is 0 for now because the largest text isn't known yet; it is set after the lines are
  // read.
  auto overall_points = std::make_unique<TGeneralPlotDataList>(0, divisions);

  std::vector<TRelevantFileData> files(static_cast<std::size_t>(T));
  for (int32_t i = 0; i < T; ++i) {
    TRelevantFileData& file = files[static_cast<std::size_t>(i)];
    // A negative count is taken as 0, so it can't lower the total, and the text's lines are left
    // out of the points.
    file.wordcount = std::max(0, FilenameWordCount(holder.Filenames(), i));
    file.abbreviated_fname = AbbreviatedName(FilenameEntryData(holder.Filenames(), i).full_filename);
    plots.words_in_all_relevant_files += file.wordcount;
    plots.words_in_largest_file = std::max(plots.words_in_largest_file, file.wordcount);
  }
  std::vector<std::u16string> sw_labels(static_cast<std::size_t>(S));
  for (int32_t b = 0; b < S; ++b) sw_labels[static_cast<std::size_t>(b)] = holder.SWs().PlainSearchWord(b);

  // The line's text and search word, when both are known.
  const auto pair_of = [&](int32_t line, int32_t& a, int32_t& b) {
    const TConcordEntryRec& d = lines.Line(line)->fData;
    // Text numbers in the lines count from 1, search-word numbers from 0. A filename_num of 0
    // gives -1 and the line is skipped.
    a = d.filename_num - 1;
    b = d.sw_number;
    return a >= 0 && a < T && b >= 0 && b < S;
  };

  // This first pass only gathers labels and the largest text of each row. It uses the same layout
  // as the second pass, so an index means the same row in both.
  std::vector<TPlotSetDataRec> sets(static_cast<std::size_t>(layout.Rows()));
  for (int32_t line = 0; line < lines.Count() && platform::panic_mode < 2; ++line) {
    int32_t a = 0;
    int32_t b = 0;
    if (lines.IsDeleted(line) || !pair_of(line, a, b)) continue;
    const int32_t r = layout.RowOf(a, b);
    if (r < 0) continue;
    TPlotSetDataRec& set = sets[static_cast<std::size_t>(r)];
    if (T > 1 && !set.fnames_full)
      AddToLabel(set.fnames, set.fnames_full, files[static_cast<std::size_t>(a)].abbreviated_fname, "_QMTextsNString",
                 layout.TextNumbers(a));
    if (S > 1 && !set.swNames_full)
      AddToLabel(set.swnames, set.swNames_full, sw_labels[static_cast<std::size_t>(b)], "_QMSearchWordsNString",
                 layout.SearchWordNumbers(b));
    set.largest_in_set = std::max(set.largest_in_set, files[static_cast<std::size_t>(a)].wordcount);
  }

  const bool keep_context = holder.plot_settings.KeepsHitContexts();
  const int32_t context_chars = holder.plot_settings.HitContextCharacters();
  std::vector<TBasicPlotRow> rows(static_cast<std::size_t>(layout.Rows()));
  for (int32_t line = 0; line < lines.Count(); ++line) {
    if (line % 256 == 0) datamodel::GlobalProgress().ThisPercent(datamodel::PercentOf(line, lines.Count()));
    platform::MyYieldProcess();
    // A stop leaves only this loop; the lines read so far are still made into rows below.
    if (platform::panic_mode >= 2) break;
    int32_t a = 0;
    int32_t b = 0;
    if (lines.IsDeleted(line) || !pair_of(line, a, b)) continue;
    const int32_t words = files[static_cast<std::size_t>(a)].wordcount;
    if (words <= 0) continue;
    const TConcordanceEntry& entry = *lines.Line(line);
    const int32_t word_num = entry.fData.word_num;
    // The overall points are added before the row is looked up, so lines outside the chosen sets
    // count here too. Word 500 of a 1000-word text lands at 2000 when the largest text has 4000
    // words.
    overall_points->Add({Rescaled(word_num, plots.words_in_largest_file, words), {}});
    ++overall.hits;

    const int32_t r = layout.RowOf(a, b);
    if (r < 0) continue;
    TBasicPlotRow& row = rows[static_cast<std::size_t>(r)];
    const TPlotSetDataRec& set = sets[static_cast<std::size_t>(r)];
    if (!row.points) {
      TVersion21PlotEntryRec& rec = row.rec;
      if (After_Options_Chosen) {
        rec.plot_file_number = -2;
        rec.plot_search_word_number = -2;
        rec.words_in_file = set.largest_in_set;
        rec.plot_filename = set.fnames;
        rec.plot_sw_string = set.swnames;
      } else {
        rec.plot_file_number = entry.fData.filename_num;
        rec.plot_search_word_number = entry.fData.sw_number;
        rec.words_in_file = words;
        rec.plot_filename = files[static_cast<std::size_t>(a)].abbreviated_fname;
        rec.plot_sw_string = sw_labels[static_cast<std::size_t>(b)];
      }
      rec.divisions = divisions;
      row.points = std::make_unique<TGeneralPlotDataList>(rec.words_in_file, divisions);
    }
    ++row.rec.hits;
    datamodel::TV2GeneralPlotDataRec point;
    // A set row can mix texts of different lengths, so its positions are put on the scale of its
    // largest text. A plain row holds one text and keeps the real word number.
    point.position = After_Options_Chosen ? Rescaled(word_num, set.largest_in_set, words) : word_num;
    if (keep_context) point.context = entry.ConcordanceCharactersAroundMidpoint(context_chars);
    row.points->Add(std::move(point));
  }

  overall.words_in_file = plots.words_in_all_relevant_files;
  // The points were scaled to the largest text, so that is their range, while words_in_file is the
  // total of all texts. It has to be set before the dispersion is computed, which reads it.
  overall_points->range_of_words = plots.words_in_largest_file;
  overall_points->SortByPosition();
  overall.plot_filename = S == 1 ? platform::Format(u"%s (%s)", {sw_labels[0], platform::ResourceText("_QMOverall")})
                                 : platform::ResourceText("_QMOverall");
  overall.dispersion_value = DispersionOfWordNumbers(*overall_points);
  plots.OverallPlotEntry->data = overall;
  plots.OverallPlotEntry->general_PlotEntryList = std::move(overall_points);

  for (TBasicPlotRow& row : rows) {
    if (!row.points) continue;
    row.points->SortByPosition();
    row.rec.dispersion_value = DispersionOfWordNumbers(*row.points);
    plots.Add(std::make_unique<TConcordancePlotEntry>(&plots, std::move(row.rec), std::move(row.points), false,
                                                      false));
  }
  // From version 21 on, rows carry their own search-word label, which FilenameWithSW and
  // ReadFromStream decide by this number.
  plots.SetVersionNumber(std::max(plots.VersionNumber(), 21));
  plots.overall_row_wanted = T > 1 || S > 1;
  return plots.Count() > 0;
}

void TConcPlotList::RecomputeOverallEntry() {
  words_in_all_relevant_files = 0;
  words_in_largest_file = 0;
  TVersion21PlotEntryRec overall;
  const TGeneralPlotDataList* old_points = OverallPlotEntry->general_PlotEntryList.get();
  // The former range and divisions are read before Clear. If the list has no rows the divisions
  // stay as they were, while the range is replaced by 0 further down.
  auto points = std::make_unique<TGeneralPlotDataList>(old_points ? old_points->range_of_words : 0,
                                                       old_points ? old_points->plot_divisions : 2);
  OverallPlotEntry->Clear();
  bool text_changed = false;
  bool search_word_changed = false;
  int32_t previous_text = -1;
  int32_t previous_sw = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    const TVersion21PlotEntryRec& d = Entry(i)->data;
    // Search-word numbers 0, 0, 1 set the flag at the third row. A negative previous number, as
    // before the first row, never does.
    if (previous_sw >= 0 && d.plot_search_word_number != previous_sw) search_word_changed = true;
    if (previous_text >= 0 && d.plot_file_number != previous_text) text_changed = true;
    previous_sw = d.plot_search_word_number;
    previous_text = d.plot_file_number;
    words_in_all_relevant_files += d.words_in_file;
    overall.hits += d.hits;
    overall.divisions = d.divisions;
    points->plot_divisions = std::max(2, d.divisions);
    words_in_largest_file = std::max(words_in_largest_file, d.words_in_file);
  }
  // A second loop is needed because every point is scaled to words_in_largest_file, which is final
  // only after the first.
  for (int32_t i = 0; i < Count(); ++i) {
    const TConcordancePlotEntry& row = *Entry(i);
    if (row.data.words_in_file <= 0 || !row.general_PlotEntryList) continue;
    for (int32_t p = 0; p < row.general_PlotEntryList->Count(); ++p)
      points->Add({Rescaled(row.general_PlotEntryList->GetPlotData(p).position, words_in_largest_file,
                            row.data.words_in_file),
                   {}});
  }
  overall.IsOverallEntry = true;
  overall.words_in_file = words_in_all_relevant_files;
  points->range_of_words = words_in_largest_file;
  points->SortByPosition();
  overall.plot_file_number = -1;
  overall.plot_search_word_number = -1;
  overall.plot_filename = platform::ResourceText("_QMOverall");
  overall.dispersion_value = DispersionOfWordNumbers(*points);
  OverallPlotEntry->data = overall;
  OverallPlotEntry->general_PlotEntryList = std::move(points);
  overall_row_wanted = text_changed || search_word_changed;
}

}  // namespace qm::concordance
