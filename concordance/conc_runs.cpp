// A concordance run over many texts, merging, renumbering texts and the
// display toggles.
#include "concordance/conc_runs.h"

#include <algorithm>
#include <map>

#include "concordance/collocate_compute.h"
#include "concordance/conc_cluster_compute.h"
#include "concordance/conc_plot_compute.h"
#include "concordance/pattern_compute.h"
#include "concordance/timeline_compute.h"
#include "datamodel/batch_procedures.h"
#include "datamodel/holder_links.h"
#include "datamodel/progress.h"
#include "datamodel/stored_list_info.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/files.h"
#include "platform/rt/log.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/file_details.h"

namespace qm::concordance {

namespace {

// The limit applies separately to search words and to context words, so a label holds at most
// eight words.
constexpr int32_t kWordsInLabel = 4;
// The slot of the process-time table that holds the final sort's time.
constexpr std::size_t kSortTimeSlot = 42;
// ElapsedTime is multiplied by this before it goes into the process-time table, so a reading of
// 0.001 is stored as 86.4.
constexpr double kSecondsPerDay = 86400.0;
constexpr int32_t kShowTagsCommand = 100;
// The hide commands 117 to 121 stand for bits 0 to 4 of the hide options: the bit is the command
// less 117, so 119 toggles bit 2.
constexpr int32_t kFirstHideCommand = 117;
constexpr int32_t kLastHideCommand = 121;

// Index of the search-word record typed as typed; -1 when none is.
int32_t IndexOfTypedSearchWord(textinput::TSearchWordItems& sws, const std::u16string& typed) {
  // The comparison is exact, so spellings that differ in case alone count as different search
  // words; of equal ones the first is returned.
  for (int32_t i = 0; i < sws.Count(); ++i)
    if (sws.GetSearchWordRec(i).typed_in_widestr == typed) return i;
  return -1;
}

// Each word is looked up in the growing target list, so a repeat within the source is dropped too:
// "a, b, a" added to an empty list gives "a, b". Numbers in the source list therefore need not
// hold in the target list.
void AddTypedSearchWordsOf(textinput::TSearchWordItems& to, textinput::TSearchWordItems& from) {
  for (int32_t i = 0; i < from.Count(); ++i) {
    const std::u16string typed = from.GetSearchWordRec(i).typed_in_widestr;
    if (IndexOfTypedSearchWord(to, typed) < 0) to.AddASearchWord(typed);
  }
}

// The text and search word a line of a concordance being merged in refers
// to, by name.
struct TConcEntryMergeRec {
  // Names are kept rather than numbers because a text or search word may have another number once
  // the lists are merged.
  std::u16string full_filename;
  std::u16string search_word;
};

// Takes one record per line, in line order, so that record r belongs to line r. MergeConcordances
// must call this before it overwrites the numbers in those lines.
std::vector<TConcEntryMergeRec> MergeRecordsOf(T_WholeConcordHolder& holder) {
  std::vector<TConcEntryMergeRec> records;
  TConcordanceList& lines = holder.ConcordanceList();
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const TConcordEntryRec& d = lines.Line(i)->fData;
    // filename_num counts from 1 and the filename list from 0, so text 3 is entry 2. sw_number
    // counts from 0 and is used as it stands.
    TConcEntryMergeRec rec{FilenameEntryData(holder.Filenames(), d.filename_num - 1).full_filename, {}};
    if (d.sw_number >= 0 && d.sw_number < holder.SWs().Count())
      rec.search_word = holder.SWs().GetSearchWordRec(d.sw_number).typed_in_widestr;
    // A line whose search-word number is out of range still gets a record, otherwise the later
    // records would move on to the wrong lines.
    records.push_back(std::move(rec));
  }
  return records;
}

// Flips one bit in place and returns its new state: 0101 with bit 1 becomes 0111 and gives true,
// and a second call restores 0101 and gives false. The bit must be 0 to 7 to fall inside the byte.
bool ToggleBit(uint8_t& byte, int bit) {
  byte ^= static_cast<uint8_t>(1u << bit);
  return (byte & (1u << bit)) != 0;
}

}  // namespace

