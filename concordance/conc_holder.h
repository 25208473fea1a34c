// T_WholeConcordHolder: one concordance run. It keeps a copy of the
// concordance settings, the texts searched, the search words, the lines and
// the lists derived from them, and the texts that gave no lines.
// MadeOneFileConcordance searches one text and appends its lines; a text
// without lines leaves no row in the file-name list, so a line's
// filename_num is the row count at the time of its text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "concordance/conc_buffer_processor.h"
#include "concordance/concordance_list.h"
#include "concordance/derived_lists.h"
#include "concordance/filename_list.h"
#include "concordance/unused_files.h"
#include "datamodel/quillmark_holder.h"
#include "textinput/search_word_items.h"
#include "textinput/tag_records.h"
#include "textinput/text_tag_handler.h"

namespace qm::concordance {

// Which derived lists are computed (and present in a file).
struct TConcordanceWorkDoneRec {
  bool Association_computed = false;
  bool Clusters_computed = false;
  bool Collocates_computed = false;
  bool Patterns_computed = false;
  bool Plot_computed = false;
  bool Timeline_computed = false;

  bool operator==(const TConcordanceWorkDoneRec&) const = default;
};

struct TVisibleTagRec {
  textinput::TStoredTagRec tag;
  bool sem_colorir = false;
};

// A tag whose colours are not the default tag colours.
bool TagHasOwnColours(const textinput::TStoredTagRec& tag);

}  // namespace qm::concordance

namespace qm::wordlists {
class T_WholeWordlistHolder;
}  // namespace qm::wordlists

namespace qm::concordance {

class T_WholeConcordHolder : public datamodel::TQuillmarkholder {
public:
  // At most this many names of texts without lines are kept.
  static constexpr int32_t kNotFoundNamesKept = 5;

  // aTextTagHandler belongs to the caller and outlives the holder.
  T_WholeConcordHolder(datamodel::TOnGetCentreOfMainForm AOnCentreOfMainForm,
                       datamodel::TOnMainListEntriesKnown AOnMainEntriesKnown,
                       datamodel::TOnFileInformation AOnDudFile, platform::list_type AlistType, bool AUsingStoplist,
                       bool AUsingLemmaList, textinput::TTextTagHandler& aTextTagHandler);
  ~T_WholeConcordHolder() override;

  void DescribeSettings(datamodel::TQuillmarkStringlist& lines) override;
  datamodel::TListTypeSet GetModifiedLists() const override;
  void CheckMenuItemsAfterLoadFromFile() override;
  void ChangeAllToUnicode() override;
  // The body of a concordance file (conc_holder_file.cpp); a section that
  // fails stops the ones after it. A file of another list type is refused.
  bool SaveToStream(platform::TStream& Stream) override;
  bool ReadWholeFromStream(platform::TStream& Stream) override;
  bool SaveSavedTags(platform::TStream& Stream);
  bool ReadSavedTags(platform::TStream& Stream);
  // The media-tag flag from the saved tags.
  void ApplySavedTagSettings();
  void SetStandardGridHeadings() override;
  void RebuildQMBaseLists() override;
  // After the user changed settings: with the concordance settings tag the
  // settings are fetched afresh, and lines with tag-file tags but no saved
  // tags take the current tags; the default columns apply to the lines.
  void UpdateSettingsFromTextbuf(int32_t Atag) override;
  void WriteSettingsToLog() override;

  // The hit's text in the line when the search word matched something other
  // than its typed form, else the search text; markup removed.
  std::u16string HitTextOfLine(const TConcordEntryRec& line, const textinput::new_search_word_format_rec& sw) const;
  void WorkDoneFromSettings();

  // Reads the word list that ranks the words of lines (sort type 27), in
  // alphabetical order with its rank orders; on failure there is none.
  bool LoadedAReferenceCorpusWordlist(const std::string& AFilename);
  wordlists::T_WholeWordlistHolder* ReferenceCorpusWordlist() const { return fReferenceCorpusWordlist.get(); }
  std::string ReferenceCorpusWordlistFilename;

