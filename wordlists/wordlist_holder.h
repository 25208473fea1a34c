// T_WholeWordlistHolder: the results of one word-list run. It owns the word
// list, the per-text statistics, the key-word list and the detailed
// consistency list a word-list file carries, and the 24-byte word-list
// settings; it reads and writes the suite's word-list file and makes word
// lists from texts (wordlist_making.cpp). With an index handler it also
// shows an index's words, holds its relationships and the word lists its
// clusters fill (wordlist_holder_index.cpp).
//
// The word-list file, after the frame of every saved-data file:
//   the 24-byte settings block, the notes, the 3,028-byte text settings,
//   then by list type
//     0 (word list): the word list, the statistics list, the key-word list,
//       its 2,664-byte settings and the 192-byte colours;
//     4 (detailed consistency): the consistency list and the statistics;
//     28 (relationships): the index handler's relationships list, which
//       only a holder with an index handler writes or reads.
// A word list of version 0 (the oldest layout) ends after the statistics.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/base_list.h"
#include "datamodel/quillmark_holder.h"
#include "datamodel/stats_list.h"
#include "platform/rt/types.h"
#include "platform/toolhub/records.h"
#include "textinput/buffer_records.h"
#include "textinput/chosen_file_records.h"
#include "textinput/chunk_stream.h"
#include "textinput/file_details.h"
#include "textinput/reading_settings.h"
#include "textinput/text_tag_handler.h"
#include "wordlists/consistency_list.h"
#include "wordlists/wordlist.h"
#include "wordlists/wordlist_settings.h"

namespace qm::wordlists {

// Words of up to this many characters are counted by length.
inline constexpr int32_t kLongestCountedLength = 50;

class TIndexHandler;
class TDetailedConsistencyTree;
struct TCountedWordsWatch;
class TMutualInfoList;
class TWordlistTree;
enum class TTreeMemory;
class TWordlistBufferProcessor;
struct TTextReading;
struct TWorkerTree;
class TTextReadingPool;
class TWordTally;

// Makes the key-word list a word-list file carries. The key-words layer,
// which builds on word lists, installs the maker of its own list, which
// shows and sorts its key words; without one the holder keeps the key
// words as they were read (MakeKeyWordRowsList), so that reading a
// word-list file never depends on the key-words layer having been set up.
using TKeyWordListMaker = std::function<std::unique_ptr<datamodel::TQMBaseList>(int32_t signature)>;
extern TKeyWordListMaker KeyWordListMaker;

class T_WholeWordlistHolder;

// Compares two word-list files as a text and a reference corpus and gives
// the holder the key words (handle_amount 1: both ways). The key-words
// layer, which builds on word lists, installs it.
using TWordListComparer = std::function<bool(T_WholeWordlistHolder& holder, const std::string& text_list,
                                             const std::string& reference_list, int32_t handle_amount)>;
extern TWordListComparer WordListComparer;

// The counts of the units (words, sentences, paragraphs, headings,
// sections) a text begins with.
using TTextStatsIntegerArray = std::array<int32_t, 5>;

// What a text read without error holds and whether the run used it.
void ContentsOfText(const textinput::TFileHandledRec& info, bool read_in_unicode, textinput::TFileContentsSet& fset,
                    textinput::TFileWantedType& fwanted);

class T_WholeWordlistHolder : public datamodel::TQuillmarkholder {
public:
  // Takes the shared text settings and word-list settings. ATextTagHandler
  // (not owned) reads the markup of texts made into word lists; without
  // one, each text is read with a handler made from the shared settings.
  T_WholeWordlistHolder(datamodel::TOnGetCentreOfMainForm AOnCentreOfMainForm,
                        datamodel::TOnMainListEntriesKnown AOnMainEntriesKnown,
                        datamodel::TOnFileInformation AOnDudFile, platform::list_type AListType,
                        bool AUsingStoplist, bool AUsingLemmaList, textinput::TTextTagHandler* ATextTagHandler,
                        datamodel::THolderTagHandlers* AHolderTagHandlers = nullptr);
  ~T_WholeWordlistHolder() override;