namespace {

// Per chosen text: whether it was used, what it holds, its words, its
// lines and its full name, for the file-information note of a run.
std::vector<datamodel::TChosenTextReport> TextReports(textinput::TSharedChosenFilesClass& texts) {
  // Covers all the chosen texts, wanted or not. The hits, words and kind are those MakeConcordance
  // stored in the choice as it finished each text.
  std::vector<datamodel::TChosenTextReport> reports;
  for (int32_t i = 0; i < texts.FileCount(); ++i) {
    const textinput::TChosenFileDetailsFullRec d = texts.GetFullFileDetails(i);
    reports.push_back({static_cast<uint8_t>(d.wanted), textinput::TQMFileDetails::KindAsString(d.contents), d.words,
                       d.hits, platform::Utf8ToUtf16(texts.FullFilename(i))});
  }
  return reports;
}

// The menu item that says the lines' tags have colours of their own.
constexpr int32_t kColourTagsMenuItem = 77;

// The notes of a run: the texts it was based on, the tags it kept, the
// stop-listed hits, and the lines found for each search word.
void NoteTheRun(T_WholeConcordHolder& holder, int32_t texts, bool stop_list_applies) {
  const TConcordanceList& lines = holder.ConcordanceList();
  // Texts listed in dudfiles are not counted as read: 10 chosen texts with 2 duds are noted as 8.
  const auto texts_read = static_cast<double>(texts - static_cast<int32_t>(holder.dudfiles.size()));
  holder.AddNotes(0, u"", platform::FormatResource("_QMBasedOnNmanyFiles", {texts_read}));
  // This refills the saved tags and sets DataHasColourTags, so it has to come before both are
  // tested below.
  CopyTagFileTagsToArrayOfSavedTags(holder);
  if (!holder.fArrayOfSavedTags.empty()) {
    holder.AddOneDuringMainComputationNote(
        platform::FormatResource("_QMDTagsHandled", {static_cast<int64_t>(holder.fArrayOfSavedTags.size())}));
    if (holder.DataHasColourTags) platform::SetMenuItemChecked(kColourTagsMenuItem, true);
  }
  if (stop_list_applies)
    holder.AddOneDuringMainComputationNote(
        platform::FormatResource("_QMNmanyStopListItemsFound", {static_cast<double>(lines.stoplist_tokens)}));
  holder.AddOneDuringMainComputationNote(
      platform::FormatResource("_QMNmanyConcordanceLinesFound", {static_cast<double>(lines.Count())}));
  // Without lines the percentage below would divide by zero, and with a single search word the
  // breakdown would only repeat the total.
  if (lines.Count() == 0 || holder.SWs().Count() < 2) return;
  for (int32_t i = 0; i < holder.SWs().Count(); ++i) {
    // The share is taken of the lines now in the list: 25 of 200 lines are noted as 12.5 per cent.
    const int32_t found = lines.LinesOfSearchWord(i);
    holder.AddOneDuringMainComputationNote(platform::FormatResource(
        "_QMNmanyConcordanceLinesFoundForXPercent",
        {static_cast<double>(found), holder.SWs().GetSearchWordRec(i).typed_in_widestr,
         found * 100.0 / lines.Count()}));
  }
}

// The words a run looks for are read in the language of the texts.
void TakeTheLanguageOfTheTexts(T_WholeConcordHolder& holder, const TConcordanceRunRequest& run) {
  const auto lcid = static_cast<uint32_t>(holder.TextSettings().LCID());
  // The context and exclusion lists are optional and may be null; the search words are a reference
  // and always there.
  if (run.ContextWordItems != nullptr) run.ContextWordItems->SetLCID(lcid);
  if (run.ExclusionWordItems != nullptr) run.ExclusionWordItems->SetLCID(lcid);
  run.searchworditems.SetLCID(lcid);
}

std::vector<std::string> TextNames(textinput::TSharedChosenFilesClass& texts) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < texts.FileCount(); ++i) names.push_back(texts.FullFilename(i));
  return names;
}