  // Searches text c (0-based) of out_of. wdcount, fset and fwanted describe
  // the text read; convertedtoUnicode is never raised, since texts are
  // decoded in memory and never rewritten on disk.
  bool MadeOneFileConcordance(int32_t c, int32_t out_of, bool aRequiringPrecomposedCharacters,
                              const textinput::TChosenFileDetailsFullRec& d,
                              TConcordShowIndividualProgress aConcordShowIndividualProgress,
                              textinput::TSearchAndDoEngine* SearchAndDoEngine,
                              textinput::TSearchWordItems* searchworditems,
                              textinput::TContextWordItems* ContextWordItems,
                              textinput::TExclusionWordItems* ExclusionWordItems, int32_t save_automatically_number,
                              platform::list_type type_of_list, int32_t& wdcount, int32_t& convertedtoUnicode,
                              textinput::TFileContentsSet& fset, textinput::TFileWantedType& fwanted);

  platform::TConcSettingsRec32& Settings() { return fSettings; }
  const platform::TConcSettingsRec32& Settings() const { return fSettings; }
  TConcordFilenamelist& Filenames() { return *fFilenames; }
  TConcordanceList& ConcordanceList() { return *fConcordanceList; }
  TCollocateList& CollocateList() { return *fCollocateList; }
  TConcPlotList& ConcPlotList() { return *fConcPlotList; }
  TPatternsList& PatternsList() { return *fPatternsList; }
  TConcordanceClusterList& ClusterList() { return *fClusterList; }
  TTimelineList& TimeLineList() { return *fTimeLineList; }
  textinput::TSearchWordItems& SWs() { return *fSWs; }
  textinput::TTextTagHandler& TextTagHandler() { return fTextTagHandler; }
  // Words of every text searched so far.
  int64_t TotalWordsSearched() const { return fTotalWordsSearched; }

  int32_t fTagFileTagsVersion = 0;
  TConcordanceWorkDoneRec work_done;
  std::vector<TVisibleTagRec> fArrayOfSavedTags;
  std::vector<std::u16string> NotFoundFiles;
  // Texts without lines when more than the names kept; 0 until then.
  int32_t NotFoundFilesEtcCount = 0;
  TUnusedFileList UnusedFiles;
  bool HasMediaTags = false;
  bool DataHasColourTags = false;
  int32_t preferred_column_for_joint = -1;
  int32_t max_clusters_found = 0;
  // Texts are read in chunks of about this many bytes; what they give does
  // not depend on it.
  int64_t ReadChunkBytes = textinput::kChunkBytes;

private:
  void NoteTextWithoutLines(const textinput::TChosenFileDetailsFullRec& d, int32_t wdcount);

  platform::TConcSettingsRec32 fSettings;
  textinput::TTextTagHandler& fTextTagHandler;
  std::unique_ptr<TConcordFilenamelist> fFilenames;
  std::unique_ptr<TConcordanceClusterList> fClusterList;
  std::unique_ptr<TConcPlotList> fConcPlotList;
  std::unique_ptr<TPatternsList> fPatternsList;
  std::unique_ptr<TConcordanceList> fConcordanceList;
  std::unique_ptr<TCollocateList> fCollocateList;
  std::unique_ptr<TTimelineList> fTimeLineList;
  std::unique_ptr<textinput::TSearchWordItems> fSWs;
  std::unique_ptr<wordlists::T_WholeWordlistHolder> fReferenceCorpusWordlist;
  int64_t fTotalWordsSearched = 0;
  int32_t fBatchResults = 0;
};

// The log line of the lines found so far: "Hits: n of m wanted per
// search-word".
std::u16string HitsSoFarLogLine(int32_t lines, int32_t wanted_per_search_word);

}  // namespace qm::concordance