  // ---- Lists -----------------------------------------------------------------------
  TQMWordList& Words() { return *fWords; }
  const TQMWordList& Words() const { return *fWords; }
  datamodel::TQMStatsList& Stats() { return *fStats; }
  const datamodel::TQMStatsList& Stats() const { return *fStats; }
  datamodel::TQMBaseList& KeywordsList() { return *fKeywordsList; }
  // The holder takes list as its key-word list; the old one is freed.
  void SetKeywordsList(std::unique_ptr<datamodel::TQMBaseList> list);
  platform::QM_keywords_settings_type32& KeywordsSettings() { return fKeywordsSettings; }
  TDetailedConsistencyList& DetailedConsistencyList() { return *fDetailedConsistencyList; }
  textinput::TTextTagHandler* TextTagHandler() const { return fTextTagHandler; }

  // ---- Overrides of the results holder ----------------------------------------------
  void DescribeSettings(datamodel::TQuillmarkStringlist& lines) override;
  datamodel::TListTypeSet GetModifiedLists() const override;
  void SetStandardGridHeadings() override;
  void RebuildQMBaseLists() override;
  void ChangeAllToUnicode() override;
  // Merges the word lists and statistics of another word-list holder (read
  // from AnothersFilename) into these, adding its running and distinct
  // words; Another's lists are emptied. A relationships holder's
  // relationships join this index handler's (false when either holder has
  // no index handler). False for any other holder.
  bool MergeWith(const datamodel::TQuillmarkholder& Another, const std::u16string& AnothersFilename) override;
  // Reads the sections after the frame; false for a list type other than
  // 0, 4 and 28 (28 only with an index handler), and on any short or
  // malformed section.
  bool ReadWholeFromStream(platform::TStream& Stream) override;
  // Writes the frame and every section of the list type; false at the
  // first section that fails.
  bool SaveToStream(platform::TStream& Stream) override;
  // One line per row, the word, a TAB and its frequency, as UTF-16 text.
  bool SaveWholeListAsText(const std::string& fname) override;
  // A key-word list (type 1) keeps the name exactly as given. With an index
  // handler: a word list (0) is saved as usual, an index (23) saves the
  // index's file set under fname with the notes and the word list's
  // headings, relationships (28) are saved under fname exactly; any other
  // type gives false.
  bool SaveToFile(const std::string& fname, int32_t cheight, int32_t cwidth) override;
  void UpdateSettingsFromTextbuf(int32_t Atag) override;
  void WriteSettingsToLog() override;

  // The key words of Wordlist1Filename (a text) against WordList2Filename
  // (the reference corpus) become the holder's key-word list. False
  // without an installed comparer or when the comparison fails.
  bool ComparedWordlists(const std::string& Wordlist1Filename, const std::string& WordList2Filename,
                         int32_t Ahandle_amount);

  // The formatted file names of every statistics row, run together.
  std::u16string StatsFilenames() const;
  // RankOrders[FrequencyNums[i]] := i for every row.
  bool ComputedRankOrdersOfWords();
  bool ComputedDetConsistRelations() { return true; }

  // ---- Detailed consistency (consistency_make.cpp) ----------------------------------
  // Compares the word-list files named (a zip archive stands for its
  // members, taken in name order) in the holder's detailed-consistency
  // list, which becomes its list (type 4) with a column per list read,
  // headed by the list's name. Each list's statistics and notes join the
  // holder's; a file that is not a word list of this tool, cannot be read,
  // or differs from the first in character mode or language is named in
  // the list's dudfiles. The holder suggests the name
  // "<folder>consistency(<n>_files)<ddmmhhnn>" for the result. False when
  // no list could be used.
  bool MakeDetailedConsistencyList(const std::vector<std::string>& files);