// Outside a batch the finished lines are the window's: noted, sorted, timed.
void FinishTheRun(T_WholeConcordHolder& holder, textinput::TSharedChosenFilesClass& DataToProcess,
                  bool stop_list_applies) {
  TConcordanceList& lines = holder.ConcordanceList();
  lines.SetModified(true);
  NoteTheRun(holder, DataToProcess.FileCount(), stop_list_applies);
  // The value is dropped on purpose: this reading ends the time spent so far, so that the next one
  // covers the sort.
  holder.ElapsedTime(true);
  lines.SetSortAscendingFlags();
  // The bounds are inclusive, and a list of one line or none is left alone.
  if (lines.Count() > 1) lines.DoASort(-1, 0, lines.Count() - 1, false);
  // The next sort command on the lines turns each level the other way.
  lines.ToggleMainSortAscends();
  lines.ToggleASortAscends(1);
  lines.ToggleASortAscends(2);
  // ComputeDerivedLists zeroes the whole time table, so the sort's time can only be stored after
  // it has run, as is the case here.
  platform::Global_process_times[kSortTimeSlot] = holder.ElapsedTime(true) * kSecondsPerDay;
  holder.AddATimingNote(platform::list_type::Concordance);
  holder.AddATimingNote(static_cast<platform::list_type>(kSortTimeSlot));
  if (!platform::GetFastMinimalProcessing(static_cast<int32_t>(platform::current_tool_var)))
    for (const platform::list_type list : {platform::list_type::Collocates, platform::list_type::ConcordanceClusters,
                                           platform::list_type::Patterns, platform::list_type::ConcordancePlot,
                                           platform::list_type::TimeLine})
      holder.AddATimingNote(list);
  if (platform::GetPostProcessSaveFilenames())
    holder.CopyFilenamesInfoToNotepad(TextReports(DataToProcess), holder.SWs().AllTypedSearchWordsAsOne());
}

}  // namespace

// Rebuilds the saved tags from the tag handler. The flag is reset first, so it tells of the
// present tags alone, and one tag with colours of its own is enough to set it. The saved settings
// are applied last, when all the tags are in place.
void CopyTagFileTagsToArrayOfSavedTags(T_WholeConcordHolder& holder) {
  holder.DataHasColourTags = false;
  holder.fArrayOfSavedTags.clear();
  const textinput::TTextTagHandler& tags = holder.TextTagHandler();
  for (int32_t i = 0; i < tags.Count(); ++i) {
    TVisibleTagRec saved;
    saved.tag = tags.GetStoredTag(i);
    if (TagHasOwnColours(saved.tag)) holder.DataHasColourTags = true;
    holder.fArrayOfSavedTags.push_back(std::move(saved));
  }
  holder.ApplySavedTagSettings();
}

bool TryToUpdateTags(T_WholeConcordHolder& holder) {
  // With no tags in the handler the method leaves before the copy, so tags saved earlier are kept
  // and the lines keep their colours.
  if (holder.TextTagHandler().Count() == 0) return false;
  CopyTagFileTagsToArrayOfSavedTags(holder);
  TextTagArray colours;
  for (const TVisibleTagRec& saved : holder.fArrayOfSavedTags) colours.push_back(saved.tag);
  holder.ConcordanceList().ChangeTagColours(colours);
  return true;
}

int64_t LinesWantedInAll(int32_t search_words, int32_t lines_per_search_word) {
  // Both factors are widened before the multiplication: 50,000 words at 100,000 lines each make
  // 5,000,000,000, which would overflow 32 bits. No search words give 0, and then the run's loop
  // reads no text.
  return int64_t{search_words} * int64_t{lines_per_search_word};
}

// Search words are joined by commas and each context word is added after a hyphen: "cat" and "dog"
// with context "food" give "cat, dog-food". Words beyond the fourth of either kind are left out
// without a mark, and context may be null.
std::u16string ConcordanceLabel(textinput::TSearchWordItems& search_words, textinput::TContextWordItems* context) {
  std::u16string label;
  for (int32_t i = 0; i < std::min(search_words.Count(), kWordsInLabel); ++i) {
    if (i > 0) label += u", ";
    label += search_words.GetSearchWordRec(i).typed_in_widestr;
  }
  for (int32_t i = 0; context != nullptr && i < std::min(context->Count(), kWordsInLabel); ++i)
    label += u"-" + context->GetSearchWordRec(i).typed_in_widestr;
  return label;
}

