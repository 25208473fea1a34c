// The steps of a key-word run; see kw_run.h.
#include "keywords/kw_run.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "datamodel/batch_procedures.h"
#include "datamodel/heading_sets.h"
#include "datamodel/progress.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_comparison.h"
#include "keywords/kw_plot_ahead.h"
#include "keywords/kw_reference_ahead.h"
#include "keywords/kw_row_index.h"
#include "keywords/kw_run_ahead.h"
#include "platform/rt/work_in_progress.h"
#include "wordlists/text_reading_pool.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/services/neighbour_dialogs.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "platform/zip/zip_reader.h"
#include "textinput/html_entities.h"
#include "textinput/reading_settings.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords {

using platform::list_type;
using platform::TBatchMode;
using wordlists::T_WholeWordlistHolder;
using wordlists::TQMWordList;

namespace {

// Texts shorter than this count words that occur twice as key words even
// when the settings ask for more.
constexpr int32_t kShortTextTokens = 600;
constexpr int16_t kShortTextMinFrequency = 2;
// A text of this many different words of which none is in the reference
// corpus suggests the wrong reference corpus.
constexpr int32_t kMismatchEntries = 100;
constexpr double kSecondsPerDay = 86400.0;

// A dot counts only in the last part of the path: "C:\texts\a.txt" gives "C:\texts\a", while
// "my.texts/a" comes back whole because its dot belongs to the folder. Both kinds of slash are
// recognised.
std::u16string WithoutExtension(const std::u16string& name) {
  const std::size_t slash = name.find_last_of(u"/\\");
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return name;
  return name.substr(0, dot);
}

std::string FileNamePart(const std::u16string& name) {
  return std::filesystem::path(platform::Utf16ToUtf8(name)).filename().string();
}

}  // namespace

TKWRun::TKWRun(T_WholeKeywordsHolder& holder, TKWHandlingAmount handle_amount, list_type list_type,
               bool can_warn_about_consistency)
    : fHolder(holder),
      fKWs(*holder.KWs()),
      fHandleAmount(handle_amount),
      fListType(list_type),
      fCanWarnAboutConsistency(can_warn_about_consistency) {}

TKWRun::~TKWRun() = default;

// Makes the key words of each text in fnames against one reference. The order is fixed: the
// reference is read first because its width, code page and index serve the texts, then the texts
// are taken in turn, either from workers that compare them ahead or read here. The first text that
// fails ends the loop. The result is false after a failure, a stop or an incomplete workbook or
// zip.
bool TKWRun::Run(const std::vector<std::string>& fnames, const std::string& ref_corpus_name) {
  platform::Global_FailureMessage.clear();
  fHolder.StartTiming();
  platform::ResetStopLevel();
  fHolder.ResultsToExcelFilenameSuffix.clear();
  fHolder.SetTotalTextsToProcess(static_cast<int32_t>(fnames.size()));
  fHolder.BatchSavednames.clear();
  fHolder.ref_corpus_and_KW_mismatch = 0;
  if (!InputsExist(fnames, ref_corpus_name)) return false;

  platform::Global_Busy_Dont_Show_Data = true;
  if (!ReadReference(ref_corpus_name) || platform::panic_mode >= 2) {
    platform::Global_Busy_Dont_Show_Data = false;
    return false;
  }
  SetStandardHeadings();
  // A batch of word-list files fills the workbook the user asked for from
  // its first text; each zip starts a workbook of its own.
  if (fHolder.batch_mode != TBatchMode::NotInBatch) StartWorkbook(std::string());
  fAhead = RunAhead(fnames);
  bool result = true;
  for (std::size_t i = 0; i < fnames.size(); ++i) {
    // Any panic level ends the loop between texts, while the reading of the reference above gives
    // up only from level 2; fStop is set when the mismatch question ends the run.
    if (!result || platform::panic_mode != 0 || fStop) break;
    const std::string& name = fnames[i];
    if (!fAhead) {
      result = platform::IsAZipFile(name) ? HandleZip(name) : HandleWordListFile(name, nullptr);
      continue;
    }
    // The reference's width is asked anew for each text, since comparing an earlier one may have
    // converted the reference to UTF-16 meanwhile.
    std::unique_ptr<TKWTextAhead> text =
        fAhead->Take(static_cast<int32_t>(i), fReference->Words().OperatingInUnicode());
    if (!text) break;  // stopped while the text was being compared
    result = HandleWordListFile(name, std::move(text));
  }
  // The workers look words up through the reference and its index, so they must be gone before
  // either is freed.
  fAhead.reset();
  platform::Global_Busy_Dont_Show_Data = false;
  fReferenceIndex.reset();
  // Its rows took the main thread some 5 ms to free, between the key words
  // made and shown.
  fHolder.FreeOnHelper(std::move(fReference));
  result = result && !fStop && WorkbookComplete();
  // The zip is made before result is looked at, so the key words of the texts finished before a
  // failure are still packed; an earlier failure nevertheless keeps the result false.
  if (fListType == list_type::KeyWords && platform::panic_mode <= 1 && fHolder.batch_mode == TBatchMode::OnePerText &&
      datamodel::BatchProcedures.Zip_Too)
    result = fHolder.BatchZipFromTempDir(datamodel::BatchProcedures.ZipShortFilename, false, fSavedNames) && result;
  return result;
}

