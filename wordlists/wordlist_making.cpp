// Making word lists from texts: a whole run over a set of chosen texts
// (with per-text statistics and, in a batch, one saved list per text or
// folder), and the reading of one text into the tree. A run of list type 23
// is the token pass of an index: the words go to the holder's index
// handler, which the caller opened, and the caller saves it.
#include <algorithm>
#include <exception>
#include <filesystem>

#include "datamodel/batch_procedures.h"
#include "datamodel/progress.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/helper_threads.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/html_entities.h"
#include "textinput/chosen_text.h"
#include "textinput/reading_settings.h"
#include "textinput/text_being_read.h"
#include "wordlists/index_handler.h"
#include "wordlists/text_copy.h"
#include "wordlists/text_reading_pool.h"
#include "wordlists/word_tally.h"
#include "wordlists/wordlist_buffer_processor.h"
#include "wordlists/wordlist_holder.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

using platform::list_type;
using platform::TBatchMode;

namespace {

// The slot of the process times that holds the sorting time.
constexpr int kSortTimeSlot = 42;
// The log lists at most this many words of a new list.
constexpr int32_t kLoggedWords = 50;
// Every this many texts the progress reports the memory in use.
constexpr int32_t kMemoryReportTexts = 64;

double ElapsedSeconds(platform::TDateTime days) { return days * 86400.0; }

std::u16string FolderNameOnly(const std::string& folder) {
  return platform::Utf8ToUtf16(std::filesystem::path(folder).filename().string());
}

datamodel::TChosenTextDetails DetailsForHolder(const textinput::TChosenFileDetailsFullRec& d) {
  return {d.folder_index, d.size, static_cast<uint8_t>(d.wanted), d.textual_date, d.short_name, d.folder};
}

void LogFirstWords(const TQMWordList& words) {
  const int32_t n = std::min(kLoggedWords, words.Count());
  platform::AddToLogFile(platform::FormatResource("_QMFirstNWords", {int64_t{n}}));
  std::u16string line;
  for (int32_t i = 0; i < n; ++i) {
    line += platform::FormatResource("_QMWordNIs", {static_cast<double>(i + 1),
                                                   words.Entry(i)->ThisListsMainWordAsWideString(true)}) +
            u"; ";
    if ((i + 1) % 10 == 0 || i == n - 1) {
      platform::AddToLogFile(line);
      line.clear();
    }
  }
}

}  // namespace