void CopySearchWordItemsToFSWSEtc(T_WholeConcordHolder& holder, textinput::TSearchWordItems& search_words) {
  textinput::TSearchWordItems& own = holder.SWs();
  // A caller may pass the holder's own list; without this test Clear would empty the source before
  // it was copied.
  if (&search_words != &own) {
    own.SetIgnoreTags(search_words.IgnoreTags());
    own.SetLCID(search_words.LCID());
    own.SetSplittingAtSlashes(search_words.SplittingAtSlashes());
    own.Clear();
    own.SetFromAFile(search_words.FromAFile());
    // Repeated words are dropped here, so the holder may have fewer search words than the caller's
    // list. The run counts and numbers its lines by the holder's list.
    AddTypedSearchWordsOf(own, search_words);
  }
  TConcordanceList& lines = holder.ConcordanceList();
  // The count to seek is never below 1, even for an empty list.
  lines.fsearch_words_to_seek = std::max(1, holder.SWs().Count());
  if (lines.Count() == 0) lines.SetSearchWordCount(holder.SWs().Count());
}

// Works in stages: settings and words are copied to the holder, the texts are searched one by one,
// hits are counted per search word, and for a concordance the derived lists, stop list,
// duplicates, sort and saving follow. Other list types end after the count. It returns false when
// there are no texts or a text fails.
bool MakeConcordance(T_WholeConcordHolder& holder, textinput::TSharedChosenFilesClass& DataToProcess,
                     const TConcordanceRunRequest& run, int32_t& convertedtoUnicode) {
  platform::Global_FailureMessage.clear();
  holder.StartTiming();
  platform::SetTimesEndOfTextHeaderCut(0);
  convertedtoUnicode = 0;
  platform::ResetStopLevel();
  holder.batch_mode = run.ABatchMode;
  const bool in_batch = run.ABatchMode != platform::TBatchMode::NotInBatch;
  datamodel::TProgressClass& progress = datamodel::GlobalProgress();
  progress.ClearBarsOnly();
  const int32_t texts = DataToProcess.FileCount();
  const bool logging = platform::keeping_log;
  if (logging) platform::AddToLogFile(platform::FormatResource("_QMProcessingNmanyFiles", {static_cast<double>(texts)}));
  // This exit comes before the busy flag is raised and before the lists of missing and unused
  // texts are emptied, so nothing has to be undone.
  if (texts == 0) return false;

  // No return lies between here and the line that lowers the flag again; a new early exit in that
  // stretch would have to lower it itself.
  platform::Global_Busy_Dont_Show_Data = true;
  holder.NotFoundFiles.clear();
  holder.NotFoundFilesEtcCount = 0;
  holder.UnusedFiles.Clear();
  platform::GetConcSaveRec(holder.Settings());
  // The language must be set before the search words are copied to the holder and before the
  // engine is made, since both take their LCID from these words.
  TakeTheLanguageOfTheTexts(holder, run);
  textinput::TSearchWordItems& searchworditems = run.searchworditems;
  progress.ProgressLongMessage(platform::FormatResource("_QMConcordancingX", {searchworditems.AllTypedSearchWordsAsOne()}));
  CopySearchWordItemsToFSWSEtc(holder, searchworditems);
  if (run.TagContextWordItems != nullptr) run.TagContextWordItems->SetLCID(searchworditems.LCID());
  TConcordanceList& lines = holder.ConcordanceList();
  textinput::TSearchAndDoEngine engine(lines.OperatingInUnicode(), true, searchworditems.LCID());
  engine.fConcordanceSettings = holder.Settings();
  holder.SetThisList(run.type_of_list);
  holder.SetStandardGridHeadings();
  lines.sw_limit_reached = false;
  const bool precomposed =
      platform::LanguageHasCombiningCharacters(static_cast<uint32_t>(holder.TextSettings().LCID())) ||
      holder.TextSettings().RequiresPrecomposed();
  // The limit is for all search words together: 3 words at 1,000 lines each give 3,000. It uses
  // the holder's list, after repeats were dropped.
  const int64_t wanted = LinesWantedInAll(holder.SWs().Count(), holder.Settings().EntriesWantedPerSw());

  const std::u16string label = ConcordanceLabel(holder.SWs(), run.ContextWordItems);
  progress.ProgressShortMessage(platform::FormatResource("_QMSeekingX", {u"\"" + label + u"\""}));
  holder.SetSuggestedFilename(
      platform::AcceptableFilename(platform::Utf16ToUtf8(DataToProcess.SuggestedFilename() + u"_" + label)));
  if (logging) {
    if (holder.SWs().Count() > 0)
      platform::AddToLogFile(u"First search-word: \"" + holder.SWs().GetSearchWordRec(0).typed_in_widestr + u"\"");
    platform::AddToLogFile(HitsSoFarLogLine(lines.Count(), holder.Settings().EntriesWantedPerSw()));
  }
  datamodel::TBatchProceduresRec& batch = datamodel::BatchProcedures;
  if (in_batch) batch.OnBatchFileNameAndMaxN(batch.ZipShortFilename, platform::ResourceText("_QMCreating"), texts);

  bool result = true;
  // A panic stop or a full list ends the loop with result still true, so the lines found so far go
  // through the finishing steps. Only a failed text makes result false. The limit is tested here
  // between texts, not within one.
  for (int32_t i = 0; i < texts && result && platform::panic_mode == 0 && lines.Count() < wanted; ++i) {
    const textinput::TChosenFileDetailsFullRec d = DataToProcess.GetFullFileDetails(i);
    // The text's own hits are the growth of the list: 120 lines before and 150 after give 30.
    const int32_t lines_before = lines.Count();
    int32_t words = 0;
    textinput::TFileContentsSet kind = textinput::TFileContentsSet::None;
    textinput::TFileWantedType file_wanted = textinput::TFileWantedType::NotYetKnown;
    result = holder.MadeOneFileConcordance(i, texts, precomposed, d, run.aConcordShowIndividualProgress, &engine,
                                           &holder.SWs(), run.ContextWordItems, run.ExclusionWordItems,
                                           run.save_automatically_number, run.type_of_list, words,
                                           convertedtoUnicode, kind, file_wanted);
    // A text that failed gets no hits, words or kind stored in the choice.
    if (!result) break;
    DataToProcess.SetFileHitCount(i, lines.Count() - lines_before);
    DataToProcess.SetFileWordCount(i, words);
    DataToProcess.SetFileWanted(i, file_wanted);
    DataToProcess.SetFileContentsKind(i, kind);
  }
  // One count per search word, in the order of the holder's list. They are taken before duplicates
  // are removed further down.
  std::vector<int32_t> hits(static_cast<std::size_t>(holder.SWs().Count()));
  for (int32_t i = 0; i < holder.SWs().Count(); ++i) hits[static_cast<std::size_t>(i)] = lines.LinesOfSearchWord(i);
  holder.SWs().SetHits(hits);
  const bool making_lines = run.type_of_list == platform::list_type::Concordance;
  if (making_lines && in_batch) {
    ComputeDerivedLists(holder, run.jumping_to_SW_place);
    if (batch.Zip_Too) result = result && holder.BatchZipFromTempDir(batch.ZipShortFilename, false, TextNames(DataToProcess));
  }
  // The flag is lowered before the result is tested, so a failed run releases the display as well.
  platform::Global_Busy_Dont_Show_Data = false;
  if (!result || !making_lines) return result;

  ComputeDerivedLists(holder, run.jumping_to_SW_place);
  // The settings are read afresh here rather than taken from the copy made at the start of the
  // run.
  platform::TConcSettingsRec32 fresh;
  platform::GetConcSaveRec(fresh);
  const bool stop_list_applies = holder.Using_Stoplist && fresh.StopListAppliesToConcordances();
  if (stop_list_applies) lines.CheckStops();
  // The list is zapped only when RemoveDuplicates reports at least one line.
  if (platform::GetRemoveDuplicatesAutomatically(static_cast<int32_t>(platform::current_tool_var)) &&
      lines.RemoveDuplicates(run.ARemoveDuplicatesProgress) > 0)
    lines.Zap(false);
  progress.ClearBarsOnly();
  progress.ProgressShortMessage(platform::ResourceText("_QMDone"));
  if (!in_batch) FinishTheRun(holder, DataToProcess, stop_list_applies);
  // Zero or less means no automatic save. Saving comes last, so outside a batch the lines are
  // already sorted.
  if (run.save_automatically_number > 0)
    holder.BatchSaveToTempDir(datamodel::StoredFileRec().full_name, run.save_automatically_number, texts);
  return result;
}