// A missing input is named, so that a run that did nothing says why.
bool TKWRun::InputsExist(const std::vector<std::string>& fnames, const std::string& ref_corpus_name) const {
  if (fnames.empty()) return false;
  // Only the first text is checked here, so that a wrong start costs no reading of the reference;
  // HandleWordListFile checks a word-list file when its turn comes.
  for (const std::string* name : {&fnames.front(), &ref_corpus_name}) {
    if (!platform::DriveAndFileExist(*name)) {
      platform::FailedToFind(platform::Utf8ToUtf16(*name));
      return false;
    }
  }
  return true;
}

// Texts may be compared on worker threads when there are several, all
// saved word lists (the members of a zip are read one by one), and nothing
// the comparison uses belongs to the main thread alone.
std::unique_ptr<TKWRunAhead> TKWRun::RunAhead(const std::vector<std::string>& fnames) {
  const auto texts = static_cast<int32_t>(fnames.size());
  const int32_t threads = wordlists::TTextReadingPool::ThreadsFor(0, texts);
  if (texts < 2 || threads < 2 || fHolder.Using_Lemmalist || fHolder.Using_Stoplist || platform::keeping_log ||
      std::any_of(fnames.begin(), fnames.end(), platform::IsAZipFile))
    return nullptr;
  const bool plotting = RunPlotsItsTexts();
  // Loaded here once, before any worker could load them at once.
  if (plotting) textinput::LoadUserEntitiesOnce(textinput::CurrentReadingSettings().user_read_write_folder);
  // The first function gives text i its own copies of the settings, width and code page, because
  // the main thread rewrites those of fKWs for each text. It keeps a reference to fnames, so the
  // workers must not outlive the call of Run. The second lets a worker finish its settings by the
  // same rules as ComparedLists; by other rules its inputs could differ and its passes would go
  // unused.
  return std::make_unique<TKWRunAhead>(
      threads, *fReference, fReferenceIndex, fReferenceLock, texts,
      [this, &fnames, plotting](TKWTextAhead& ahead, int32_t i) {
        ahead.name = fnames[static_cast<std::size_t>(i)];
        ahead.text = NewWordlistHolder();
        ahead.settings = fKWs.Settings;
        platform::GetKeywordsSettings(ahead.shared);
        ahead.unicode = fKWs.OperatingInUnicode();
        ahead.codepage = fKWs.Codepage;
        ahead.reference_unicode = fReference->Words().OperatingInUnicode();
        if (plotting) {
          // The worker reads the text with its word list's text settings.
          ahead.plot_reading = PlotReadingNow(fKWs.LCID(), platform::SharedTextSettings());
          ahead.plot_reading->context_characters = fHolder.KWPlots().HitContextCharactersWanted();
        }
      },
      [this](platform::QM_keywords_settings_type32& settings, const platform::QM_keywords_settings_type32& shared) {
        TakeSettings(settings, shared);
      });
}

