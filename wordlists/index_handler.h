// TIndexHandler: builds a word-list index (.tokens, .types, .stats, .markup)
// while a word list is made from texts, opens one to add texts to it or to
// read it, saves it, and answers questions from it: the contexts of a word
// or phrase, the word of a type number. Relationships, clusters and the
// moving window are computed over its trees (relationship_compute.cpp,
// cluster_compute.cpp, moving_window_compute.cpp).
//
// Words are held in memory as UTF-16 whatever the index's width; the width
// decides only how .types stores them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datamodel/stats_list.h"
#include "platform/services/jump_targets.h"
#include "platform/toolhub/records.h"
#include "textinput/section_starts.h"
#include "wordlists/cluster_records.h"
#include "wordlists/index_records.h"
#include "wordlists/index_token_stream.h"
#include "wordlists/index_type_list.h"
#include "wordlists/index_type_stream.h"
#include "wordlists/relationship_list.h"
#include "wordlists/relationship_pairs.h"

namespace qm::wordlists {

// Where the word-list settings keep the count of running words.
inline constexpr int32_t kRunningWordsOffset = 4;

class TIndexHandler;
class TMovingWindow;

using TWordlistSettingsBlock = platform::TSettingsBlock<24>;

// The pair handler of relationships: (handler, base type, base frequency, pair).
using TOnClusterIdentified =
    std::function<void(TIndexHandler& Sender, uint32_t base_word_number, int32_t base_freq, const TPairRec& WordInfo)>;
// A cluster found often enough: (handler, base type record, the base word's
// percentage of all tokens, the cluster, position in the walk, words in the
// walk, tree index, number of trees).
using TOnClusterAddToWordlist =
    std::function<void(TIndexHandler& Sender, const TIndexTypeRec& base, float percent, const TNeighbourRec& WordInfo,
                       int32_t number, int32_t out_of, int32_t file_number, int32_t n_files)>;
using TOnClustersDoneFindPhrases = std::function<void(TIndexHandler& Sender)>;

struct TStringAndBooleanRec {
  std::u16string s;
  bool b = false;
};

class TIndexHandler {
public:
  static constexpr int kMakeNewIndex = 0;
  static constexpr int kAddToIndex = 1;
  static constexpr int kReadIndex = 2;

  // AStats (nullable, not owned) receives the statistics of the texts.
  TIndexHandler(datamodel::TQMStatsList* AStats, const std::string& aFilename, int AnIndexMode,
                const TWordlistSettingsBlock& aWLSettings, uint32_t anLCID, uint32_t aCodepage);
  ~TIndexHandler();
  TIndexHandler(const TIndexHandler&) = delete;
  TIndexHandler& operator=(const TIndexHandler&) = delete;

  // ---- Files (index_handler_files.cpp)
  void SetFileName(const std::string& file_name);
  // Opens or creates the file set for the mode. A half-present set, or a
  // new index over an existing one that the user does not agree to
  // replace, gives false. Throws EIndexError on a read failure.
  bool LoadedTheFiles();
  // Throws EIndexError "Failed to save the index" when the save fails.
  bool Save();
  bool ProcessAfterWordHandling(int32_t n_files, const TWordlistSettingsBlock& aSettings,
                                const std::vector<std::u16string>& NotesToAdd);
  // The statistics and section starts.
  bool SaveStatistics();

  // ---- Building (index_handler_build.cpp)
  // True when the index is usable and its files are open to take words
  // (LoadedTheFiles in mode 0 or 1).
  bool ReadyToStartComputing();
  void SetRunningWordsAtFileStart(int32_t n);
  void SetTotalTokensInIndex(int32_t n) { TotalTokensInIndex = n; }
  int32_t CurrentTokenIndexSize() const { return fTokenFileStream.fTokenEntries; }
  int32_t NumberOfTypes() const { return overall_index_types; }
  bool HandleAWord(int32_t& valid_type_token_ratio_types, const std::u16string& w, const std::u16string& tag,
                   int32_t w_len, int32_t defined_tag_chars, int32_t file_number, int32_t byte_position,
                   int32_t overall_running_word_count, int32_t text_running_word_count, uint8_t Textfeature);
  // The reader marks each text's last token as its end.
  bool MakeLastEntryEOT() { return fOk && fTokenFileStream.MakeLastEntryEOT(); }
  void SetUnicode(bool Value);
  void ConvertToUnicode() { SetUnicode(true); }
  void ResetTheSettingsFromTextbuf();
  bool SetGetAllTypes();
  bool UpdatedMarkupSections(textinput::TSectionStartsList& ASectionStartsList);