bool T_WholeWordlistHolder::MakeWordlist(textinput::TQMFileDetails& DataToProcess, TBatchMode ABatchMode,
                                         list_type type_of_list, int32_t& convertedtoUnicode) {
  datamodel::TBatchProceduresRec& batch = datamodel::BatchProcedures;
  datamodel::TProgressClass& progress = datamodel::GlobalProgress();
  platform::Global_FailureMessage.clear();
  error_filename.clear();
  platform::Global_process_times.fill(0);
  StartTiming();
  batch.mode = ABatchMode;
  batch_mode = ABatchMode;
  dudfiles.clear();
  platform::Global_Busy_Dont_Show_Data = true;
  BatchSavednames.clear();
  std::vector<std::string> folder_texts;
  platform::ResetStopLevel();
  platform::SetTimesEndOfTextHeaderCut(0);
  convertedtoUnicode = 0;

  const int32_t texts = DataToProcess.FileCount();
  const bool making_index = type_of_list == list_type::WordListIndex;
  bool result = texts > 0 && (!making_index || (fIndexHandler && fIndexHandler->ReadyToStartComputing()));
  if (result) {
    fthis_list = type_of_list;
    progress.ProgressShortMessage(platform::list_type_as_string(type_of_list));
    SetStandardGridHeadings();
    fStats->Overall_stats.sttr_basis = WordlistSettings.type_token_basis;
    TWordlistTree tree(*this, fStats->Overall_stats);
    if (making_index) {
      tree.fIndexHandler = fIndexHandler.get();
      // Texts added to an index follow the statistics rows it was opened with.
      tree.fIndexTextsBefore = fStats->Count();
    }
    tree.Seed_Tree();
    tree.fWordsWaitForTheWalk = true;
    tree.fTellsTypesSoFar = true;
    // The sort at the end makes the rows' collation keys on helper threads:
    // they start now, while the texts are read, not when the sort needs them.
    // Only as many as the sort is likely to use: texts of a few hundred
    // kilobytes give it too few rows for any. Seven helpers started for the
    // key words of a 20 kB text took a third of the run's processor time
    // (80 ms against 50) and 100 to 150 page faults, for no work (a later
    // step that wants helpers starts them itself).
    if (!platform::OnWorkerThread())
      platform::PrepareHelperThreads(static_cast<std::size_t>(
          TQMWordList::ThreadsToCollate(ExpectedDistinctWords(DataToProcess.TotalBytes())) - 1));
    fTotalTextsToProcess = texts;
    if (ABatchMode != TBatchMode::NotInBatch) {
      batch.ZipShortFilename =
          std::filesystem::path(batch.BatchRootFolder).filename().replace_extension(".zip").u16string();
      batch.OnBatchFileNameAndMaxN(batch.ZipShortFilename, platform::ResourceText("_QMCreating"), texts);
    }
    const bool precomposed = platform::LanguageHasCombiningCharacters(static_cast<uint32_t>(ftextsettings.LCID())) ||
                             ftextsettings.RequiresPrecomposed();
    int32_t overall_rws = 0;
    // Declared before the pool, whose workers count into them.
    std::vector<TWorkerTree> worker_trees;
    std::unique_ptr<TTextReadingPool> pool;
    // Declared after the pool: its shards count on the pool's workers.
    std::unique_ptr<TWordTally> tally;
    if (MayReadTextsOnWorkers(tree, type_of_list, texts)) {
      // Loaded here once, before any worker could load them at once.
      textinput::LoadUserEntitiesOnce(textinput::CurrentReadingSettings().user_read_write_folder);
      const int32_t threads = TTextReadingPool::ThreadsFor(ReadingThreads, texts);
      // A batch's lists are made text by text (or folder by folder): each
      // reading keeps its text's words to itself.
      if (ABatchMode == TBatchMode::NotInBatch) worker_trees = NewWorkerTrees(threads, DataToProcess.TotalBytes());
      pool = std::make_unique<TTextReadingPool>(
          threads, texts,
          [&, settings = textinput::CurrentReadingSettings(), threads, last_asked = int32_t{-1}](
              TTextReading& reading, int32_t c) mutable {
            // A text asked for again (read before an earlier text switched
            // the run to Unicode) comes after later texts its worker may
            // have read: it goes into a tree of its own.
            const bool again = c <= last_asked;
            last_asked = std::max(last_asked, c);
            PrepareTextReading(reading, c, DataToProcess.GetFullFileDetails(c), settings, precomposed,
                               worker_trees.empty() || again);
            reading.by_shard.resize(static_cast<std::size_t>(threads));
          },
          [&worker_trees](TTextReading& reading, int32_t worker) {
            ReadTextAlone(reading, worker_trees.empty() ? nullptr : &worker_trees[static_cast<std::size_t>(worker)]);
          });
      tally = std::make_unique<TWordTally>(*pool, threads);
    }
    for (int32_t i = 0; i < texts && platform::panic_mode == 0; ++i) {
      progress.ThisPercent(0);
      progress.OverallPercent(i * 100 / std::max(1, texts));
      if (i % kMemoryReportTexts == kMemoryReportTexts - 1) progress.Memory();
      const textinput::TChosenFileDetailsFullRec d = DataToProcess.GetFullFileDetails(i);
      const bool starting_a_folder = DataToProcess.starting_a_folder;
      const bool finishing_a_folder = DataToProcess.finishing_a_folder;
      if (i == 0 && type_of_list == list_type::WordList)
        SetSuggestedFilename(platform::Utf16ToUtf8(DataToProcess.SuggestedFilename()));
      int32_t wdcount = 0;
      textinput::TFileContentsSet fset = textinput::TFileContentsSet::None;
      textinput::TFileWantedType fwanted = textinput::TFileWantedType::NotYetKnown;
      // A text a worker could not read (or read in the wrong character
      // mode) is read here, as on one thread.
      // A text read on a worker is named here, where its turn comes.
      if (pool) textinput::ShowTextBeingRead(textinput::ChosenFullFilename(d));
      std::unique_ptr<TTextReading> reading = pool ? pool->Take(i, ftextsettings.MustUseUnicode()) : nullptr;
      if (pool && !reading) break;  // stopped while the text was being read
      const bool counted_in = reading && reading->ok;
      if (counted_in)
        CountInTextReading(std::move(reading), *tally, overall_rws, tree, folder_texts, starting_a_folder,
                           DataToProcess.FileJulianDate(i), wdcount, fset, fwanted);
      else if (reading)
        pool->Recycle(std::move(reading));
      // The words the tally holds go into the tree before the tree reads
      // a text itself.
      if (!counted_in && tally) tally->PourInto(tree);
      if (counted_in ||
          MadeOneFileWordlist(i, texts, overall_rws, d, type_of_list, tree, folder_texts, {}, starting_a_folder,
                              precomposed, DataToProcess.FileJulianDate(i), wdcount, convertedtoUnicode, fset,
                              fwanted)) {
        DataToProcess.SetFileWordCount(i, wdcount);
        DataToProcess.SetFileWanted(i, fwanted);
        DataToProcess.SetFileContentsKind(i, fset);
      }
      const bool flush_now = type_of_list == list_type::WordList &&
                             (ABatchMode == TBatchMode::OnePerText || ABatchMode == TBatchMode::OnePerFolderIndividual ||
                              (ABatchMode == TBatchMode::OnePerFolderAmalgamated && finishing_a_folder));
      if (!flush_now) {
        overall_rws = WordlistSettings.running_words;
        continue;
      }
      FlushTreeIntoWordlist(tree, type_of_list, tally.get());
      overall_rws += WordlistSettings.running_words;
      tree.EmptyAndReseed();
      AddNotes(i, platform::Utf8ToUtf16(d.short_name),
               platform::FormatResource("_QMBasedOnNmanyFiles", {static_cast<double>(texts)}));
      const std::string saved_name =
          ABatchMode == TBatchMode::OnePerFolderAmalgamated
              ? platform::Utf16ToUtf8(platform::FormatResource("_QMTheseFiles", {FolderNameOnly(d.folder)}))
              : d.short_name;
      result = BatchSaveToTempDir(saved_name, i, texts);
      if (result && batch.Zip_Too && finishing_a_folder && ABatchMode > TBatchMode::OnePerText)
        result = BatchZipFromTempDir(batch.ZipShortFilename, true, folder_texts);
      // The saved list keeps its own running words; the next one starts
      // from none.
      WordlistSettings.running_words = 0;
      fWords->ClearButNotGridHeadings();
      fStats->ClearButNotGridHeadings();
    }
    if (!worker_trees.empty()) AddUpWorkerTrees(tree, *pool, *tally, worker_trees);
    if (!(type_of_list == list_type::WordList && ABatchMode == TBatchMode::OnePerText)) {
      if (WalkTreeIntoRows(tree, tally.get(), TTreeMemory::GiveBack)) {
        // The run's workers and the texts' readings end before the sort:
        // the memory they leave is where the sort's keys and orders go,
        // instead of memory fresh from the system.
        tally.reset();
        pool.reset();
        SortNewRows();
      }
      AddATimingNote(type_of_list);
      AddATimingNote(static_cast<list_type>(kSortTimeSlot));
    } else if (batch.Zip_Too) {
      std::vector<std::string> names;
      for (int32_t i = 0; i < texts; ++i) names.push_back(DataToProcess.FullFilename(i));
      result = BatchZipFromTempDir(batch.ZipShortFilename, false, names) && result;
    }
    fWords->StoredListInfo.data.has_affixes = tree.has_defined_tags;
  }
  platform::Global_Busy_Dont_Show_Data = false;
  if (platform::keeping_log) LogFirstWords(*fWords);
  if (!result) {
    progress.ShowError(platform::FormatResource(
        "_QMProblemMakingX", {platform::list_type_as_string(type_of_list), platform::Utf8ToUtf16(error_filename)}));
  } else if (type_of_list == list_type::WordList) {
    progress.ProgressShortMessage(platform::ResourceText("_QMDone"));
    if (ABatchMode == TBatchMode::NotInBatch)
      AddNotes(0, u"", platform::FormatResource("_QMBasedOnNmanyFiles",
                                                {static_cast<double>(texts - static_cast<int32_t>(dudfiles.size()))}));
  }
  return result;
}