// Holders for texts and reference get the run's own stop and lemma list use here, the same two
// values that TextMade and ReferenceReadAhead demand of a list made elsewhere.
std::unique_ptr<T_WholeWordlistHolder> TKWRun::NewWordlistHolder() const {
  return std::make_unique<T_WholeWordlistHolder>(fHolder.OnGetCentreOfMainForm(), nullptr, nullptr,
                                                 list_type::WordList, fHolder.Using_Stoplist,
                                                 fHolder.Using_Lemmalist, fHolder.TextTagHandler(),
                                                 fHolder.TagHandlers);
}

// The list just made of the text saved as name serves when it was made as
// this run would read it back: with the same stop and lemma list use.
std::unique_ptr<T_WholeWordlistHolder> TKWRun::TextMade(const std::string& name) {
  std::unique_ptr<T_WholeWordlistHolder> text = fHolder.TakeTextMade(name);
  if (!text || text->Using_Stoplist != fHolder.Using_Stoplist || text->Using_Lemmalist != fHolder.Using_Lemmalist)
    return nullptr;
  return text;
}

// The reference read ahead serves when it was read as this run would read
// it: into a holder of the same stop and lemma list use.
TKWReferenceRead TKWRun::ReferenceReadAhead(const std::string& name) {
  const std::unique_ptr<TKWReferenceAhead> ahead = fHolder.TakeReferenceAhead();
  if (!ahead) return {};
  // Take waits for the reading thread to end and hands over nothing when the name differs or the
  // reading failed. The list and its index come together or not at all, which ReadReference relies
  // on when it reuses the index.
  TKWReferenceRead read = ahead->Take(name);
  const T_WholeWordlistHolder* reference = read.reference.get();
  if (!reference || reference->Using_Stoplist != fHolder.Using_Stoplist ||
      reference->Using_Lemmalist != fHolder.Using_Lemmalist)
    return {};
  return read;
}

bool TKWRun::ReadReference(const std::string& name) {
  const std::u16string shown = platform::Utf8ToUtf16(name);
  datamodel::GlobalProgress().ProgressLongMessage(shown);
  TKWReferenceRead ahead = ReferenceReadAhead(name);
  fReference = std::move(ahead.reference);
  if (!fReference) {
    fReference = NewWordlistHolder();
    // The word-list holder says itself why a file does not read.
    if (!fReference->ReadWholeFromFile(name, platform::tool_type::WordListTool)) {
      if (platform::Global_run_without_error_messages)
        platform::Global_FailureMessage = platform::FormatResource("_QMFailedToReadX", {shown});
      fReference.reset();
      return false;
    }
  }
  const platform::textsett_rec32& settings = fReference->TextSettings();
  fHolder.SetTextSettings(settings);
  // Kept apart because each text later writes its own language into the key-word settings, and
  // LanguagesMatch needs both.
  fReferenceLCID = static_cast<uint32_t>(settings.LCID());
  TQMWordList& words = fReference->Words();
  fKWs.SetCodepageAndUnicode(words.OperatingInUnicode(), static_cast<uint16_t>(settings.CodePage()));
  fHolder.SetQMBaseListsLCIDToTextSettingsLCID();
  // Read ahead, the list is in order and indexed already.
  EnsureAlphabetical(words);
  // The index holds row numbers, so it can only be made once the rows are in their final order.
  fReferenceIndex = ahead.index ? std::move(ahead.index) : std::make_unique<TKWRowIndex>(words);
  fKWs.Settings.SetReferenceTokens(wordlists::RunningWordsCounted(fReference->Words(), fReference->Stats()));
  fKWs.Settings.SetReferenceCorpusName(shown);
  return true;
}

