// Texts of a word-list run read on worker threads, each into a tree of its
// own, and counted into the run in the texts' order (see
// text_reading_pool.h and word_tally.h).
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/html_entities.h"
#include "wordlists/text_reading_pool.h"
#include "wordlists/word_tally.h"
#include "wordlists/wordlist_buffer_processor.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

bool T_WholeWordlistHolder::MayReadTextsOnWorkers(const TWordlistTree& tree, platform::list_type type_of_list,
                                                  int32_t texts) const {
  return texts > 1 && type_of_list == platform::list_type::WordList && !tree.fIndexHandler &&
         !tree.fcontinuous_stoplist_processing && fTextTagHandler == nullptr && !platform::keeping_log &&
         TTextReadingPool::ThreadsFor(ReadingThreads, texts) > 1;
}

int32_t T_WholeWordlistHolder::ThreadsToReadAhead(const TWordlistTree& tree, platform::list_type type_of_list,
                                                  int64_t bytes) const {
  // Reading ahead takes memory for some chunks more, all of it fresh, and a
  // thread: on a virtual machine, with the words found on the reading
  // thread itself, that costs as much as it saves on a text of a few dozen
  // megabytes; with helpers finding the words, each chunk in parts at once,
  // and the records of the words ahead of their count, it gains from some
  // eight megabytes on. Key words of the King James Bible's first 2.2, 3.5
  // and 6 MB and of the whole (4.3 MB) took 8 to 23 ms less read alone
  // than on eight threads (some 100 ms); of it twice over (8.6 MB) as
  // long; four times over (17 MB), 60 ms more alone.
  constexpr int64_t kFewestChunksWithoutHelpers = 16;
  constexpr int64_t kFewestChunksWithHelpers = 5;
  if (type_of_list != platform::list_type::WordList || tree.fIndexHandler || tree.fWatch ||
      tree.fcontinuous_stoplist_processing ||
      platform::keeping_log)
    return 1;
  const int64_t chunks = bytes / std::max<int64_t>(ReadChunkBytes, 1) + 1;
  // Not bounded by the chunks, as texts bound the threads that read them:
  // the helpers find each chunk in as many parts as there are helpers, so
  // a text of a few chunks keeps all the threads the run may have at work.
  const int32_t threads = TTextReadingPool::ThreadsFor(ReadingThreads, INT32_MAX);
  const int64_t fewest = threads >= TWordlistBufferProcessor::kThreadsForHelpers ? kFewestChunksWithHelpers
                                                                                  : kFewestChunksWithoutHelpers;
  return chunks < fewest ? 1 : threads;
}

void T_WholeWordlistHolder::PrepareTextReading(TTextReading& reading, int32_t c,
                                               const textinput::TChosenFileDetailsFullRec& d,
                                               const textinput::TReadingSettings& settings,
                                               bool ARequiringPrecomposedCharacters, bool with_own_tree) const {
  reading.c = c;
  reading.d = d;
  reading.precomposed = ARequiringPrecomposedCharacters;
  reading.unicode_at_start = ftextsettings.MustUseUnicode();
  reading.done = false;
  reading.ok = false;
  reading.in_worker_tree = false;
  reading.words_of_text.clear();
  reading.counted_in = false;
  reading.steps.clear();
  reading.header_cuts = 0;
  reading.settings = settings;
  reading.settings.on_end_of_text_header_cut = [r = &reading] { ++r->header_cuts; };
  reading.text_settings = ftextsettings;
  reading.wordlist_settings = WordlistSettings;
  reading.wordlist_settings.running_words = 0;
  // A holder takes most of a millisecond to make, on the main thread,
  // while the workers wait for their first texts.
  if (!with_own_tree) return;
  if (!reading.holder) reading.holder = NewReadingHolder();
  SetUpReadingHolder(*reading.holder);
  if (!reading.tree) {
    reading.tree = NewReadingTree(*reading.holder);
    reading.tree->fOverallSteps = &reading.steps;
  }
}

std::unique_ptr<T_WholeWordlistHolder> T_WholeWordlistHolder::NewReadingHolder() {
  // A holder's making resets the stop level, which belongs to the run.
  const int32_t stop_level = platform::panic_mode;
  auto holder = std::make_unique<T_WholeWordlistHolder>(nullptr, nullptr, nullptr, platform::list_type::WordList, false,
                                                        false, nullptr);
  platform::panic_mode = stop_level;
  return holder;
}