  // ---- Index (wordlist_holder_index.cpp) -----------------------------------------
  // Makes the holder's index handler (replacing any earlier one) for
  // AFilename in AnIndexMode (TIndexHandler::kMakeNewIndex ...), feeding
  // the holder's statistics list; its files are not opened yet.
  bool StartAnIndexHandler(const std::string& AFilename, int AnIndexMode);
  // Opens the index AFilename for reading and shows its types as the word
  // list, with the index's notes, statistics, headings and text settings.
  // False (the message shown) when the index is missing, half present or
  // unreadable.
  bool OpenAnIndexAndLoadWords(const std::string& AFilename);
  TIndexHandler* IndexHandler() const { return fIndexHandler.get(); }

  // The word lists clusters are counted into: one per text of the index's
  // statistics when clusters are counted per text, else one, in the
  // index's character mode; the lists made before are freed, except the
  // one on show. Without an index handler there are none.
  void SetupTempWordlists();
  // The cluster word lists; element 0 is the shown word list while it is on
  // show (ShowClusterWordlist).
  std::vector<TQMWordList*> TempClusterWordlists() const;
  // Shows cluster list 0 as the word list; the caller keeps the word list
  // it replaces, to give back with RevertToIndex. Nullptr (nothing changed)
  // when there is no cluster list or one is already shown.
  std::unique_ptr<TQMWordList> ShowClusterWordlist();
  // Takes old_wordlist back as the word list (unmodified, not busy): the
  // word list shown is freed, unless it is cluster list 0, which returns to
  // the cluster lists. False, nothing changed, without an old_wordlist.
  bool RevertToIndex(std::unique_ptr<TQMWordList>& old_wordlist);

  // ---- Making word lists from texts (wordlist_making.cpp) ----------------------------
  // Counts the words of every text of DataToProcess into the word list (or,
  // in a batch, into one saved list per text or folder). False only when
  // there is nothing to process or a batch save fails. List type 23 hands
  // every word to the index handler instead (false, nothing made, unless
  // its files were opened to take words); SaveToFile then saves the index.
  bool MakeWordlist(textinput::TQMFileDetails& DataToProcess, platform::TBatchMode ABatchMode,
                    platform::list_type type_of_list, int32_t& convertedtoUnicode);
  // Reads text c (0-based) of out_of into TheTree; false when the text
  // could not be used.
  bool MadeOneFileWordlist(int32_t c, int32_t out_of, int32_t overall_rws,
                           const textinput::TChosenFileDetailsFullRec& d, platform::list_type type_of_list,
                           TWordlistTree& TheTree, std::vector<std::string>& batch_zip_strings,
                           TTextStatsIntegerArray ATempSetOfWDCounts, bool starting_a_folder,
                           bool ARequiringPrecomposedCharacters, double aJulianDate, int32_t& wdcount,
                           int32_t& convertedtoUnicode, textinput::TFileContentsSet& fset,
                           textinput::TFileWantedType& fwanted);

  // The word list of one text alone (wordlist_one_text.cpp): the list is
  // emptied (its headings kept) and made of the text as MadeOneFileWordlist
  // reads it into a tree of its own, sorted alphabetically. False when the
  // text could not be read.
  bool MadeOneTextsWordlist(const std::string& file_name);
  // The same reading of one text, told to watch, the text and its words as
  // they are read, and no list made of them: the watch's caller keeps what
  // it wants of them (the list's sort was a tenth of the reading).
  bool WatchedOneTextsReading(const std::string& file_name, TCountedWordsWatch& watch);

