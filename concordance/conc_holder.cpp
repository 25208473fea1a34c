// The concordance holder: its lists, the description of its settings, and
// the concordance of one text.
#include "concordance/conc_holder.h"

#include <algorithm>

#include "concordance/conc_runs.h"
#include "concordance/concordance_error.h"
#include "datamodel/heading_sets.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/bug_report.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/reading_settings.h"
#include "wordlists/wordlist_holder.h"

namespace qm::concordance {

namespace {

// The settings tag that says the concordance settings changed.
constexpr int32_t kConcordanceSettingsTag = 233;
constexpr datamodel::grid_alternatives kConcordanceGrid = 0;

// The result depends on which tool is current when this is called. The constructor calls it once
// and gives the same signature to every list it builds.
int32_t ToolSignature() { return platform::CurrentSignature(platform::current_tool_var); }

// The text without markup between "<" and ">".
std::u16string WithoutMarkup(const std::u16string& text) {
  // The order of the three tests drops both brackets: "<" raises the flag before the copy step,
  // and ">" lowers it only after. So "a<b>c" gives "ac". An unclosed "<" drops the rest of the
  // text, while a ">" with no "<" before it is kept as an ordinary character.
  std::u16string plain;
  bool in_tag = false;
  for (char16_t c : text) {
    if (c == u'<') in_tag = true;
    if (!in_tag) plain.push_back(c);
    if (c == u'>') in_tag = false;
  }
  return plain;
}

// Anything above 0x7F counts as a letter, so words in Greek or Cyrillic script pass without a
// character table. A pattern of ASCII signs alone, such as "*?", gives false, and so does an empty
// text.
bool HasLetterOrDigit(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c > 0x7F;
  });
}

// Makes the folder ready to have a file name appended: "texts" becomes "texts/" and "texts/" stays
// as it is. An empty folder becomes "/".
std::u16string FolderWithDelimiter(const std::string& folder) {
  std::u16string wide = platform::Utf8ToUtf16(folder);
  if (wide.empty() || wide.back() != u'/') wide.push_back(u'/');
  return wide;
}

}  // namespace

// The order of the body matters. The file-name list and the settings must be in place before the
// concordance list, which is handed both. Headings and list registration come after the last list
// is made, because they dereference every one of them.
T_WholeConcordHolder::T_WholeConcordHolder(datamodel::TOnGetCentreOfMainForm AOnCentreOfMainForm,
                                           datamodel::TOnMainListEntriesKnown AOnMainEntriesKnown,
                                           datamodel::TOnFileInformation AOnDudFile, platform::list_type AlistType,
                                           bool AUsingStoplist, bool AUsingLemmaList,
                                           textinput::TTextTagHandler& aTextTagHandler)
    : TQuillmarkholder(std::move(AOnCentreOfMainForm), std::move(AOnMainEntriesKnown), std::move(AOnDudFile),
                       platform::SharedTextSettings(), AUsingStoplist, AUsingLemmaList, nullptr),
      fTextTagHandler(aTextTagHandler) {
  const auto codepage = static_cast<uint16_t>(TextSettings().CodePage());
  const auto lcid = static_cast<uint32_t>(TextSettings().LCID());
  const int32_t signature = ToolSignature();
  fFilenames = std::make_unique<TConcordFilenamelist>(signature, codepage, lcid);
  SetQMBaseFilenames(fFilenames.get());
  platform::ResetStopLevel();
  SetThisList(AlistType);
  platform::GetConcSaveRec(fSettings);

  fClusterList = std::make_unique<TConcordanceClusterList>(signature, codepage, lcid);
  fConcPlotList = std::make_unique<TConcPlotList>(this, signature, codepage, lcid);
  fPatternsList = std::make_unique<TPatternsList>(signature, codepage, lcid);
  fConcordanceList = std::make_unique<TConcordanceList>(fSettings, *fFilenames, signature, AlistType, kConcordanceGrid,
                                                        codepage, lcid);
  // The list refers back to the holder that owns it, so the holder must outlive the list and stay
  // at the same address.
  fConcordanceList->fpatrao = this;
  fCollocateList = std::make_unique<TCollocateList>(fSettings, signature, codepage, lcid);
  fTimeLineList = std::make_unique<TTimelineList>(signature, codepage, lcid);
  // Of the lists made here, only clusters and collocates are given the custom sort order, and only
  // when at least one custom sort is defined.
  if (TextSettings().CustomSortCount() > 0) {
    const std::u16string basis = platform::GetCurrentCustomSortString();
    fClusterList->SetCustomSorting(basis);
    fCollocateList->SetCustomSorting(basis);
  }
  // Called from a constructor, so this class's own versions of these two run, even if a further
  // derived class overrides them.
  SetStandardGridHeadings();
  RebuildQMBaseLists();
  fSWs = std::make_unique<textinput::TSearchWordItems>();
  // Captures the holder, not the search words, so the text is built from whatever fSWs holds at
  // the time of the call. Search words added or read from a file later are therefore included.
  fCollocateList->AllSearchWords = [this] { return fSWs->AllTypedSearchWordsAsOne(); };
}