std::unique_ptr<TWordlistTree> T_WholeWordlistHolder::NewReadingTree(T_WholeWordlistHolder& holder) {
  auto tree = std::make_unique<TWordlistTree>(holder, datamodel::one_text_stats_rec{});
  tree->fRecordsOnly = true;
  return tree;
}

void T_WholeWordlistHolder::SetUpReadingHolder(T_WholeWordlistHolder& alone) const {
  alone.ftextsettings = ftextsettings;
  alone.WordlistSettings = WordlistSettings;
  alone.WordlistSettings.running_words = 0;
  alone.ReadChunkBytes = ReadChunkBytes;
  alone.fStats->Overall_stats.sttr_basis = fStats->Overall_stats.sttr_basis;
}

std::size_t T_WholeWordlistHolder::ExpectedDistinctWords(int64_t bytes) {
  constexpr double kWordsPerRootByte = 16;
  return static_cast<std::size_t>(kWordsPerRootByte * std::sqrt(static_cast<double>(std::max<int64_t>(bytes, 0))));
}

std::vector<TWorkerTree> T_WholeWordlistHolder::NewWorkerTrees(int32_t workers, int64_t bytes) const {
  // A tree made ready for about the words it will hold, instead of its
  // index doubling from small again and again while the worker reads.
  const std::size_t words = ExpectedDistinctWords(bytes / std::max(workers, 1));
  std::vector<TWorkerTree> trees(static_cast<std::size_t>(workers));
  for (TWorkerTree& own : trees) {
    own.holder = NewReadingHolder();
    SetUpReadingHolder(*own.holder);
    own.tree = NewReadingTree(*own.holder);
    own.tree->SetUnicode(false);
    own.tree->EmptyAndReseed();
    own.words_expected = words;
  }
  return trees;
}

void T_WholeWordlistHolder::ReadTextAlone(TTextReading& reading, TWorkerTree* own) {
  // The worker's own tree takes the text when the text comes after every
  // text the tree holds: a word's first sight in the text is then told by
  // its last text coming before it. Otherwise (a text read again) the
  // reading's own tree does.
  reading.in_worker_tree = own != nullptr && reading.c + 1 > own->last_text;
  if (!reading.in_worker_tree && !reading.holder) {
    // Made for a worker's tree, whose worker has read a later text (texts
    // are asked for in order, and one asked for again has a tree of its
    // own): the run reads it itself.
    reading.ok = false;
    return;
  }
  T_WholeWordlistHolder& alone = reading.in_worker_tree ? *own->holder : *reading.holder;
  TWordlistTree& tree = reading.in_worker_tree ? *own->tree : *reading.tree;
  if (reading.in_worker_tree) {
    if (own->last_text == 0) tree.ReserveWords(own->words_expected);
    own->last_text = reading.c + 1;
    alone.ftextsettings = reading.text_settings;
    alone.WordlistSettings = reading.wordlist_settings;
    tree.fOverallSteps = &reading.steps;
    tree.fWordsOfText = &reading.words_of_text;
  } else {
    // Back to a tree that has read nothing, in 8-bit words. The worker
    // does it, so that the main thread neither frees what a worker made
    // nor spends its time on more than counting readings in.
    tree.SetUnicode(false);
    tree.EmptyAndReseed();
  }
  tree.fOverall_Stats = datamodel::one_text_stats_rec{};
  tree.ftemp_stats = datamodel::one_text_stats_rec{};
  tree.Clearables = TWLTree_rec{};
  tree.Clearables.file_number = reading.c + 1;
  tree.has_defined_tags = false;
  try {
    textinput::TTextTagHandler& handler = alone.TagHandlerForTexts(reading.settings);
    TWordlistBufferProcessor processor(alone, alone.ftextsettings, reading.settings, reading.c == 0,
                                       reading.precomposed, platform::list_type::WordList, reading.d, tree, handler,
                                       [&tree](bool IsUnicode) { tree.ConvertToUnicode(IsUnicode); });
    processor.SetChunkBytes(alone.ReadChunkBytes);
    reading.ok = processor.SetupTheBuffer() && processor.ReadAndProcess(reading.c + 1) && platform::panic_mode < 2;
    reading.info = processor.FileHandledInfo();
    reading.tag_handler_unicode = handler.fUse_Unicode;
    if (reading.ok && !reading.in_worker_tree) tree.SplitCountedRecords(reading.by_shard);
  } catch (const std::exception&) {
    reading.ok = false;
  }
  if (reading.in_worker_tree) {
    tree.fWordsOfText = nullptr;
    EndWordsOfText(reading.words_of_text);
    reading.worker_tree_words = tree.RecordedWords();
  }
  reading.text_stats = tree.ftemp_stats;
  reading.text_counters = tree.Clearables;
  reading.has_defined_tags = tree.has_defined_tags;
  reading.read_in_unicode = tree.IsUnicode();
  reading.must_use_unicode = alone.ftextsettings.MustUseUnicode();
  reading.running_words = alone.WordlistSettings.running_words;
}