void TKWRun::SetStandardHeadings() {
  const auto basis = static_cast<platform::TTimeLinePlotbase>(platform::GetTimeLinePlotBase());
  const bool rounded = platform::GetTimeLinePlotBaseRounding() != 0;
  std::unique_ptr<datamodel::TGridHeaderList> headings =
      datamodel::NewStandardGridHeaderList(fHolder.ThisList(), basis, rounded);
  fHolder.ApplyStandardColumns(*headings);
  fKWs.SetGridHeadings(std::move(headings));
  fHolder.KWPlots().SetGridHeadings(datamodel::NewStandardGridHeaderList(list_type::KeyWordsPlot, basis, rounded));
  fHolder.KWLinks().SetGridHeadings(datamodel::NewStandardGridHeaderList(list_type::KeyWordLinks, basis, rounded));
  fHolder.ClusterList().SetGridHeadings(
      datamodel::NewStandardGridHeaderList(list_type::KeyWordClusters, basis, rounded));
  fKWs.Stats().ClearButNotGridHeadings();
}

bool TKWRun::HandleWordListFile(const std::string& name, std::unique_ptr<TKWTextAhead> ahead) {
  // The total is tested before it divides. With 2 of 8 texts read the bar stands at 200 / 8 = 25
  // percent; a batch sets no percentage here.
  if (fHolder.batch_mode == TBatchMode::NotInBatch && fHolder.TotalTextsToProcess() > 0)
    datamodel::GlobalProgress().OverallPercent(fTextsRead * 100 / fHolder.TotalTextsToProcess());
  platform::MyYieldProcess();
  const std::u16string shown = platform::Utf8ToUtf16(name);
  datamodel::GlobalProgress().ProgressLongMessage(shown);
  if (!platform::DriveAndFileExist(name)) {
    platform::FailedToFind(shown);
    return false;
  }
  // The list comes from the first source that has it: the worker that read it, the list just made
  // in memory, or the file. ahead itself stays alive after its text is moved out, because its
  // token count and passes are still wanted by CompareText.
  std::unique_ptr<T_WholeWordlistHolder> text = ahead && ahead->read ? std::move(ahead->text) : TextMade(name);
  if (!text) {
    text = NewWordlistHolder();
    if (!text->ReadWholeFromFile(name, platform::tool_type::WordListTool)) return false;
  }
  ++fTextsRead;
  // For this text's plot alone: a later text's never finds them.
  if (ahead) fHolder.SetPlotHitsAhead(std::move(ahead->plot_hits));
  const bool compared = CompareText(fTextsRead, *text, ahead.get());
  fHolder.TakePlotHitsAhead();
  if (fAhead) fAhead->Dispose(std::move(text));
  const platform::QM_keywords_settings_type32& settings = fKWs.Settings;
  if (compared && fHolder.batch_mode == TBatchMode::NotInBatch && !fStop && !settings.TwoPass() &&
      settings.PercentFound() < kLowPercentFound && !platform::Global_run_without_error_messages)
    platform::WarnKeyWordsFoundLessThanNPercent(kLowPercentFound);  // the message names the threshold
  return compared;
}