// This body runs before the unique_ptr members free their lists, and the base destructor runs
// after them. Clearing here keeps the base from ever holding pointers to lists that are already
// gone.
T_WholeConcordHolder::~T_WholeConcordHolder() { QMBaseLists().Clear(); }

void T_WholeConcordHolder::UpdateSettingsFromTextbuf(int32_t Atag) {
  TQuillmarkholder::UpdateSettingsFromTextbuf(Atag);
  if (Atag == kConcordanceSettingsTag) {
    // The settings are fetched before the tags are tried. Tags already saved with the lines are
    // left alone: the current tags are taken only when the saved array is empty.
    platform::GetConcSaveRec(fSettings);
    if (fConcordanceList->fHasTagFileData && fArrayOfSavedTags.empty()) TryToUpdateTags(*this);
  }
  ApplyDefaultColumns(fConcordanceList->GridHeadings());
  // A separate copy is fetched because fSettings is refreshed only for the concordance settings
  // tag. The plot option thus follows the shared settings on every call, while the run's own
  // settings stay as they were.
  platform::TConcSettingsRec32 fresh;
  platform::GetConcSaveRec(fresh);
  fConcPlotList->plot_options.text_major = fresh.PlotOptions() != 0;
  // The lists compare and sort in the shared settings' language.
  platform::textsett_rec32 shared;
  platform::GetTextSettings(shared);
  SetTextSettings_Language(shared.LanguageBlock());
}

std::u16string HitsSoFarLogLine(int32_t lines, int32_t wanted_per_search_word) {
  return platform::ResourceText("_QMHits") + u": " + platform::IntToDecStr(lines) + u" of " +
         platform::IntToDecStr(wanted_per_search_word) + u" wanted per search-word";
}

void T_WholeConcordHolder::WriteSettingsToLog() {
  platform::AddToLogFile(platform::ResourceText("_QMSettings") + u":");
}

bool T_WholeConcordHolder::LoadedAReferenceCorpusWordlist(const std::string& AFilename) {
  // The new word list is read, sorted and ranked in a local holder and becomes the member only
  // when it is ready. A failed read also discards the reference list loaded before it, so callers
  // must expect ReferenceCorpusWordlist() to return null afterwards.
  auto reference = std::make_unique<wordlists::T_WholeWordlistHolder>(
      OnGetCentreOfMainForm(), nullptr, nullptr, platform::list_type::WordList, false, false, &fTextTagHandler);
  if (!reference->ReadWholeFromFile(AFilename, platform::tool_type::WordListTool)) {
    fReferenceCorpusWordlist.reset();
    return false;
  }
  ReferenceCorpusWordlistFilename = AFilename;
  reference->Words().DoAlphabeticalAscendingSort();
  reference->ComputedRankOrdersOfWords();
  fReferenceCorpusWordlist = std::move(reference);
  return true;
}