void ComputeDerivedLists(T_WholeConcordHolder& holder, bool jumping_to_SW_place) {
  // Lists that are not computed below then show a time of zero instead of one from an earlier run.
  platform::Global_process_times.fill(0);
  // Each call stores the time since the previous reading under the given list, so it must directly
  // follow the work it measures.
  const auto took = [&holder](platform::list_type list) {
    platform::Global_process_times[static_cast<std::size_t>(platform::ListTypeIndex(list))] =
        holder.ElapsedTime(true) * kSecondsPerDay;
  };
  took(platform::list_type::Concordance);
  // Minimal processing stops here, with the concordance's own time as the only one stored.
  if (platform::GetFastMinimalProcessing(static_cast<int32_t>(platform::current_tool_var))) return;
  ComputeCollocates(holder);
  took(platform::list_type::Collocates);
  ComputeClusters(holder, false);
  took(platform::list_type::ConcordanceClusters);
  ComputePatterns(holder);
  took(platform::list_type::Patterns);
  // The plot is left out when the run jumps to a search word's place or has no search words; the
  // reading after it is still taken, so the timeline's time starts afresh.
  if (!jumping_to_SW_place && holder.SWs().Count() > 0) ComputePlot(holder, false);
  took(platform::list_type::ConcordancePlot);
  ComputeTimeline(holder);
  took(platform::list_type::TimeLine);
}