  TWordlistSettingsRec WordlistSettings;
  bool adding_cluster_wordlist_notes = false;
  // Texts are read at most this many bytes at a time; tests make it small
  // to show that where the chunks fall changes no count.
  int64_t ReadChunkBytes = textinput::kChunkBytes;
  // Threads that read the texts of a run of several: 0 as $QM_THREADS
  // says (one when it is not set), 1 the main thread alone; never more
  // than $QM_THREADS when that is set.
  int32_t ReadingThreads = 0;
  // A long text read ahead takes megabytes of buffers, most of them in the
  // reading thread's part of the heap, which nothing after reuses: they
  // are given back to the system once the text is counted, unless the
  // caller, with more work at once on the list, gives them back itself
  // when that is done (platform::ReleaseFreeMemory).
  bool GiveBackReadingMemory = true;

private:
  // One source of a detailed-consistency list, read from Stream (its
  // header first); false when it was left out.
  bool AddedConsistencySource(TDetailedConsistencyTree& tree, platform::TStream& Stream, const std::string& name,
                              int32_t number, int32_t out_of, std::vector<std::u16string>& names,
                              int32_t& distinct_words);
  // The headings of a consistency list of the named lists, the notes, the
  // sort and the lemma and stop checks, once every list is in.
  void FinishConsistencyList(const std::vector<std::u16string>& names, int32_t distinct_words);
  bool ReadWordlistSections(platform::TStream& Stream);
  bool ReadCommonSections(platform::TStream& Stream);
  bool ReadWordAndConsistencySections(platform::TStream& Stream);
  bool ReadRelationshipsSections(platform::TStream& Stream);
  bool SaveWordlistSections(platform::TStream& Stream);
  bool SaveWithIndexHandler(const std::string& fname, int32_t cheight, int32_t cwidth);
  // Writes the file under fname exactly, without the default extension.
  bool SaveDirectly(const std::string& fname, int32_t cheight, int32_t cwidth);
  bool SaveIndexFileSet(const std::string& fname);
  // The word list's headings for the holder's list type.
  std::unique_ptr<datamodel::TGridHeaderList> WordsGridHeadings(platform::TTimeLinePlotbase basis,
                                                                bool rounded) const;
  // The headings an index keeps with its types; nullptr without an index
  // handler or when the index has none (the standard ones then stay).
  const datamodel::TGridHeaderList* IndexHeadings() const;
  // The relationships list of the index handler; nullptr without one.
  TMutualInfoList* RelationshipsList() const;
  datamodel::TQMBaseList* MainList() const;
  // The handler given at creation, or one of the holder's own made from
  // the shared settings on first use.
  textinput::TTextTagHandler& TagHandlerForTexts(const textinput::TReadingSettings& settings);
  // The line the settings description gives the cluster settings.
  std::u16string ClusterSettingsNote() const;
  // The words of tree, and of tally when texts were counted on worker
  // threads, become the rows of the word list.
  void FlushTreeIntoWordlist(TWordlistTree& tree, platform::list_type type_of_list, TWordTally* tally = nullptr);
  // One text read as MadeOneTextsWordlist reads it, the list emptied first
  // and made of it when make_list is set; a watch, when given, is told
  // what is read.
  bool ReadOneText(const std::string& file_name, TCountedWordsWatch* watch, bool make_list);
  // FlushTreeIntoWordlist in two steps: the rows made from the words
  // (false when there are none to sort: a stopped run or an index), the
  // tree then emptied, keeping its memory for more texts or giving it back
  // for the sort; then sorted and checked against the lemma and stop lists.
  bool WalkTreeIntoRows(TWordlistTree& tree, TWordTally* tally, TTreeMemory memory);
  void SortNewRows();
  void BeginTextCounts(TWordlistTree& tree, int32_t n, platform::list_type type_of_list, bool starting_a_folder,
                       const textinput::TChosenFileDetailsFullRec& d, std::vector<std::string>& batch_zip_strings,
                       TTextStatsIntegerArray& remembered);
  // After a text read into an index: its section starts go to the index
  // and its last token is marked as the end of the text.
  bool EndIndexedText(TIndexHandler& index, const TWordlistBufferProcessor& processor, int32_t tokens_at_start);
  // ---- Texts read on worker threads (wordlist_making_threads.cpp) ----------------------
  // True when this run's texts may be read on workers: a word list (not an
  // index) of several texts, read with the holder's own markup handler,
  // without the continuous stop list or the log, which only the main
  // thread may use.
  bool MayReadTextsOnWorkers(const TWordlistTree& tree, platform::list_type type_of_list, int32_t texts) const;
  // The threads the reading of a text of `bytes` on this thread may use
  // (see TWordlistBufferProcessor::ReadAhead): one for a text of a few
  // chunks, for an index, under the continuous stop list or the log (which
  // only the main thread may use).
  int32_t ThreadsToReadAhead(const TWordlistTree& tree, platform::list_type type_of_list, int64_t bytes) const;
  // with_own_tree: the text goes into a tree of the reading's own (in a
  // batch, where no worker has a tree, or a text asked for again).
  void PrepareTextReading(TTextReading& reading, int32_t c, const textinput::TChosenFileDetailsFullRec& d,
                          const textinput::TReadingSettings& settings, bool ARequiringPrecomposedCharacters,
                          bool with_own_tree) const;
  // A holder and a records-only tree for texts read on workers; the holder
  // set up with this one's settings for the next text.
  static std::unique_ptr<T_WholeWordlistHolder> NewReadingHolder();
  static std::unique_ptr<TWordlistTree> NewReadingTree(T_WholeWordlistHolder& holder);
  void SetUpReadingHolder(T_WholeWordlistHolder& alone) const;
  // A tree of its own for each of `workers` workers, with this holder's
  // settings, for texts of `bytes` bytes in all.
  std::vector<TWorkerTree> NewWorkerTrees(int32_t workers, int64_t bytes) const;
  // About how many distinct words texts of `bytes` bytes in all hold: they
  // grow about as the square root of the texts' length.
  static std::size_t ExpectedDistinctWords(int64_t bytes);
  // On a worker: reads the text into the worker's own tree when there is
  // one and it may take the text, else into the reading's own tree.
  static void ReadTextAlone(TTextReading& reading, TWorkerTree* own);
  // Once the run's texts are counted in: takes the texts the run did not
  // count in back out of the workers' trees, which the tally then takes,
  // in the width of the run's tree.
  static void AddUpWorkerTrees(TWordlistTree& TheTree, TTextReadingPool& pool, TWordTally& tally,
                               std::vector<TWorkerTree>& trees);
  // What MadeOneFileWordlist does for a text read without error, from a
  // reading made on a worker: the statistics here, the words handed to
  // the tally with the reading.
  void CountInTextReading(std::unique_ptr<TTextReading> reading, TWordTally& tally, int32_t overall_rws,
                          TWordlistTree& TheTree, std::vector<std::string>& batch_zip_strings,
                          bool starting_a_folder, double aJulianDate, int32_t& wdcount,
                          textinput::TFileContentsSet& fset, textinput::TFileWantedType& fwanted);
  // types_counted_elsewhere: the run's words a tally holds, not yet in tree.
  void EndTextCounts(TWordlistTree& tree, int32_t c, int32_t overall_rws,
                     const textinput::TChosenFileDetailsFullRec& d, double aJulianDate,
                     const TTextStatsIntegerArray& remembered, int32_t& wdcount, int32_t types_counted_elsewhere = 0);

  std::unique_ptr<datamodel::TQMStatsList> fStats;
  std::unique_ptr<TDetailedConsistencyList> fDetailedConsistencyList;
  std::unique_ptr<datamodel::TQMBaseList> fDetailedConsistencyRelations;
  std::unique_ptr<datamodel::TQMBaseList> fKeywordsList;
  platform::QM_keywords_settings_type32 fKeywordsSettings;
  // The word list shown. While fWordsIsClusterList0, it is cluster list 0
  // on show and fTempClusterWordlists[0] is empty; every list has one
  // owner, so none is freed twice.
  std::unique_ptr<TQMWordList> fWords;
  std::vector<std::unique_ptr<TQMWordList>> fTempClusterWordlists;
  bool fWordsIsClusterList0 = false;
  // It feeds fStats, so it is declared after it and freed first.
  std::unique_ptr<TIndexHandler> fIndexHandler;
  textinput::TTextTagHandler* fTextTagHandler;
  std::unique_ptr<textinput::TTextTagHandler> fOwnTextTagHandler;
};

}  // namespace qm::wordlists