bool TKWRun::HandleZip(const std::string& name) {
  platform::TZipReader zip;
  if (!zip.Open(name)) {
    platform::FailedToRead(platform::Utf8ToUtf16(name));
    return false;
  }
  StartWorkbook(name);
  const int32_t n = zip.EntryCount();
  // This flag also carries success: it starts false for a zip without entries, turns false at the
  // first member that cannot be extracted, read or compared, and is the result. So an empty zip
  // fails, and Run takes no further name.
  bool has_entries = n > 0;
  fHolder.SetTotalTextsToProcess(fHolder.TotalTextsToProcess() + n);
  if (fHolder.batch_mode != TBatchMode::NotInBatch)
    datamodel::BatchProcedures.OnBatchFileNameAndMaxN(datamodel::BatchProcedures.ZipShortFilename,
                                                      platform::ResourceText("_QMCreating"),
                                                      fHolder.TotalTextsToProcess());
  platform::MyYieldProcess();
  for (int32_t i = 0; i < n && has_entries && !fStop && platform::panic_mode == 0; ++i) {
    datamodel::GlobalProgress().OverallPercent(fTextsRead * 100 / std::max(1, fHolder.TotalTextsToProcess()));
    platform::MyYieldProcess();
    const platform::TZipMember& member = zip.Members()[static_cast<std::size_t>(i)];
    // Folders and empty members are passed over without failing the zip. i numbers the entry for
    // Members and ExtractToMemory alike, so entries are skipped here and not filtered out
    // beforehand.
    if (member.is_folder) continue;
    const std::u16string shown = platform::Utf8ToUtf16(member.name);
    datamodel::GlobalProgress().ProgressLongMessage(shown);
    std::vector<uint8_t> bytes;
    if (!zip.ExtractToMemory(static_cast<std::size_t>(i), bytes)) {
      platform::FailedToRead(shown);
      has_entries = false;
      break;
    }
    if (bytes.empty()) continue;
    std::unique_ptr<T_WholeWordlistHolder> text = NewWordlistHolder();
    has_entries = ReadZipMember(bytes, *text);
    if (!has_entries) {
      platform::FailedToRead(shown);
      break;
    }
    ++fTextsRead;
    has_entries = CompareText(fTextsRead, *text, nullptr);
  }
  zip.Close();
  if (has_entries && fHolder.batch_mode >= TBatchMode::OnePerFolderIndividual && fListType == list_type::KeyWords &&
      datamodel::BatchProcedures.Zip_Too) {
    const std::u16string short_name = platform::Utf8ToUtf16(std::filesystem::path(name).stem().string());
    has_entries = fHolder.BatchZipFromTempDir(short_name, false, fSavedNames);
  }
  return has_entries;
}

// A member must be a saved word list: its header is checked before its
// sections are read.
bool TKWRun::ReadZipMember(const std::vector<uint8_t>& bytes, T_WholeWordlistHolder& text) const {
  platform::TMemoryStream s(bytes);
  platform::ClearReadProblem();
  platform::TCheckSignature header;
  if (!platform::ReadPart(s, u"the header", [&] { return platform::ReadCheckSignature(s, header); })) return false;
  if (header.tool_signature != platform::CurrentSignature(platform::tool_type::WordListTool) ||
      platform::DiskFileType(header) != list_type::WordList) {
    platform::NoteReadProblem(s, u"the header names no word list of the word-list tool");
    return false;
  }
  // Reading the header again makes it the holder's; its answer concerns
  // the running tool, which is not the one that wrote word lists.
  if (!s.Seek(0)) return false;
  text.StartReadFromStream(s);
  return text.ReadWholeFromStream(s);
}

// ---- One text ---------------------------------------------------------------------

bool TKWRun::CompareText(int32_t number, T_WholeWordlistHolder& text, const TKWTextAhead* ahead) {
  // The mismatch check comes second because its question uses the text name that ComparedLists
  // sets. Whichever of the two fails, rows and statistics are cleared so that nothing of this text
  // is left for the next one.
  bool result = ComparedLists(text, ahead) && PassesMismatchCheck(text);
  if (result) {
    result = HandleResults(number);
  } else {
    fKWs.Stats().ClearButNotGridHeadings();
    fKWs.ClearButNotGridHeadings();
  }
  if (result) {
    fSavedNames.push_back(FileNamePart(fKWs.Settings.TextName()));
    ++fTextsGivingLists;
  }
  return result;
}

