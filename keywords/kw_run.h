// One key-word run: the reference corpus's word list is read once, then
// each chosen word-list file (or each member of a zip archive of saved word
// lists) is compared with it, giving one key-word list per text. Outside
// batches the last text's list stays in the holder; in batches each text's
// results are saved into the batch folder and cleared, and the saved files
// may be zipped.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "keywords/keywords_holder.h"
#include "keywords/kw_batch_workbook.h"

namespace qm::wordlists {
class T_WholeWordlistHolder;
}

namespace qm::keywords {

class TKWRowIndex;
struct TKWReferenceRead;
class TKWRunAhead;
struct TKWTextAhead;

class TKWRun {
public:
  TKWRun(T_WholeKeywordsHolder& holder, TKWHandlingAmount handle_amount, platform::list_type list_type,
         bool can_warn_about_consistency);
  ~TKWRun();

  bool Run(const std::vector<std::string>& fnames, const std::string& ref_corpus_name);

private:
  bool InputsExist(const std::vector<std::string>& fnames, const std::string& ref_corpus_name) const;
  bool ReadReference(const std::string& name);
  TKWReferenceRead ReferenceReadAhead(const std::string& name);
  void SetStandardHeadings();
  // Workers that compare the texts ahead, when the run may have them.
  std::unique_ptr<TKWRunAhead> RunAhead(const std::vector<std::string>& fnames);
  // The text's list as it was made, when the holder was given the one
  // saved as name; nothing otherwise.
  std::unique_ptr<wordlists::T_WholeWordlistHolder> TextMade(const std::string& name);
  // A saved word-list file, perhaps read and compared ahead, or just made.
  bool HandleWordListFile(const std::string& name, std::unique_ptr<TKWTextAhead> ahead);
  // Every member of a zip of saved word lists, in archive order.
  bool HandleZip(const std::string& name);
  bool ReadZipMember(const std::vector<uint8_t>& bytes, wordlists::T_WholeWordlistHolder& text) const;
  // One text against the reference corpus; then the text's results are
  // noted, plotted and, in batches, saved.
  bool CompareText(int32_t number, wordlists::T_WholeWordlistHolder& text, const TKWTextAhead* ahead);
  bool ComparedLists(wordlists::T_WholeWordlistHolder& text, const TKWTextAhead* ahead);
  void NameTheText(const datamodel::TQMStatsList& stats, bool can_warn);
  bool LanguagesMatch() const;
  // What a text's key-word settings take from the shared ones.
  void TakeSettings(platform::QM_keywords_settings_type32& settings,
                    const platform::QM_keywords_settings_type32& shared) const;
  // False (and the run stops) when no word was found in the reference
  // corpus and the user, or a silent run, gives up.
  bool PassesMismatchCheck(const wordlists::T_WholeWordlistHolder& text);
  bool HandleResults(int32_t number);
  // Whether each text's key words are plotted (the plots may be found
  // ahead, on the workers).
  bool RunPlotsItsTexts() const;
  void MakePlots();
  // A new workbook for the texts of the zip name (empty: of the batch's
  // word-list files), when the user wants one.
  void StartWorkbook(const std::string& zip_name);
  // Says once, at the end, which workbook misses some of the results.
  bool WorkbookComplete();
  std::unique_ptr<wordlists::T_WholeWordlistHolder> NewWordlistHolder() const;

  T_WholeKeywordsHolder& fHolder;
  TKeyWordList& fKWs;
  TKWHandlingAmount fHandleAmount;
  platform::list_type fListType;
  bool fCanWarnAboutConsistency;
  std::unique_ptr<wordlists::T_WholeWordlistHolder> fReference;
  // The reference's rows by their words, made again when it changes.
  std::unique_ptr<TKWRowIndex> fReferenceIndex;
  uint32_t fReferenceLCID = 0;
  std::vector<std::string> fSavedNames;
  int32_t fTextsRead = 0;
  int32_t fTextsGivingLists = 0;
  bool fStop = false;
  std::unique_ptr<TKWBatchWorkbook> fWorkbook;
  // Workers comparing texts ahead of their turn, while the run has them,
  // in fReference, which the run changes only while it holds the lock.
  std::shared_mutex fReferenceLock;
  std::unique_ptr<TKWRunAhead> fAhead;
  std::string fIncompleteWorkbook;
};

}  // namespace qm::keywords
