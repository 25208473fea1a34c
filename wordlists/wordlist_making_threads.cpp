// Texts of a word-list run read on worker threads, each into a tree of its
// own, and counted into the run in the texts' order (see
// text_reading_pool.h and word_tally.h).
#include <algorithm>
#include <climits>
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
  // thread: on a virtual machine that costs as much as it saves on a text
  // of a few dozen megabytes (measured on the benchmark corpus).
  constexpr int64_t kFewestChunksToReadAhead = 16;
  const int64_t chunks = bytes / std::max<int64_t>(ReadChunkBytes, 1) + 1;
  if (chunks < kFewestChunksToReadAhead || type_of_list != platform::list_type::WordList || tree.fIndexHandler ||
      tree.fcontinuous_stoplist_processing || platform::keeping_log)
    return 1;
  return TTextReadingPool::ThreadsFor(ReadingThreads, static_cast<int32_t>(std::min<int64_t>(chunks, INT32_MAX)));
}

void T_WholeWordlistHolder::PrepareTextReading(TTextReading& reading, int32_t c,
                                               const textinput::TChosenFileDetailsFullRec& d,
                                               const textinput::TReadingSettings& settings,
                                               bool ARequiringPrecomposedCharacters) const {
  reading.c = c;
  reading.d = d;
  reading.precomposed = ARequiringPrecomposedCharacters;
  reading.unicode_at_start = ftextsettings.MustUseUnicode();
  reading.done = false;
  reading.ok = false;
  reading.steps.clear();
  reading.header_cuts = 0;
  reading.settings = settings;
  reading.settings.on_end_of_text_header_cut = [r = &reading] { ++r->header_cuts; };
  if (!reading.holder) {
    // A holder's making resets the stop level, which belongs to the run.
    const int32_t stop_level = platform::panic_mode;
    reading.holder = std::make_unique<T_WholeWordlistHolder>(nullptr, nullptr, nullptr,
                                                             platform::list_type::WordList, false, false, nullptr);
    platform::panic_mode = stop_level;
  }
  T_WholeWordlistHolder& alone = *reading.holder;
  alone.ftextsettings = ftextsettings;
  alone.WordlistSettings = WordlistSettings;
  alone.WordlistSettings.running_words = 0;
  alone.ReadChunkBytes = ReadChunkBytes;
  alone.fStats->Overall_stats.sttr_basis = fStats->Overall_stats.sttr_basis;
  if (!reading.tree) {
    reading.tree = std::make_unique<TWordlistTree>(alone, datamodel::one_text_stats_rec{});
    reading.tree->fOverallSteps = &reading.steps;
    reading.tree->fRecordsOnly = true;
  }
}

void T_WholeWordlistHolder::ReadTextAlone(TTextReading& reading) {
  T_WholeWordlistHolder& alone = *reading.holder;
  TWordlistTree& tree = *reading.tree;
  // Back to a tree that has read nothing, in 8-bit words. The worker does
  // it, so that the main thread neither frees what a worker made nor
  // spends its time on more than counting readings in.
  tree.SetUnicode(false);
  tree.EmptyAndReseed();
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
    if (reading.ok) tree.SplitCountedRecords(reading.by_shard);
  } catch (const std::exception&) {
    reading.ok = false;
  }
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
  TWordlistTree& alone = *reading->tree;
  // What reading the text did to the run: its size, its words, the steps
  // of the run's statistics and the character mode.
  datamodel::one_text_stats_rec& overall = TheTree.fOverall_Stats;
  overall.text_size =
      static_cast<int32_t>(std::min<int64_t>(int64_t{overall.text_size} + reading->d.size, INT32_MAX));
  if (reading->holder->ftextsettings.MustUseUnicode()) ftextsettings.SetMustUseUnicode(true);
  if (alone.IsUnicode() != TheTree.IsUnicode()) {
    // The words counted so far keep the width they were counted in until
    // they are in the run's tree, which then changes width as a whole.
    tally.PourInto(TheTree);
    if (alone.IsUnicode()) {
      TheTree.ConvertToUnicode(true);
    } else {
      alone.ConvertToUnicode(true);
      alone.SplitCountedRecords(reading->by_shard);
    }
  }
  TheTree.ReplayOverallSteps(reading->steps);
  TheTree.ftemp_stats = alone.ftemp_stats;
  TheTree.Clearables = alone.Clearables;
  TheTree.has_defined_tags = TheTree.has_defined_tags || alone.has_defined_tags;
  overall.tokens += alone.ftemp_stats.tokens;
  const int32_t running_before = WordlistSettings.running_words;
  WordlistSettings.running_words += reading->holder->WordlistSettings.running_words;
  for (int32_t i = 0; i < reading->header_cuts; ++i) platform::IncTimesEndOfTextHeaderCut();

  ContentsOfText(reading->info, reading->tag_handler_unicode, fset, fwanted);
  const textinput::TChosenFileDetailsFullRec d = reading->d;
  const textinput::TFileHandledRec info = reading->info;
  // The reading is the tally's from here on.
  tally.Add(std::move(reading), c + 1, running_before);
  EndTextCounts(TheTree, c, overall_rws, d, aJulianDate, remembered, wdcount, tally.DistinctWords());
  UpdateAllFileHandledInfo(FormatsOf(info), c == 0);
}

}  // namespace qm::wordlists