// Brings both lists to one width and order, fills the settings for this text and compares. The
// steps build on each other: the token count must be set before TakeSettings, which judges short
// texts by it, and the language before LanguagesMatch.
bool TKWRun::ComparedLists(T_WholeWordlistHolder& text, const TKWTextAhead* ahead) {
  TQMWordList& words = text.Words();
  TQMWordList& reference = fReference->Words();
  platform::QM_keywords_settings_type32& settings = fKWs.Settings;
  EnsureAlphabetical(words);
  settings.SetTextTokens(ahead && ahead->read ? ahead->text_tokens
                                              : wordlists::RunningWordsCounted(text.Words(), text.Stats()));
  const bool converting = words.OperatingInUnicode() != reference.OperatingInUnicode();
  // An 8-bit text against a UTF-16 reference converts the text alone. A UTF-16 text against an
  // 8-bit reference converts the reference, which stays UTF-16 for the rest of the run, so this
  // happens to it at most once.
  if (converting) {
    // Only the converted list can change its order: the other is already
    // in alphabetical ascending order under the comparison of UTF-16 words,
    // and sorting the reference corpus again for every text of a run
    // would cost more than the comparison itself.
    TQMWordList& converted = words.OperatingInUnicode() ? reference : words;
    // Workers look words up in the reference meanwhile.
    std::unique_lock<std::shared_mutex> alone(fReferenceLock, std::defer_lock);
    // The lock is taken only for the shared reference and is held to the end of this block, so
    // workers meet neither a half-sorted list nor an index of the old rows.
    if (&converted == &reference) alone.lock();
    converted.ConvertToUnicode();
    fKWs.SetUnicode(true);
    converted.DoAlphabeticalAscendingSort();
    // Conversion changes the bytes the index is keyed by and the sort can move rows, so the old
    // index no longer fits.
    if (&converted == &reference) fReferenceIndex = std::make_unique<TKWRowIndex>(reference);
  }
  const int32_t text_rows = text.Stats().Count();
  if (!fKWs.TakeStatsFrom(text.Stats())) return false;
  NameTheText(text.Stats(), fCanWarnAboutConsistency);
  fKWs.n_texts_identified = text_rows >= 1;
  settings.SetLanguageBlock(text.TextSettings().LanguageBlock());
  fKWs.WordListTextSettings = text.TextSettings();
  if (!LanguagesMatch()) {
    platform::CantComputeKWSIfDifferentLanguages();
    return false;
  }
  platform::QM_keywords_settings_type32 shared;
  // The shared settings are fetched again for every text. If they changed after a worker was given
  // its copy, the inputs differ below and the text is compared anew here.
  platform::GetKeywordsSettings(shared);
  TakeSettings(settings, shared);
  fKWs.ClearButNotGridHeadings();
  TKWComparison comparison(fHolder, TKWSide{&words, text_rows},
                           TKWSide{&reference, fReference->Stats().Count(), fReferenceIndex.get()});
  // Passes a worker made count when they were made from what the
  // comparison has now; a conversion gives other lists.
  const bool use_ahead = ahead && ahead->compared && !converting && ahead->inputs == comparison.Inputs();
  return comparison.ComputeKeyWords(use_ahead ? &ahead->passes : nullptr);
}