// Text and search-word numbers hold only within their own concordance, so the lines are joined by
// name: names are recorded, the lists merged, and the new lines given the numbers their names have
// in the merged lists. A false return from the line or filename merge leaves the work half done.
bool MergeConcordances(T_WholeConcordHolder& holder, T_WholeConcordHolder& Another,
                       const std::u16string& AnothersFilename) {
  const std::vector<TConcEntryMergeRec> records = MergeRecordsOf(Another);
  TConcordanceList& lines = holder.ConcordanceList();
  const int32_t first_appended = lines.Count();
  for (int32_t i = 0; i < Another.ConcordanceList().Count(); ++i) {
    // This is a reference, so the lines of Another itself lose their numbers; it cannot be used as
    // a concordance of its own afterwards.
    TConcordEntryRec& d = Another.ConcordanceList().Line(i)->fData;
    d.filename_num = -1;
    d.sw_number = -1;
  }
  if (!lines.MergeWith(Another.ConcordanceList())) return false;
  if (!holder.Filenames().MergeWith(Another.Filenames())) return false;
  AddTypedSearchWordsOf(holder.SWs(), Another.SWs());
  // The search-word list may have grown, so the count to seek is set again.
  lines.fsearch_words_to_seek = std::max(1, holder.SWs().Count());

  for (int32_t i = first_appended; i < lines.Count(); ++i) {
    const std::size_t r = static_cast<std::size_t>(i - first_appended);
    if (r >= records.size()) break;
    TConcordEntryRec& d = lines.Line(i)->fData;
    // A word that is not in the merged list gives -1.
    d.sw_number = IndexOfTypedSearchWord(holder.SWs(), records[r].search_word);
    d.filename_num = holder.Filenames().IndexOfAFilename(records[r].full_filename);
  }
  platform::TConcSettingsRec32& s = holder.Settings();
  s.SetMergeTotal2(s.MergeTotal2() + Another.Settings().MergeTotal2());
  s.SetMergeTotal1(s.MergeTotal1() + Another.Settings().MergeTotal1());
  s.SetLinesAfterMerge(lines.Count());
  // The qualified name calls the base class's own merge and not an override, once lines, names and
  // totals are in place.
  return holder.datamodel::TQuillmarkholder::MergeWith(Another, AnothersFilename);
}