void T_WholeConcordHolder::SetStandardGridHeadings() {
  const auto basis = static_cast<platform::TTimeLinePlotbase>(platform::GetTimeLinePlotBase());
  const bool rounded = platform::GetTimeLinePlotBaseRounding() != 0;
  // Every list gets its own newly made header list, since SetGridHeadings takes ownership. The
  // time-line basis and rounding are read once above, so all the headings agree on them.
  const auto install = [&](datamodel::TQMBaseDataClass& list, platform::list_type type) {
    list.SetGridHeadings(datamodel::NewStandardGridHeaderList(type, basis, rounded));
  };
  install(*fClusterList, platform::list_type::ConcordanceClusters);
  install(*fPatternsList, platform::list_type::Patterns);
  install(*fConcPlotList, platform::list_type::ConcordancePlot);
  install(*fCollocateList, platform::list_type::Collocates);
  install(*fTimeLineList, platform::list_type::TimeLine);
  // The concordance column takes the tool's width and the tool's default
  // columns, unless the user's own layout was read for it.
  std::unique_ptr<datamodel::TGridHeaderList> lines = datamodel::NewStandardGridHeaderList(ThisList(), basis, rounded);
  // Columns must be adjusted before the move two statements down, which leaves this pointer empty.
  // The type comes from ThisList(), not from a fixed type as for the other lists.
  ApplyStandardColumns(*lines);
  fConcordanceList->SetGridHeadings(std::move(lines));
  install(*fFilenames, platform::list_type::FileNames);
  TQuillmarkholder::SetStandardGridHeadings();
}

// Clearing first lets this be called again without registering a list twice. The registry receives
// plain pointers while the holder's unique_ptr members keep ownership, so it must be rebuilt
// whenever one of those lists is replaced.
void T_WholeConcordHolder::RebuildQMBaseLists() {
  QMBaseLists().Clear();
  for (datamodel::TQMBaseDataClass* list :
       std::initializer_list<datamodel::TQMBaseDataClass*>{fConcordanceList.get(), fCollocateList.get(),
                                                           fConcPlotList.get(), fPatternsList.get(),
                                                           fClusterList.get(), fTimeLineList.get(), fFilenames.get()})
    QMBaseLists().Add(list, OnGetCentreOfMainForm());
}

// Looks at the concordance and its derived lists; the file-name list is not among them, so a
// change to it alone is not reported here.
datamodel::TListTypeSet T_WholeConcordHolder::GetModifiedLists() const {
  datamodel::TListTypeSet modified;
  for (const datamodel::TQMBaseDataClass* list :
       std::initializer_list<const datamodel::TQMBaseDataClass*>{fConcordanceList.get(), fClusterList.get(),
                                                                 fConcPlotList.get(), fPatternsList.get(),
                                                                 fCollocateList.get(), fTimeLineList.get()}) {
    const int type = platform::ListTypeIndex(list->ListType());
    // The list type's index is the position of its bit. An index at or beyond the size of the set
    // is passed over, so such a list cannot be reported as modified.
    if (list->Modified() && type < static_cast<int>(modified.size())) modified.set(static_cast<std::size_t>(type));
  }
  return modified;
}

void T_WholeConcordHolder::CheckMenuItemsAfterLoadFromFile() {
  // One byte of display options drives three menu items, one bit each. A value of 0x11, for
  // example, ticks items 100 and 112 and clears item 101.
  const uint8_t display = fSettings.DisplayOptions();
  platform::SetMenuItemChecked(100, (display & 0x01) != 0);
  platform::SetMenuItemChecked(117, (fSettings.HideOptions() & 0x01) != 0);
  platform::SetMenuItemChecked(112, (display & 0x10) != 0);
  platform::SetMenuItemChecked(101, (display & 0x08) != 0);
  platform::SetMenuItemChecked(87, fSettings.GetBool(1739));
  platform::SetMenuItemChecked(181, fSettings.GetBool(1733));
  // Unlike the items above, this one is never cleared here: a tick already present stays, and
  // saved tags add one.
  platform::SetMenuItemChecked(77, platform::GetMenuItemChecked(77) || !fArrayOfSavedTags.empty());
}

void T_WholeConcordHolder::ChangeAllToUnicode() {
  TQuillmarkholder::ChangeAllToUnicode();
  // The test keeps lines that are already Unicode from being converted a second time. The four
  // lists below only have their Unicode flag set.
  if (!fConcordanceList->OperatingInUnicode()) fConcordanceList->ConvertToUnicode();
  for (datamodel::TQMBaseDataClass* list :
       std::initializer_list<datamodel::TQMBaseDataClass*>{fCollocateList.get(), fConcPlotList.get(),
                                                           fPatternsList.get(), fClusterList.get()})
    list->SetUnicode(true);
}

