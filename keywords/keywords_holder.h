// T_WholeKeywordsHolder: everything one run of the key-words tool produces:
// the key-word list with its statistics and settings, the plots, the links
// and link clusters, and the key-words database with its associates. It
// owns these lists and saves and reads them as the key-word file, the tool
// part that follows the frame of every saved-data file:
//
//   list type 1 (key words)          list type 2 (key-words database)
//   key-word settings, 2,664 bytes   the same
//   colours                          the same
//   notes                            the same
//   text settings, 3,028 bytes       the same
//   key-word list                    database list
//   cluster list
//   plot list
//   link list
//   int32 running words of the plots' source text
//
// The key-word computation (keywords_holder_compute.cpp and kw_*.cpp) fills
// it; the word-list tool borrows one to compare two word lists.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "datamodel/quillmark_holder.h"
#include "datamodel/stats_record.h"
#include "keywords/keyword_list.h"
#include "keywords/kw_links.h"
#include "keywords/kw_database.h"
#include "keywords/kw_plot_list.h"
#include "platform/rt/types.h"
#include "platform/toolhub/records.h"

namespace qm::textinput {
class TTextTagHandler;
}

namespace qm::wordlists {
class T_WholeWordlistHolder;
}

namespace qm::keywords {

// A share of words found in the reference corpus below this is flagged.
inline constexpr int32_t kLowPercentFound = 50;

class T_WholeKeywordsHolder;
class TKWReferenceAhead;
struct TKWPlotHitsAhead;

// How much of the comparison a run makes: one pass (the text's words
// against the reference corpus) or two (then the reference's words
// against the text as well).
enum class TKWHandlingAmount : uint8_t { OnePass = 0, TwoPasses = 1 };

// Computes the dispersion plots of the holder's key words over their
// source text; installed by the layer that reads source texts. Without
// one, runs make no plots, as with minimal processing.
using TKWPlotComputer = std::function<bool(T_WholeKeywordsHolder& holder)>;
extern TKWPlotComputer KWPlotComputer;

// Makes key-word lists wherever a word-list holder carries one. Every
// holder installs it; a program calls it at its start, before any word
// list is written, so that the lists word-list files carry are key-word
// lists from the first.
void InstallKeyWordListMaker();
// Lets word-list holders compare two word-list files (ComparedWordlists);
// installed with the key-word list maker.
void InstallWordListComparer();

class T_WholeKeywordsHolder : public datamodel::TQuillmarkholder {
public:
  T_WholeKeywordsHolder(datamodel::TOnGetCentreOfMainForm AOnCentreOfMainForm,
                        datamodel::TOnMainListEntriesKnown AOnMainEntriesKnown,
                        datamodel::TOnFileInformation AOnDudFile, platform::list_type AListType,
                        bool AUsingStoplist, bool AUsingLemmaList, textinput::TTextTagHandler* aTextTagHandler,
                        datamodel::THolderTagHandlers* AHolderTagHandlers = nullptr);
  ~T_WholeKeywordsHolder() override;

  // ---- Lists
  TKeyWordList* KWs() const { return fKWList.get(); }
  TKWPlotList& KWPlots() const { return *fPlots; }
  TKWLinkList& KWLinks() const { return *fKWLinks; }
  TKWClusterList& ClusterList() const { return *fClusterList; }
  TKWDBList& KWDBList() const { return *fKWDBList; }
  // A copy of the key-word list's settings (the shared settings without a
  // key-word list).
  platform::QM_keywords_settings_type32 KWSettings() const;
  // The overall statistics of the text(s) the key words came from.
  datamodel::one_text_stats_rec Overall_stats() const;
  // Hands the key-word list to a new owner; the holder has none until
  // SetKWsToThis.
  std::unique_ptr<TKeyWordList> SetKWsToNil();
  void SetKWsToThis(std::unique_ptr<TKeyWordList> list);
  void ToggleSentenceOnly() { SourceTextKWSentencesOnly = !SourceTextKWSentencesOnly; }
  textinput::TTextTagHandler* TextTagHandler() const { return fTextTagHandler; }