  // ---- Lookups (index_handler_lookups.cpp)
  void SetupSortedWords();
  uint32_t WordNumberFromWord(const std::u16string& w);
  const std::u16string* WordFromWordType(uint32_t w) const;
  const TIndexTypeRec* PointerFromWordType(uint32_t w) const;
  TTokensFileRec IndexTokenRecFromN(int32_t where_in_index) { return fTokenFileStream.ReadTokenRec(where_in_index); }
  std::vector<TTokenAndPlaceRec> ListOfAllContextsToAWord(const std::u16string& w);
  void AddListOfAllContextsTo(const std::u16string& w, platform::TConcordJumpToList& AList);
  // The places where the words of w (split at spaces, at most 102) occur in
  // that order.
  platform::TConcordJumpToList AllContextsOf(const std::u16string& w);
  TStringAndBooleanRec TypeRecArrayToString(const TTypeRecArray& nr) const;
  void AddToItemsToProcess(const std::u16string& t);
  // The type number of a lemma's head word, or -1 when it is not in the
  // index; the words are held as UTF-16 whatever the width they came in.
  int32_t AddHeadWordToExtras(const std::u16string& head_word);
  // The place in SortedWords of a lemma's form, or -1 when it is absent.
  int32_t AddVariantToExtras(const std::u16string& lemma_variant);

  // ---- Export (index_handler_export.cpp)
  // Writes to aFilename the word counts of the texts (and, when stats is 1,
  // of their sentences) and, when aWord is given and found, the byte
  // positions of aWord in each text.
  bool ExportData(const std::string& aFilename, uint8_t stats, const std::u16string& aWord);

  // ---- Computations
  bool ComputeMIAssociation(TOnClusterIdentified AOnClusterIdentified = {});
  void MIClusterAddToMIList(TIndexHandler& Sender, uint32_t base_word_number, int32_t base_freq,
                            const TPairRec& WordInfo);
  std::u16string MISettingsAsString() const;
  bool ComputeClusters();
  std::unique_ptr<TMovingWindow> ComputeMovingWindow(int32_t aWindowSize, int32_t aPlannedRuns);

  // ---- State
  int32_t DudSeeds = 0;
  int32_t fHapaxes = 0;
  int32_t run_ws_atFileStart = 0;
  int32_t fMost_frequent_cluster = 0;
  int32_t stoplist_MI_words_found = 0;
  std::string fFilename;
  int fIndexMode;
  bool fFilename_changed = false;
  bool fOk = false;
  uint32_t HashNumber = kNoSuchWord;
  int32_t TotalTokensInIndex = 0;
  int32_t overall_index_types = 0;
  int32_t this_files_index_entries = 0;
  int32_t least_frequent_entry_showing = 0;
  bool ClustersComputed = false;
  bool RelationshipsComputed = false;
  std::string StatsFilename, MarkupSectionsFilename, TypeOrderFilename, TokenOrderFilename;
  std::set<std::u16string> ItemsToProcess;  // upper-case
  std::vector<std::u16string> GrammarWordList;  // very common words, filled by the holder
  platform::TWordlistIndexSettingsRec IndexSettings;
  platform::textsett_rec32 TextSettings;

  TOnClusterAddToWordlist fOnClusterAddToWordlist;
  TOnClustersDoneFindPhrases fOnClustersDoneFindPhrases;

  // The clock the computations time themselves and their progress by; a
  // test gives its own.
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  TClock fNow = std::chrono::steady_clock::now;

  TTypeFileStream fTypeFileStream;
  TTokenFileStream fTokenFileStream;
  datamodel::TQMStatsList* Stats() const { return fStats; }
  textinput::TSectionStartsList fMarkupSectionStarts;
  TMutualInfoList& MutualInfoList() { return *fMutualInfoList; }

  // The type tree (by number) of a read index, and the token tree (by
  // word) of an index being built.
  TTypesByNumber TypeIndexTree;
  std::map<std::u16string, TIndexTypeRec> TokenIndexTree;
  // The types in word order, for finding words in a read index.
  TIndexTypeList SortedWords;

  uint32_t LCID() const { return fLCID; }
  uint32_t CodePage() const { return fCodepage; }

private:
  // Reading (index_handler_files.cpp).
  bool ReadAllTypes();
  bool ReadStatistics();
  bool CreateNewFiles();
  bool OpenExistingFiles();
  bool ConfirmedReplacingOldIndex();
  void RemoveIndexFiles() const;
  void MoveTokenTreeIntoTypeTree();
  // The words a computation works on, chosen from the type tree by
  // frequency, share of all tokens and the items to process, in word order.
  std::vector<const TIndexTypeRec*> ChooseWords(int32_t min_freq, float max_percent, bool omit_numbers);
  bool EnsureTypesForReading();
  void PairStep(const TIndexTypeRec& B, TOnClusterIdentified& onPair);
  void ClusterStep(const TIndexTypeRec& W, int32_t number, int32_t out_of);
  // The walk's progress, as each chosen word's clusters are begun.
  void ShowClusterWalkProgress(const TIndexTypeRec& W, int32_t number, int32_t out_of);

  // The percentages last shown while clusters are computed (-1: none yet),
  // and when the walk's was.
  int32_t last_this_percent = -1;
  int32_t last_overall_percent = -1;
  std::chrono::steady_clock::time_point fLastWalkProgress;

  datamodel::TQMStatsList* fStats;
  std::unique_ptr<datamodel::TQMStatsList> fOwnStats;
  std::unique_ptr<TMutualInfoList> fMutualInfoList;
  uint32_t fLCID;
  uint32_t fCodepage;
  bool fTypeTreeChanged = false;
};

}  // namespace qm::wordlists