void T_WholeWordlistHolder::FlushTreeIntoWordlist(TWordlistTree& tree, list_type /*type_of_list*/,
                                                  TWordTally* tally) {
  // The tree goes on to the batch's next texts.
  if (WalkTreeIntoRows(tree, tally, TTreeMemory::Keep)) SortNewRows();
}

bool T_WholeWordlistHolder::WalkTreeIntoRows(TWordlistTree& tree, TWordTally* tally,
                                             TTreeMemory memory) {
  if (platform::panic_mode > 2) return false;
  if (batch_mode == TBatchMode::NotInBatch || tree.fIndexHandler)
    datamodel::GlobalProgress().OverallPercent(100);
  datamodel::CompleteStandardDeviations(fStats->Overall_stats);
  fStats->ComputeTotalWordStats();
  if (TIndexHandler* index = tree.fIndexHandler) {
    platform::Global_process_times[static_cast<std::size_t>(list_type::WordListIndex)] =
        ElapsedSeconds(ElapsedTime(true));
    fStats->SetOverallEntries(index->NumberOfTypes());
    // The index keeps the running words of all its texts, the last one's
    // included, so that texts added later count on from there.
    index->SetRunningWordsAtFileStart(WordlistSettings.running_words);
    return false;
  }
  // Room for every row at once, instead of the rows' array growing and
  // moving while the words are walked.
  const int64_t rows = int64_t{fWords->Count()} + tree.DistinctWords() + (tally ? tally->DistinctWords() : 0);
  if (rows > fWords->Capacity() && rows <= TQMWordList::kMaxCapacity) fWords->SetCapacity(static_cast<int32_t>(rows));
  if (tally && tree.DistinctWords() == 0) {
    tally->WalkInKeyOrder(tree);
  } else {
    if (tally) tally->PourInto(tree);
    tree.WalkInKeyOrder();
  }
  // The rows hold their own copies of the words now. At the run's end the
  // tree's memory goes back to the heap, where the sort's collation keys
  // find it, instead of the sort taking fresh memory from the system.
  tree.EmptyAndReseed(memory);
  platform::Global_process_times[0] = ElapsedSeconds(ElapsedTime(true));
  return true;
}

