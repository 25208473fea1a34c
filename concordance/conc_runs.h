// Concordance runs over many texts and the holder operations around them:
// the run itself (texts in order until the lines wanted are found, then the
// derived lists and the final sort), merging two concordances, renumbering
// the texts so that only texts with lines remain, and the display toggles.
#pragma once

#include <cstdint>
#include <string>

#include "concordance/conc_holder.h"
#include "datamodel/progress.h"
#include "textinput/chosen_files.h"
#include "textinput/search_word_items.h"

namespace qm::concordance {

// Lines wanted for search_words search words at lines_per_search_word each,
// in 64 bits: a limit of 0x7FFFFFFF per search word never overflows into a
// small or negative total.
int64_t LinesWantedInAll(int32_t search_words, int32_t lines_per_search_word);

// "cat, dog-near-far": the first four typed search words joined by ", ",
// then the first four context words, each after a "-".
std::u16string ConcordanceLabel(textinput::TSearchWordItems& search_words, textinput::TContextWordItems* context);

// The holder's search words take the given list's language, ignore tags,
// splitting and whether it came from a file, and become its typed words;
// the lines' per-search-word counters grow to match.
void CopySearchWordItemsToFSWSEtc(T_WholeConcordHolder& holder, textinput::TSearchWordItems& search_words);

// What a run searches for and how its results are kept, besides the texts.
struct TConcordanceRunRequest {
  textinput::TSearchWordItems& searchworditems;
  textinput::TContextWordItems* ContextWordItems = nullptr;
  textinput::TExclusionWordItems* ExclusionWordItems = nullptr;
  textinput::TTagContextWordItems* TagContextWordItems = nullptr;
  datamodel::TProgressPercent ARemoveDuplicatesProgress{};
  TConcordShowIndividualProgress aConcordShowIndividualProgress{};
  // Above 0: the finished results are also saved into the batch folder
  // under this number.
  int32_t save_automatically_number = 0;
  platform::list_type type_of_list = platform::list_type::Concordance;
  // One per text: each text's lines are saved into the batch folder and
  // cleared, and the batch is zipped when the batch record says so.
  platform::TBatchMode ABatchMode = platform::TBatchMode::NotInBatch;
  // The lines are for stepping through the hits: no plot is made.
  bool jumping_to_SW_place = false;
};

// Concordances each text of DataToProcess in order. False with nothing
// touched when there are no texts; the first text that fails ends the run
// (False) and skips the derived lists and the sort. A stop request skips
// the remaining texts. Each text processed gets its hit and word counts.
// The search, context, exclusion and tag-context words take the language
// of the holder's text settings; the search engine keeps its own copy of
// the settings the run was made with.
bool MakeConcordance(T_WholeConcordHolder& holder, textinput::TSharedChosenFilesClass& DataToProcess,
                     const TConcordanceRunRequest& run, int32_t& convertedtoUnicode);

// Collocates, clusters, patterns, the plot (unless jumping to the search
// words' places) and the timeline of the lines, each timed into the
// process-time table after the search's own time; only that time when the
// tool asks for minimal processing.
void ComputeDerivedLists(T_WholeConcordHolder& holder, bool jumping_to_SW_place = false);

// Appends another's lines, texts and search words; each appended line
// points at the first text row with its text's name and at its search word
// here. Another's lines are moved out of it.
bool MergeConcordances(T_WholeConcordHolder& holder, T_WholeConcordHolder& Another,
                       const std::u16string& AnothersFilename);

// Every line as text output shows it (markers before the context word and
// the hit, the hit centred in the characters of a text-output line), one
// per line, written as UTF-16 with a byte-order mark. False when the file
// cannot be written; an old file of that name is then left as it was.
bool SaveWholeListAsText(T_WholeConcordHolder& holder, const std::string& fname);

// ChosenTexts becomes the texts of the file-name list that exist on disk.
// True when it is not empty and holds every one of them.
bool CopyFilenamesToChosenTexts(T_WholeConcordHolder& holder, textinput::TSharedChosenFilesClass& ChosenTexts);

// Keeps only texts with lines, numbered in order of first appearance among
// the lines. True when rows were dropped.
bool RecomputeFilenames(T_WholeConcordHolder& holder);

// Command 100 toggles bit 0 of the display options; 117..121 bits 0..4 of
// the hide options. The bit's new state (False for other commands, which
// change nothing); the menu item and the shared settings follow.
// The tag-file tags of the holder's tag handler become its saved tags.
void CopyTagFileTagsToArrayOfSavedTags(T_WholeConcordHolder& holder);
// When the tag handler holds tag-file tags: they become the saved tags and
// the lines' tags take their colours. Whether there were any.
bool TryToUpdateTags(T_WholeConcordHolder& holder);

bool ToggleHidetags(T_WholeConcordHolder& holder, int32_t ATag);
bool ToggleSentenceOnly(T_WholeConcordHolder& holder, uint8_t poss);

}  // namespace qm::concordance
