// TMutualInfoList: the relationships of an index's words (list type 28,
// grid kind 21), one TMutualInfoEntry per pair of words that passed the
// score tests, with six association scores.
//
// Stream: int32 0xABCDFEDC, the source index's base name as a counted
// string, then the list stream, whose entries are the first 56 bytes of
// their record, word 1 and word 2 as counted words in the list's width,
// and the two type numbers. Older streams begin with the name alone (a
// short string when bytes 2 and 3 read ":\" or "\\", a counted string when
// they are both 0); entries of list versions before 3 have a 32-byte fixed
// part with MI, Z and log-likelihood where the spares now are, and before
// version 14 no type numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "datamodel/base_list.h"
#include "datamodel/list_object.h"
#include "platform/rt/stream.h"
#include "platform/toolhub/records.h"

namespace qm::wordlists {

enum class TMISort_system : uint8_t {
  MI_by_word1, MI_by_freq1, MI_by_word2, MI_by_freq2, MI_by_n_files, MI_by_gap, MI_by_joint,
  MI_by_MI_score, MI_by_Z_score, MI_by_MI3_score, MI_by_LogL_score, MI_by_T_score, MI_by_Dice,
  MI_by_category,
};

// Index of each score inside TMutualInfo_rec::scores.
enum TMutualInfoScore : int { kDice = 0, kMI = 1, kMI3 = 2, kZ = 3, kLogLikelihood = 4, kT = 5 };

struct TMutualInfo_rec {
  static constexpr int32_t kFixedSize = 56;
  static constexpr int32_t kOldFixedSize = 32;

  int32_t n_files = 0;
  int32_t f1 = 0;
  int32_t f2 = 0;
  int32_t joint = 0;
  int32_t commonest_gap_size = 0;
  float spareMI = 0;
  float spareZ = 0;
  float spareLL = 0;
  std::array<float, 6> scores{};
  uint32_t w1 = 0;
  uint32_t w2 = 0;
  std::u16string p1;  // word 1
  std::u16string p2;  // word 2
};

class TMutualInfoEntry : public datamodel::TQMBaseListObject {
public:
  TMutualInfoEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  TMutualInfoEntry(datamodel::TQMBaseDataClass* AParent, TMutualInfo_rec d, bool using_Unicode);

  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  // Column 1 word 1, column 3 word 2, column 14 the category text.
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  // The layout follows the owning list's version.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override { return fMainWord; }

  const TMutualInfo_rec& Data() const { return fData; }

private:
  void SetData(TMutualInfo_rec d);
  uint32_t CodePage() const;

  TMutualInfo_rec fData;
  datamodel::TStoredWord fMainWord;  // word 1 in the list's width
};

class TMutualInfoList : public datamodel::TQMBaseList {
public:
  static constexpr uint32_t kStreamMarker = 0xABCDFEDC;
  static constexpr datamodel::grid_alternatives kGridKind = 21;
  static constexpr int32_t kMinimumListVersion = 15;

  TMutualInfoList(const std::u16string& aSourceIndexFilename, const platform::TMutual_info_settings32& aSettings,
                  uint16_t aCodepage, uint32_t anLCID, int32_t signature = 0,
                  platform::list_type ListType = platform::list_type::MutualInformation);

  std::u16string fSourceIndexFilename;
  platform::TMutual_info_settings32 fSettings;
  std::array<TMISort_system, 3> fsort_system{};
  uint8_t incompatible_with_reference_index = 0;

  void AddPair(TMutualInfo_rec r);
  const TMutualInfo_rec& MIData(int32_t index) const;

  static TMISort_system IntegerToSort(int32_t column);
  // Binds the comparison of each level's column; the list's word is word 2
  // when level 0 sorts by word 2.
  void SetThreeSorts(const std::array<int32_t, 3>& columns);
  // Finds compare word 2 for MI_by_word2, word 1 for any other key, in the
  // list's language.
  void SetCompareFunct(TMISort_system aSort);
  void SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) override;
  // A sort asked for by column ACol (a column click) sorts first by that
  // column; the other levels stay. ACol -1 keeps every level.
  void DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) override;
  // Sorts again in the language newLCID, saying so on long lists.
  void CompleteResort(uint32_t newLCID, int32_t ACol, int32_t start, int32_t finish, bool with_undo);
  // Finds by the list's word (see SetCompareFunct).
  using TQMBaseList::Find_Word;
  int32_t Find_Word(const datamodel::TStoredWord& w, const datamodel::TStoredWord& suffix,
                    const datamodel::TStoredWord& prefix, int32_t upto) override;
  // Column 1 word 1, column 3 word 2, column 14 the category; numbers from
  // NumericalData.
  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;
  // 0 row + 1; 2 f1; 4 f2; 5 texts; 6 gap; 7 joint; 8 MI; 9 Z; 10 MI3;
  // 11 log-likelihood; 12 T; 13 Dice; others 1.
  float NumericalData(int32_t ACol, int32_t ARow) override;

  bool SaveToStream(platform::TStream& s) override;
  // Throws EIndexError "MutualInfoList.readfromstream" on an unknown
  // marker; false on a short or impossible stream.
  bool ReadFromStream(platform::TStream& s) override;

private:
  int CompareAt(TMISort_system key, const TMutualInfo_rec& a, const TMutualInfo_rec& b) const;
  int CompareWords(const std::u16string& a, const std::u16string& b) const;

  std::array<TMutualInfo_rec, 3> fBase;  // the base entry of each level
  std::u16string fFindBase;              // the word being found
};

}  // namespace qm::wordlists