void T_WholeWordlistHolder::SortNewRows() {
  fStats->SetOverallEntries(fWords->Count());
  WordlistSettings.run_types = fWords->Count();
  WordlistSettings.list_types = fWords->Count();
  fWords->DoAlphabeticalAscendingSort();
  platform::Global_process_times[kSortTimeSlot] = ElapsedSeconds(ElapsedTime(true));
  if (Using_Lemmalist) fWords->CheckLemmas(false);
  if (Using_Stoplist) fWords->CheckStops();
  fStats->SetStopListInfo(fWords->stoplist_types, fWords->stoplist_tokens, fWords->stoplist_wordlengths);
}

bool T_WholeWordlistHolder::MadeOneFileWordlist(int32_t c, int32_t /*out_of*/, int32_t overall_rws,
                                                const textinput::TChosenFileDetailsFullRec& d,
                                                list_type type_of_list, TWordlistTree& TheTree,
                                                std::vector<std::string>& batch_zip_strings,
                                                TTextStatsIntegerArray ATempSetOfWDCounts, bool starting_a_folder,
                                                bool ARequiringPrecomposedCharacters, double aJulianDate,
                                                int32_t& wdcount, int32_t& convertedtoUnicode,
                                                textinput::TFileContentsSet& fset,
                                                textinput::TFileWantedType& fwanted) {
  BeginTextCounts(TheTree, c + 1, type_of_list, starting_a_folder, d, batch_zip_strings, ATempSetOfWDCounts);
  const textinput::TReadingSettings settings = textinput::CurrentReadingSettings();
  textinput::TTextTagHandler* handler = &TagHandlerForTexts(settings);
  textinput::TChosenFileDetailsFullRec text = d;
  bool converted = false;
  bool ok = false;
  const int32_t tokens_at_start = TheTree.fIndexHandler ? TheTree.fIndexHandler->CurrentTokenIndexSize() : 0;
  try {
    for (;;) {
      TWordlistBufferProcessor processor(*this, ftextsettings, settings, c == 0, ARequiringPrecomposedCharacters,
                                         list_type::WordList, text, TheTree, *handler,
                                         [&TheTree](bool IsUnicode) { TheTree.ConvertToUnicode(IsUnicode); });
      const int32_t threads = ThreadsToReadAhead(TheTree, type_of_list, text.size);
      // Read on one thread, a chunk passes through its characters and
      // their kinds several times over (decoding, classifying, the middle
      // characters, the punctuation, the words): chunks that fit the core's
      // own cache with the index of the words counted keep those passes
      // and the lookups out of the shared cache (three times fewer misses
      // of a two-megabyte cache than chunks of two megabytes). Read ahead,
      // chunks are smaller too. The text's encoding is the text's, told
      // whatever the chunks.
      constexpr int64_t kChunkBytesReadAlone = 0x40000;
      processor.SetChunkBytes(threads < 2 ? std::min(ReadChunkBytes, kChunkBytesReadAlone) : ReadChunkBytes);
      processor.ReadAhead(threads);
      if (TheTree.fWatch != nullptr) processor.OnChunkDecoded = TheTree.fWatch->chunk_decoded;
      ok = processor.SetupTheBuffer() && processor.ReadAndCount(c + 1);
      if (ok) {
        ContentsOfText(processor.FileHandledInfo(), handler->fUse_Unicode, fset, fwanted);
        EndTextCounts(TheTree, c, overall_rws, d, aJulianDate, ATempSetOfWDCounts, wdcount);
        if (TheTree.fIndexHandler) ok = EndIndexedText(*TheTree.fIndexHandler, processor, tokens_at_start);
        break;
      }
      // A text that must be read in UTF-16 is read once more from a
      // converted copy; the user's file stays as it is.
      if (processor.PleaseConvertTheFileToUnicode() && !converted && MadeUTF16CopyOfText(d, text)) {
        converted = true;
        ++convertedtoUnicode;
        BeginTextCounts(TheTree, c + 1, type_of_list, starting_a_folder, d, batch_zip_strings, ATempSetOfWDCounts);
        continue;
      }
      if (fOnDudFile) fOnDudFile(DetailsForHolder(d));
      break;
    }
  } catch (const std::exception&) {
    ok = false;
    error_filename = d.short_name;
  }
  if (converted) std::filesystem::remove(text.folder + "/" + text.short_name);
  return ok;
}