  // ---- The key-word run (keywords_holder_compute.cpp). True when every
  // name gave a result and the run was not stopped; on failure
  // Global_FailureMessage (silent runs) or a message says why.
  bool ComputeKWs(const std::vector<std::string>& fnames, const std::string& ref_corpus_name,
                  const std::string& batch_filename, platform::TBatchMode ABatchMode,
                  TKWHandlingAmount Ahandle_amount, platform::list_type AListType, bool can_warn_about_consistency);
  // The reference corpus, being read while other work is done first; the
  // next run takes it when it names the same file.
  void SetReferenceAhead(std::unique_ptr<TKWReferenceAhead> ahead);
  std::unique_ptr<TKWReferenceAhead> TakeReferenceAhead();
  // A text's word list just made and saved as name: the next run compares
  // it as it stands in memory rather than reading the file back.
  void SetTextMade(std::string name, std::unique_ptr<wordlists::T_WholeWordlistHolder> text);
  // The list made for name, once; nothing for another name.
  std::unique_ptr<wordlists::T_WholeWordlistHolder> TakeTextMade(const std::string& name);
  // The hits of the text's plot found ahead by the run; the next plot
  // takes them (ComputePlots), and they serve it only when they answer for
  // its key words and text.
  void SetPlotHitsAhead(std::unique_ptr<TKWPlotHitsAhead> hits);
  std::unique_ptr<TKWPlotHitsAhead> TakePlotHitsAhead();
  // A word list the run is done with (the reference corpus's, tens of
  // thousands of rows), freed on a helper while the results are shown; as
  // the holder goes, it frees what no helper has taken yet, and waits for
  // what one is freeing.
  void FreeOnHelper(std::unique_ptr<wordlists::T_WholeWordlistHolder> list);

  // ---- Overrides of the results holder
  void DescribeSettings(datamodel::TQuillmarkStringlist& lines) override;
  // The notes' counts of links, clusters and plots made anew: they were
  // written when the key words were made, and plots and links come later.
  void NoteFoundCounts();
  datamodel::TListTypeSet GetModifiedLists() const override;
  void RebuildQMBaseLists() override;
  // Another (read only to be merged) gives up its rows. Stops at the first
  // list that does not merge.
  bool MergeWith(const datamodel::TQuillmarkholder& Another, const std::u16string& AnothersFilename) override;
  bool ReadWholeFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  // word TAB frequency per key word, as UTF-16 text.
  bool SaveWholeListAsText(const std::string& fname) override;
  // Adds the whole holder, behind its own file header, as member fname of
  // the open archive AZip; true when the archive then holds members.
  bool AddToZipFile(platform::TZipWriter& AZip, const std::string& fname) override;
  void UpdateSettingsFromTextbuf(int32_t Atag) override;
  void WriteSettingsToLog() override;

  int32_t fmin_link_span = 0;
  int32_t fmax_link_span = 0;
  int32_t ref_corpus_and_KW_mismatch = 0;
  int32_t temp_wds_not_found_this_file = 0;
  int32_t temp_wds_found_this_file = 0;
  int32_t temp_words_ignored_by_consistency = 0;
  bool SourceTextKWSentencesOnly = false;
  bool FailedToFindAText = false;

private:
  bool SaveToolSections(platform::TStream& Stream);
  bool ReadToolSections(platform::TStream& Stream);
  bool ReadSharedSections(platform::TStream& Stream, uint32_t lcid_before);
  void TakeLinkSettings(const platform::QM_keywords_settings_type32& from);

  textinput::TTextTagHandler* fTextTagHandler;  // not owned
  std::unique_ptr<TKWPlotList> fPlots;
  std::unique_ptr<TKWLinkList> fKWLinks;
  std::unique_ptr<TKWClusterList> fClusterList;
  std::unique_ptr<TKeyWordList> fKWList;
  std::unique_ptr<TKWDBList> fKWDBList;
  std::unique_ptr<TKWReferenceAhead> fReferenceAhead;
  std::string fTextMadeName;
  std::unique_ptr<wordlists::T_WholeWordlistHolder> fTextMade;
  std::unique_ptr<TKWPlotHitsAhead> fPlotHitsAhead;
  // A list handed to a helper to free: freed once, by whichever of the
  // helper and the holder comes first.
  struct TListBeingFreed {
    std::mutex lock;
    std::unique_ptr<wordlists::T_WholeWordlistHolder> list;
    void Free();
  };
  std::vector<std::shared_ptr<TListBeingFreed>> fFreeing;
};

}  // namespace qm::keywords