// The reverse of the flag setting in SaveToStream. It must run after the settings block is read
// and before the derived lists, because these flags decide which sections the reader expects in
// the file.
void T_WholeConcordHolder::WorkDoneFromSettings() {
  work_done.Association_computed = fSettings.AssociationComputed();
  work_done.Clusters_computed = fSettings.ClustersComputed();
  work_done.Collocates_computed = fSettings.CollocatesComputed();
  work_done.Patterns_computed = fSettings.PatternsComputed();
  work_done.Plot_computed = fSettings.PlotComputed();
  work_done.Timeline_computed = fSettings.TimelineComputed();
}

std::u16string T_WholeConcordHolder::HitTextOfLine(const TConcordEntryRec& line,
                                                   const textinput::new_search_word_format_rec& sw) const {
  std::u16string text = sw.search_text;
  // The words of the line are used only if all four conditions hold. With a lemma list, with a
  // search text equal to its typed form, with no letter or digit in it, or with sw_starts at 0 or
  // below, the search text stands.
  if (line.sw_starts > 0 && !Using_Lemmalist && sw.typed_in_widestr != sw.search_text &&
      HasLetterOrDigit(sw.search_text)) {
    const std::u16string whole = line.conc_line.ToWide(fConcordanceList->Codepage);
    const auto from = static_cast<std::size_t>(line.sw_starts);
    // sw_finishes is exclusive. In "the black cat", a start of 4 and a finish of 9 give "black". A
    // negative finish counts as 0, and a finish before the start is raised to the start, which
    // gives an empty text instead of a negative length.
    const auto to = std::clamp<std::size_t>(static_cast<std::size_t>(std::max<int16_t>(line.sw_finishes, 0)), from,
                                            whole.size());
    if (from < whole.size()) text = whole.substr(from, to - from);
  }
  return WithoutMarkup(text);
}

void T_WholeConcordHolder::DescribeSettings(datamodel::TQuillmarkStringlist& lines) {
  using platform::FormatResource;
  using platform::ResourceText;
  TQuillmarkholder::DescribeSettings(lines);
  const std::u16string tab = u"\t";
  lines.Add(ResourceText("_QMSearchWord") + u":" + fSettings.SearchWord());
  for (const std::u16string& name : NotFoundFiles) lines.Add(tab + FormatResource("_QMNotFoundIn", {name}));
  // The count serves only as a flag here: it stays 0 until there are more texts without lines than
  // names kept, so the line appears just when the names above are incomplete.
  if (NotFoundFilesEtcCount > 0) {
    lines.Add(tab + ResourceText("_QMEtc"));
  }
  lines.Add(tab + ResourceText("_QMContextPlain") + u":" + fSettings.ContextWords());
  lines.Add(tab + ResourceText("_QMExcluding") + u":" + fSettings.ExclusionWords());
  // Joins each side's letter text and its number before formatting, so a left of 5 and a right of
  // 3 go in as two ready texts, one ending in 5 and the other in 3.
  const auto horizons = [&](const char* id, int16_t left, int16_t right) {
    lines.Add(tab + FormatResource(id, {ResourceText("_QML") + platform::IntToDecStr(left),
                                        ResourceText("_QMR") + platform::IntToDecStr(right)}));
  };
  horizons("_QMCollocateHorizonsXToY", fSettings.CollocateHorizonLeft(), fSettings.CollocateHorizonRight());
  horizons("_QMContextWordHorizonsXToY", fSettings.ContextHorizonLeft(), fSettings.ContextHorizonRight());
  lines.Add(tab + FormatResource("_QMXWordClusters", {int64_t{fSettings.ClusterSizeSmallest()},
                                                      int64_t{fSettings.ClusterSizeLargest()}}));
  lines.Add(tab + ResourceText(fConcordanceList->OperatingInUnicode() ? "_QMUnicode" : "_QMSingleByteFormat"));
  // With minimal processing the description ends here, so the stop limit and the counts of the
  // derived lists are left out.
  if (platform::GetFastMinimalProcessing(static_cast<int32_t>(platform::current_tool_var))) {
    lines.Add(tab + ResourceText("_QMMinimalProcessing"));
    return;
  }
  // Indexed directly by the stored stop setting, so the order of these names must not change: 0 is
  // no limits, 2 the sentence break and 6 the end of text.
  static constexpr const char* kStopAt[] = {"_QMNoLimits",          "_QMStopAtPunctuation", "_QMStopAtSentenceBre",
                                            "_QMStopAtParagraphBr", "_QMStopAtHeadingBrea", "_QMStopAtSectionBrea",
                                            "_QMStopAtEndOfText"};
  lines.Add(tab + FormatResource("_QMCurrentSettingsForX", {ResourceText("_QMCollocates")}));
  const uint8_t stop_at = fSettings.CollocatesStopAt();
  // The setting is a byte that may come from a file. A value of 7 or more lies outside the table
  // and simply adds no line.
  if (stop_at < std::size(kStopAt)) lines.Add(tab + ResourceText(kStopAt[stop_at]));
  const auto found = [&](const char* what, int32_t n) {
    lines.Add(tab + FormatResource("_QMFunctionNFound", {ResourceText(what), double{static_cast<double>(n)}}));
  };
  found("_QMCollocates", fCollocateList->Count());
  if (Using_Stoplist)
    lines.Add(tab + FormatResource("_QMNmanyStopListItemsFound", {int64_t{fCollocateList->stoplist_types}}));
  found("_QMPatterns", fPatternsList->Count());
  found("_QMClusters", fClusterList->Count());
  found("_QMPlots", fConcPlotList->Count());
  found("_QMTimelines", fTimeLineList->Count());
}