void ContentsOfText(const textinput::TFileHandledRec& info, bool read_in_unicode, textinput::TFileContentsSet& fset,
                    textinput::TFileWantedType& fwanted) {
  fset = textinput::TFileContentsSet::Ansi;
  if (info.zip_member)
    fset = textinput::TFileContentsSet::Zip;
  else if (read_in_unicode && !info.converted)
    fset = textinput::TFileContentsSet::UTF16;
  if (info.utf8_signature) fset = textinput::TFileContentsSet::UTF8;
  fwanted = info.rejected ? textinput::TFileWantedType::NotFound : textinput::TFileWantedType::Used;
}

bool T_WholeWordlistHolder::EndIndexedText(TIndexHandler& index, const TWordlistBufferProcessor& processor,
                                           int32_t tokens_at_start) {
  textinput::TSectionStartsList starts = processor.SectionStarts();
  if (!index.UpdatedMarkupSections(starts)) return false;
  // A text without words has no last token of its own: the one before it
  // ends the text before.
  return index.CurrentTokenIndexSize() == tokens_at_start || index.MakeLastEntryEOT();
}

textinput::TTextTagHandler& T_WholeWordlistHolder::TagHandlerForTexts(const textinput::TReadingSettings& settings) {
  if (fTextTagHandler != nullptr) return *fTextTagHandler;
  if (!fOwnTextTagHandler) {
    const auto lcid = static_cast<uint32_t>(ftextsettings.LCID());
    const auto codepage = static_cast<uint16_t>(ftextsettings.CodePage());
    fOwnTextTagHandler = std::make_unique<textinput::TTextTagHandler>(platform::current_tool_var, lcid, codepage);
    textinput::TTagsToTranslateList translations(lcid, codepage);
    fOwnTextTagHandler->UpdateFromSharedSettings(settings, translations);
  }
  return *fOwnTextTagHandler;
}

