// TTellConcordList: the words a key-word list asks the concordance tool to
// find, written to the hand-over file that the controller has the
// concordance tool read. The file (after the common hand-over frame):
//
//   the 36-byte TConcordInclusionsRec;
//   when include_stats: the statistics list of the texts to search, in its
//     list stream form;
//   int32 number of items; per item: the 36-byte fixed part of its
//   TConcordInfoRec, its context words when include_context_words, its jumps
//   when include_jumps, then its word as a counted string.
#pragma once

#include <cstdint>
#include <memory>

#include "app/concord_hand_over_records.h"
#include "datamodel/stats_list.h"
#include "platform/rt/types.h"
#include "textinput/file_details.h"
#include "textinput/hand_over_list.h"

namespace qm::app {

class TConcordInfoClass : public textinput::TInterToolListObj {
public:
  TConcordInfoClass(const TConcordInfoRec& rec, textinput::TBaseInterToolList& APertenceA)
      : TInterToolListObj(APertenceA), data(rec) {}
  // The list's entry class: a zeroed record with empty lists.
  static std::unique_ptr<textinput::TInterToolListObj> CreateBlank(textinput::TBaseInterToolList& APertenceA) {
    return std::make_unique<TConcordInfoClass>(TConcordInfoRec{}, APertenceA);
  }
  // Empties the context words and the jumps.
  void ClearLists() {
    data.context_words.Strings.clear();
    data.jumplist.Clear();
  }

  TConcordInfoRec data;
};

class TTellConcordList : public textinput::TBaseInterToolList {
public:
  // The value of `instances_to_find` that asks for every instance.
  static constexpr int32_t kAllInstances = 2147483647;

  TTellConcordList(platform::tool_type AcreateTool, platform::tool_type AuseTool);

  TConcordInfoClass& Info(int32_t index) const { return static_cast<TConcordInfoClass&>(Items(index)); }
  void AddInfo(const TConcordInfoRec& rec);

  // The statistics of the texts to search, or nullptr. SetTellConcordStats
  // lends a list that someone else keeps; TakeTellConcordStats hands one to
  // this list, which frees it when it is replaced or the list goes.
  datamodel::TQMStatsList* TellConcordStats() const { return fTellConcordStats; }
  void SetTellConcordStats(datamodel::TQMStatsList* stats);
  void TakeTellConcordStats(std::unique_ptr<datamodel::TQMStatsList> stats);

  // -1 without statistics; otherwise how many of the texts still exist,
  // when all do. When none does the user is warned and the result is 0;
  // when only some do the user is asked whether to go on with them: yes
  // gives their number, no gives 0.
  int32_t CheckWhetherAllFilesExist();

  // The receiving side: the texts to search as a chosen-texts set. Without
  // statistics it is empty. When the file holds jumps, each jump's text (a
  // 1-based number among the statistics' texts) joins once and gets the
  // jump's byte position, the positions of each text sorted; otherwise
  // every text of the statistics joins. A file name the set refuses raises
  // "Text filename handling error".
  std::unique_ptr<textinput::TQMFileDetails> OtherToolRequestFiles() const;
  // The same for the texts and positions of one jump list.
  std::unique_ptr<textinput::TQMFileDetails> SubSetOfOtherToolRequestFiles(const TConcordJumpToList& jumps) const;

  // In the tools' private hand-over folder: "<creating tool>_<using tool>.dat".
  std::string TempFilename() const override;

  TConcordInclusionsRec inclusions;

protected:
  bool ReadPreliminaries(platform::TStream& Stream) override;
  bool ReadAnItem(platform::TStream& Stream, int32_t index) override;
  bool SavedPreliminaries(platform::TStream& Stream) const override;
  bool SavedAnItem(platform::TStream& Stream, int32_t index) const override;

private:
  std::unique_ptr<textinput::TQMFileDetails> NewRequestFiles() const;
  // Adds each jump's text and position; counted carries on across lists for
  // the progress shown every 256 jumps of total.
  void AddJumps(textinput::TQMFileDetails& files, const TConcordJumpToList& jumps, int32_t& counted,
                int32_t total) const;

  datamodel::TQMStatsList* fTellConcordStats = nullptr;
  std::unique_ptr<datamodel::TQMStatsList> fOwnedStats;
};

}  // namespace qm::app