// Chooses the name the text goes by. Statistics of several texts whose first is "C:\texts\a.txt"
// give "C:\texts\a_ETC"; one text gives its full file name; none gives the name in the overall
// statistics. MakePlots later looks for a source file under this name.
void TKWRun::NameTheText(const datamodel::TQMStatsList& stats, bool can_warn) {
  platform::QM_keywords_settings_type32& settings = fKWs.Settings;
  const int32_t rows = stats.Count();
  settings.SetSeveralTexts(rows > 1);
  std::u16string name;
  if (rows > 1) {
    if (can_warn) {
      datamodel::TProgressClass& progress = datamodel::GlobalProgress();
      const bool was_hidden = progress.Hidden;
      progress.Hide();
      platform::ShowWordsCanBeIgnoredForConsistency(settings.MinPercentOfTexts());
      if (!was_hidden) progress.Show(progress.AtShellOrTool);
    }
    name = WithoutExtension(stats.FullFileName(0)) + u"_ETC";
  } else if (rows == 1) {
    name = stats.FullFileName(0);
  } else {
    name = stats.Overall_stats.filename;
  }
  settings.SetTextName(name);
}

// Only the primary language has to agree, so British and American English lists can be compared.
bool TKWRun::LanguagesMatch() const {
  return platform::SamePrimaryLanguage(static_cast<uint32_t>(fKWs.Settings.LCID()), fReferenceLCID);
}

// Only the values named here are copied; the text's own name, token count and language in settings
// are kept. TwoPass comes from this run and not from the shared settings.
void TKWRun::TakeSettings(platform::QM_keywords_settings_type32& settings,
                          const platform::QM_keywords_settings_type32& shared) const {
  settings.SetMinPercentOfTexts(shared.MinPercentOfTexts());
  settings.SetMaxPValue(shared.MaxPValue());
  settings.SetMinFrequency(shared.MinFrequency());
  settings.SetNumberWanted(shared.NumberWanted());
  settings.SetKeynessProcedure(shared.KeynessProcedure());
  settings.SetNegativeExcluded(shared.NegativeExcluded());
  settings.SetTwoPass(fHandleAmount == TKWHandlingAmount::TwoPasses);
  // With a minimum of 3, a text of 450 tokens is lowered to 2 and a text of 600 keeps its 3; a
  // minimum of 1 is never raised. The token count must already be in settings.
  if (settings.TextTokens() < kShortTextTokens && settings.MinFrequency() > kShortTextMinFrequency)
    settings.SetMinFrequency(kShortTextMinFrequency);
}

bool TKWRun::PassesMismatchCheck(const T_WholeWordlistHolder& text) {
  const int32_t entries = text.Words().Count();
  // One word found is enough to pass, and so is a list of 99 entries or fewer; 100 entries with
  // none found raise the question.
  if (fHolder.temp_wds_found_this_file != 0 || entries < kMismatchEntries) return true;
  ++fHolder.ref_corpus_and_KW_mismatch;
  // A silent run records the question and gives up.
  const platform::TModalResult answer = platform::RefCorpusAndKWMismatch(
      fKWs.Settings.TextName(), static_cast<double>(fHolder.temp_wds_found_this_file), static_cast<double>(entries));
  // In a run with messages only Yes stops; any other answer lets the comparison stand. Stopping
  // sets fStop as well as returning false, so HandleZip and Run take no further text.
  if (!platform::Global_run_without_error_messages && answer != platform::mrYes) return true;
  fStop = true;
  return false;
}

bool TKWRun::HandleResults(int32_t number) {
  fHolder.AddNotes(number, platform::FormatResource("_QMSourceFilename", {fKWs.Settings.TextName()}), u"");
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  switch (fHolder.batch_mode) {
    case TBatchMode::NotInBatch:
      if (fKWs.Count() > 0) MakePlots();
      fHolder.AddATimingNote(list_type::KeyWords);
      if (!platform::GetFastMinimalProcessing(tool)) fHolder.AddATimingNote(list_type::KeyWordsPlot);
      return true;
    case TBatchMode::OnePerText:
    case TBatchMode::OnePerFolderIndividual: {
      bool saved = true;
      // A text without key words saves nothing yet counts as success, so the batch goes on.
      if (fListType == list_type::KeyWords && fKWs.Count() > 0) {
        MakePlots();
        saved = fHolder.BatchSaveToTempDir(platform::FileNameToUtf8(fKWs.Settings.TextName()), number,
                                           fHolder.TotalTextsToProcess());
        // A workbook that cannot take a text does not stop the batch: only the first such path is
        // kept, and WorkbookComplete reports it at the end.
        if (saved && fWorkbook && !fWorkbook->AddText(fKWs, fKWs.Settings.TextName()) && fIncompleteWorkbook.empty())
          fIncompleteWorkbook = fWorkbook->Path();
      }
      // The rows are dropped so that the next text starts empty; outside a batch they stay in the
      // list.
      fKWs.Stats().ClearButNotGridHeadings();
      fKWs.ClearButNotGridHeadings();
      return saved;
    }
    // Other batch modes neither plot nor save here, and the rows stay in the list;
    // RunPlotsItsTexts answers false for them too.
    default:
      return true;
  }
}