void T_WholeWordlistHolder::BeginTextCounts(TWordlistTree& tree, int32_t n, list_type type_of_list,
                                            bool starting_a_folder, const textinput::TChosenFileDetailsFullRec& d,
                                            std::vector<std::string>& batch_zip_strings,
                                            TTextStatsIntegerArray& remembered) {
  datamodel::TBatchProceduresRec& batch = datamodel::BatchProcedures;
  tree.ftemp_stats = datamodel::one_text_stats_rec{};
  const bool one_list_per_text =
      batch_mode == TBatchMode::OnePerText || batch_mode == TBatchMode::OnePerFolderIndividual;
  if (type_of_list == list_type::WordList &&
      (one_list_per_text || (batch_mode == TBatchMode::OnePerFolderAmalgamated && starting_a_folder))) {
    if (batch_mode > TBatchMode::OnePerText && starting_a_folder) {
      if (batch_mode == TBatchMode::OnePerFolderAmalgamated) fStats->ClearFolders();
      batch_zip_strings.clear();
      BatchSavednames.clear();
      batch.ZipShortFilename = FolderNameOnly(d.folder) + u".zip";
      batch.FolderAddonName.clear();
    }
    tree.fOverall_Stats = datamodel::one_text_stats_rec{};
    tree.fOverall_Stats.filename = fStats->Overall_stats.filename;
    // The next text's statistics take their type/token basis from here:
    // a batch's lists after its first would otherwise have none.
    tree.fOverall_Stats.sttr_basis = WordlistSettings.type_token_basis;
    WordlistSettings.running_words = 0;
    WordlistSettings.run_types = 0;
    WordlistSettings.list_types = 0;
  }
  if (batch_mode >= TBatchMode::OnePerFolderIndividual) batch_zip_strings.push_back(d.short_name);
  tree.Clearables = TWLTree_rec{};
  remembered = {tree.fOverall_Stats.tokens_used.count, tree.fOverall_Stats.sentences.count,
                tree.fOverall_Stats.paragraphs.count, tree.fOverall_Stats.headings.count,
                tree.fOverall_Stats.sections.count};
  tree.Clearables.file_number = n;
  if (tree.fIndexHandler) tree.fIndexHandler->SetRunningWordsAtFileStart(WordlistSettings.running_words);
}

void T_WholeWordlistHolder::EndTextCounts(TWordlistTree& tree, int32_t c, int32_t overall_rws,
                                          const textinput::TChosenFileDetailsFullRec& d, double aJulianDate,
                                          const TTextStatsIntegerArray& remembered, int32_t& wdcount,
                                          int32_t types_counted_elsewhere) {
  datamodel::one_text_stats_rec& text = tree.ftemp_stats;
  datamodel::one_text_stats_rec& overall = tree.fOverall_Stats;
  TWLTree_rec& counters = tree.Clearables;
  text.text_size = static_cast<int32_t>(std::clamp<int64_t>(d.size, 0, INT32_MAX));
  text.tokens_used.count = counters.wd_contagems[0];
  overall.tokens_used.count = remembered[0] + text.tokens_used.count;
  for (std::size_t n = 0; n < text.word_lengths.size(); ++n) overall.word_lengths[n] += text.word_lengths[n];
  text.types = tree.fIndexHandler ? tree.fIndexHandler->this_files_index_entries : counters.this_files_entries;
  overall.types = tree.fIndexHandler ? tree.fIndexHandler->NumberOfTypes()
                                     : tree.DistinctWords() + types_counted_elsewhere;
  platform::TCountMeanSD* text_units[] = {&text.sentences, &text.paragraphs, &text.headings, &text.sections};
  platform::TCountMeanSD* overall_units[] = {&overall.sentences, &overall.paragraphs, &overall.headings,
                                             &overall.sections};
  for (int k = 1; k <= 4; ++k) {
    const int32_t open_unit = std::max(0, counters.wd_contagems[0] - counters.wd_contagems[k]);
    overall_units[k - 1]->count = text_units[k - 1]->count + remembered[k];
    // A heading left open at the end of a text is not counted as one.
    if (k != 3) tree.AddUnitLength(open_unit, k);
  }
  datamodel::CompleteStandardDeviations(text);
  text.numbers_removed = counters.numbers_removed_count;
  overall.numbers_removed += counters.numbers_removed_count;
  wdcount = text.tokens;
  text.date = aJulianDate;
  overall.date = aJulianDate;
  const bool keep_folders = batch_mode == TBatchMode::NotInBatch || batch_mode == TBatchMode::OnePerFolderAmalgamated;
  fStats->Add(std::make_unique<datamodel::TStatsEntry>(text, *fStats, !keep_folders));
  fStats->Overall_stats = overall;
  datamodel::GlobalProgress().RunningWords(overall_rws + WordlistSettings.running_words);
  platform::MyYieldProcess();
  tree.TellTypesSoFar(c);
}

}  // namespace qm::wordlists