// Returns true when at least one text was added and the choice holds exactly as many as were
// added. Texts missing from the disk are passed over and do not count against it: of 10 names with
// 3 missing, 7 added still give true.
bool CopyFilenamesToChosenTexts(T_WholeConcordHolder& holder, textinput::TSharedChosenFilesClass& ChosenTexts) {
  // The earlier choice is lost even if the method then returns false.
  ChosenTexts.ClearThem();
  int32_t added = 0;
  for (int32_t i = 0; i < holder.Filenames().Count(); ++i) {
    platform::MyYieldProcess();
    const std::string name = platform::Utf16ToUtf8(FilenameEntryData(holder.Filenames(), i).full_filename);
    if (platform::DriveAndFileExist(name) && ChosenTexts.ToolAddAFile(name)) ++added;
  }
  return added > 0 && ChosenTexts.FileCount() == added;
}

// Numbers the texts anew in the order the lines first use them and drops texts without lines.
// Lines with numbers 5, 2, 5, 9 end up with 1, 2, 1, 3, and the list keeps the old entries 5, 2
// and 9 in that order.
bool RecomputeFilenames(T_WholeConcordHolder& holder) {
  TConcordanceList& lines = holder.ConcordanceList();
  TConcordFilenamelist& names = holder.Filenames();
  std::vector<TConcordFilenameEntryRecPlus> kept;
  std::map<int32_t, int32_t> new_number_of;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    platform::MyYieldProcess();
    TConcordEntryRec& d = lines.Line(i)->fData;
    // A line whose number is outside the list, such as -1, keeps it and keeps no text alive.
    if (d.filename_num < 1 || d.filename_num > names.Count()) continue;
    auto found = new_number_of.find(d.filename_num);
    if (found == new_number_of.end()) {
      // The entry is copied, because the list it comes from is emptied before the kept ones are
      // added back.
      kept.push_back(FilenameEntryData(names, d.filename_num - 1));
      // The size after the push is the new number counted from 1, as filename_num requires.
      found = new_number_of.emplace(d.filename_num, static_cast<int32_t>(kept.size())).first;
    }
    d.filename_num = found->second;
  }
  // This must be worked out before the list is cleared. A mere change of order gives false; true
  // means some text had no lines.
  const bool dropped = static_cast<int32_t>(kept.size()) != names.Count();
  names.ClearButNotGridHeadings();
  // Adding in the order of kept is what makes the new numbers in the lines point to the right
  // entries.
  for (const TConcordFilenameEntryRecPlus& e : kept) names.Add(TConcordFilenameEntry::CreateCopy(&names, e));
  return dropped;
}

// Flips one display or hide option and returns its new state. A command outside those handled
// changes no option, but its menu item is unticked and false returned.
bool ToggleHidetags(T_WholeConcordHolder& holder, int32_t ATag) {
  platform::TConcSettingsRec32& s = holder.Settings();
  bool state = false;
  if (ATag == kShowTagsCommand) {
    // The options are changed in a copy and written back through the setter.
    uint8_t display = s.DisplayOptions();
    state = ToggleBit(display, 0);
    s.SetDisplayOptions(display);
  } else if (ATag >= kFirstHideCommand && ATag <= kLastHideCommand) {
    uint8_t hide = s.HideOptions();
    state = ToggleBit(hide, ATag - kFirstHideCommand);
    s.SetHideOptions(hide);
  }
  platform::SetMenuItemChecked(ATag, state);
  // Both bytes also go to the shared settings, not just to this holder's copy, which
  // MakeConcordance refills at the start of a run.
  platform::SetConcSaveRecHideOptions(s.HideOptions());
  platform::SetConcSaveRecDisplayOptions(s.DisplayOptions());
  return state;
}

// Flips bit poss of the display options. Bit 0 is the one the show-tags command flips in
// ToggleHidetags.
bool ToggleSentenceOnly(T_WholeConcordHolder& holder, uint8_t poss) {
  // The options are one byte, so only bits 0 to 7 exist. False can thus mean either a bit out of
  // range or an option just turned off.
  if (poss > 7) return false;
  platform::TConcSettingsRec32& s = holder.Settings();
  uint8_t display = s.DisplayOptions();
  const bool state = ToggleBit(display, poss);
  s.SetDisplayOptions(display);
  platform::SetConcSaveRecDisplayOptions(display);
  return state;
}

}  // namespace qm::concordance