void TKWRun::StartWorkbook(const std::string& zip_name) {
  fWorkbook.reset();
  if (!KWWorkbookMaker || fHolder.ResultsToExcelFilename.empty()) return;
  // A zip "in/news.zip" gives the suffix "news", which goes into the workbook's path with the
  // user's file name; for word-list files zip_name is empty and so is the suffix.
  fHolder.ResultsToExcelFilenameSuffix = zip_name.empty() ? std::string() : std::filesystem::path(zip_name).stem().string();
  std::unique_ptr<TKWWorkbook> workbook = KWWorkbookMaker();
  if (workbook)
    fWorkbook = std::make_unique<TKWBatchWorkbook>(
        std::move(workbook), BatchWorkbookPath(fHolder.ResultsToExcelFilename, fHolder.ResultsToExcelFilenameSuffix));
}

// The key-word files of the batch are whole either way; only the
// workbook lacks what it could not take.
bool TKWRun::WorkbookComplete() {
  if (fIncompleteWorkbook.empty()) return true;
  platform::FailedToSave(platform::Utf8ToUtf16(fIncompleteWorkbook));
  return false;
}

// RunAhead asks this to decide whether workers prepare for the plots, and MakePlots to decide
// whether to plot, so both stay in step. An unset KWPlotComputer means no plots.
bool TKWRun::RunPlotsItsTexts() const {
  const TBatchMode batch = fHolder.batch_mode;
  const bool batch_plots = fListType == list_type::KeyWords &&
                           (batch == TBatchMode::OnePerText || batch == TBatchMode::OnePerFolderIndividual);
  if (batch != TBatchMode::NotInBatch && !batch_plots) return false;
  return !platform::GetFastMinimalProcessing(static_cast<int32_t>(platform::current_tool_var)) && KWPlotComputer;
}

void TKWRun::MakePlots() {
  // The times of an earlier text are wiped first, so when no plots are made the plot's time reads
  // 0.
  platform::Global_process_times.fill(0);
  platform::Global_process_times[platform::ListTypeIndex(list_type::KeyWords)] =
      fHolder.ElapsedTime(true) * kSecondsPerDay;
  if (!RunPlotsItsTexts()) {
    fKWs.Settings.SetPlotsComputed(false);
    return;
  }
  const bool source_exists = platform::DriveAndFileExist(platform::FileNameToUtf8(fKWs.Settings.TextName()));
  // Without the source text a single run leaves here without a note. A batch goes on, and if the
  // plots then fail the notes say so. A text of several files is named with _ETC, so its source is
  // normally not found under that name.
  if (!source_exists && fHolder.batch_mode == TBatchMode::NotInBatch) return;
  const bool made = KWPlotComputer(fHolder);
  fKWs.Settings.SetPlotsComputed(made);
  if (!made) {
    fHolder.MainNotes().Add(platform::ResourceText("_QMSourceTextNotFound"));
    return;
  }
  platform::Global_process_times[platform::ListTypeIndex(list_type::KeyWordsPlot)] =
      fHolder.ElapsedTime(true) * kSecondsPerDay;
}

}  // namespace qm::keywords