// ---- One text -----------------------------------------------------------------------

bool T_WholeConcordHolder::MadeOneFileConcordance(
    int32_t c, int32_t out_of, bool aRequiringPrecomposedCharacters, const textinput::TChosenFileDetailsFullRec& d,
    TConcordShowIndividualProgress aConcordShowIndividualProgress, textinput::TSearchAndDoEngine* SearchAndDoEngine,
    textinput::TSearchWordItems* searchworditems, textinput::TContextWordItems* ContextWordItems,
    textinput::TExclusionWordItems* ExclusionWordItems, int32_t /*save_automatically_number*/,
    platform::list_type type_of_list, int32_t& wdcount, int32_t& /*convertedtoUnicode*/,
    textinput::TFileContentsSet& fset, textinput::TFileWantedType& fwanted) {
  datamodel::TProgressClass& progress = datamodel::GlobalProgress();
  progress.ThisPercent(0);
  // The product is taken in 64 bits because c * 100 would overflow 32 bits above about 21 million
  // texts. The figure counts finished texts, so text 3 of 12 (0-based) shows 25. With out_of at 0
  // it shows 0.
  progress.OverallPercent(out_of > 0 ? static_cast<int32_t>(int64_t{c} * 100 / out_of) : 0);
  if (platform::keeping_log) {
    platform::AddToLogFile(platform::ResourceText("_QMFolder") + u": " + platform::Utf8ToUtf16(d.folder));
    platform::AddToLogFile(platform::ResourceText("_QMFilename") + u": " + platform::Utf8ToUtf16(d.short_name));
    platform::AddToLogFile(HitsSoFarLogLine(fConcordanceList->Count(), fSettings.EntriesWantedPerSw()));
  }
  // The row goes in before the search because lines take their filename_num from the row count. It
  // is provisional and is removed below if the text adds no lines.
  fFilenames->Add(std::make_unique<TConcordFilenameEntry>(fFilenames.get(), d));
  const int32_t lines_before = fConcordanceList->Count();

  // A text the reader would rather have converted on disk is read a second
  // time and decoded in memory: user texts are never rewritten, and one
  // retry is all there is.
  textinput::TReadingSettings reading = textinput::CurrentReadingSettings();
  bool ok = true;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A new processor is made for each attempt, so no reading state carries over from the first to
    // the second.
    TConcordBufferProcessor processor(*this, c == 0, aConcordShowIndividualProgress, searchworditems,
                                      ContextWordItems, ExclusionWordItems, SearchAndDoEngine,
                                      platform::list_type::Concordance, aRequiringPrecomposedCharacters, d,
                                      fTextTagHandler, reading);
    processor.SetChunkBytes(ReadChunkBytes);
    try {
      // The text is read only if its buffer could be set up. An exception from either step is
      // logged and then handled like an ordinary failure, including the possible retry.
      ok = processor.SetupTheBuffer() && processor.ReadAndProcess(c + 1);
    } catch (const std::exception& e) {
      platform::AddToLogFile(std::string_view(e.what()));
      ok = false;
    }
    if (ok) {
      // wdcount, fset and fwanted are written only after a successful read. For a text that fails
      // they keep the values the caller passed in.
      wdcount = processor.WordsInText();
      // Zip membership is tested first, so a UTF-16 text inside an archive is reported as Zip. A
      // UTF-16 text that was converted is reported as Ansi.
      fset = textinput::TFileContentsSet::Ansi;
      if (d.zip_member > 0)
        fset = textinput::TFileContentsSet::Zip;
      else if (processor.FileHandledInfo().utf16 && !processor.FileHandledInfo().converted)
        fset = textinput::TFileContentsSet::UTF16;
      fwanted = processor.FileHandledInfo().rejected ? textinput::TFileWantedType::NotFound
                                                     : textinput::TFileWantedType::Used;
      fFilenames->SetWordCount(fFilenames->Count() - 1, wdcount);
      fTotalWordsSearched += wdcount;
      break;
    }
    // Only the first attempt can lead here. Conversion is switched off for the second, and if that
    // fails too, control falls through to the message below.
    if (processor.PleaseConvertTheFileToUnicode() && attempt == 0) {
      reading.convert_text_file_options = 0;
      ok = true;
      continue;
    }
    if (!platform::Global_run_without_error_messages)
      platform::StoppedWhenProcessingX(FolderWithDelimiter(d.folder) + platform::Utf8ToUtf16(d.short_name) + u": " +
                                       platform::GetBugReportText());
    break;
  }

  // Taking the row away again keeps the numbering dense: the next text reuses the number, and no
  // line refers to the removed row. Only a text with fwanted at Used is noted as having no lines,
  // so a rejected one is not.
  if (fConcordanceList->Count() <= lines_before) {
    if (fwanted == textinput::TFileWantedType::Used) NoteTextWithoutLines(d, wdcount);
    fFilenames->Remove(fFilenames->Count() - 1);
  }
  if (type_of_list == platform::list_type::Concordance && batch_mode == platform::TBatchMode::OnePerText) {
    // In this mode each text is a result of its own, so the running word total does not carry over
    // to the next text.
    fTotalWordsSearched = 0;
    if (fConcordanceList->Count() > lines_before) {
      // Numbers go only to texts that gave lines. If the second of three texts has none, the first
      // and third become results 1 and 2.
      ++fBatchResults;
      const std::u16string name = FolderWithDelimiter(d.folder) + platform::Utf8ToUtf16(d.short_name);
      AddNotes(fBatchResults, name, u"");
      if (ok) ok = BatchSaveToTempDir(platform::Utf16ToUtf8(name), fBatchResults, out_of);
    }
    // Hits and lines are cleared even when the text gave nothing or failed, so the next text
    // starts from an empty concordance. The grid headings are kept for it.
    if (searchworditems != nullptr) searchworditems->ClearHits();
    fConcordanceList->ClearButNotGridHeadings();
  }
  return ok;
}

// The text is added to UnusedFiles first, so the count taken below includes it. Starting from
// empty lists, the first five texts add their names; the sixth adds none and sets the count to 6,
// which is the total and not the number of names left out.
void T_WholeConcordHolder::NoteTextWithoutLines(const textinput::TChosenFileDetailsFullRec& d, int32_t wdcount) {
  UnusedFiles.Add({d.textual_date, wdcount});
  if (static_cast<int32_t>(NotFoundFiles.size()) < kNotFoundNamesKept)
    NotFoundFiles.push_back(platform::Utf8ToUtf16(d.short_name));
  else
    NotFoundFilesEtcCount = UnusedFiles.Count();
}

}  // namespace qm::concordance