void T_WholeWordlistHolder::AddUpWorkerTrees(TWordlistTree& TheTree, TTextReadingPool& pool, TWordTally& tally,
                                             std::vector<TWorkerTree>& trees) {
  pool.StopReading();
  pool.ForEachReading([](TTextReading& reading) {
    if (reading.ToTakeBack()) TakeBackWordsOfText(reading.words_of_text);
  });
  // A worker's tree read in 8-bit words while the run's went over to
  // UTF-16 is converted now, as the run's tree converted its own words.
  const bool unicode = TheTree.IsUnicode() || std::any_of(trees.begin(), trees.end(),
                                                          [](const TWorkerTree& own) { return own.tree->IsUnicode(); });
  if (unicode && !TheTree.IsUnicode()) {
    tally.PourInto(TheTree);
    TheTree.ConvertToUnicode(true);
  }
  for (TWorkerTree& own : trees) own.tree->ConvertToUnicode(unicode);
  tally.AddWorkerTrees(trees);
}

void T_WholeWordlistHolder::CountInTextReading(std::unique_ptr<TTextReading> reading, TWordTally& tally,
                                               int32_t overall_rws, TWordlistTree& TheTree,
                                               std::vector<std::string>& batch_zip_strings, bool starting_a_folder,
                                               double aJulianDate, int32_t& wdcount,
                                               textinput::TFileContentsSet& fset,
                                               textinput::TFileWantedType& fwanted) {
  const int32_t c = reading->c;
  TTextStatsIntegerArray remembered{};
  BeginTextCounts(TheTree, c + 1, platform::list_type::WordList, starting_a_folder, reading->d, batch_zip_strings,
                  remembered);
  // What reading the text did to the run: its size, its words, the steps
  // of the run's statistics and the character mode.
  datamodel::one_text_stats_rec& overall = TheTree.fOverall_Stats;
  overall.text_size =
      static_cast<int32_t>(std::min<int64_t>(int64_t{overall.text_size} + reading->d.size, INT32_MAX));
  if (reading->must_use_unicode) ftextsettings.SetMustUseUnicode(true);
  if (reading->read_in_unicode && !TheTree.IsUnicode()) {
    // The words counted so far keep the width they were counted in until
    // they are in the run's tree, which then changes width as a whole.
    tally.PourInto(TheTree);
    TheTree.ConvertToUnicode(true);
  } else if (!reading->read_in_unicode && TheTree.IsUnicode() && !reading->in_worker_tree) {
    // A worker's tree changes width when the run's trees are added up.
    reading->tree->ConvertToUnicode(true);
    reading->tree->SplitCountedRecords(reading->by_shard);
  }
  TheTree.ReplayOverallSteps(reading->steps);
  TheTree.ftemp_stats = reading->text_stats;
  TheTree.Clearables = reading->text_counters;
  TheTree.has_defined_tags = TheTree.has_defined_tags || reading->has_defined_tags;
  overall.tokens += reading->text_stats.tokens;
  const int32_t running_before = WordlistSettings.running_words;
  WordlistSettings.running_words += reading->running_words;
  for (int32_t i = 0; i < reading->header_cuts; ++i) platform::IncTimesEndOfTextHeaderCut();

  ContentsOfText(reading->info, reading->tag_handler_unicode, fset, fwanted);
  const textinput::TChosenFileDetailsFullRec d = reading->d;
  const textinput::TFileHandledRec info = reading->info;
  // The reading is the tally's from here on; the words of one read into a
  // worker's tree stay there.
  reading->counted_in = true;
  tally.Add(std::move(reading), c + 1, running_before);
  EndTextCounts(TheTree, c, overall_rws, d, aJulianDate, remembered, wdcount, tally.DistinctWords());
  UpdateAllFileHandledInfo(FormatsOf(info), c == 0);
}

}  // namespace qm::wordlists
