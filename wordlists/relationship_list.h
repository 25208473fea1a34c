// TMutualInfoList: the relationships of an index's words, one entry per pair
// of words that passed the score tests, with six association scores.
//
// Stream: int32 0xABCDFEDC, the source index's base name as a counted
// string, int32 list version, int32 count, then per entry the first 56
// bytes of its record, word 1 and word 2 as counted words in the list's
// width, and the two type numbers. Older streams begin with the name alone
// (a short string when bytes 2 and 3 read ":\" or "\\", a counted string
// when they are both 0); entries of versions before 3 have a 32-byte fixed
// part with MI, Z and log-likelihood where the spares now are.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

class TMutualInfoList {
public:
  static constexpr uint32_t kStreamMarker = 0xABCDFEDC;
  static constexpr int32_t kCurrentVersion = 15;

  TMutualInfoList(const std::u16string& aSourceIndexFilename, const platform::TMutual_info_settings32& aSettings,
                  uint32_t aCodepage, uint32_t anLCID);

  std::u16string fSourceIndexFilename;
  platform::TMutual_info_settings32 fSettings;
  std::array<TMISort_system, 3> fsort_system{};
  bool fWordsInUnicode = false;
  int32_t version = kCurrentVersion;

  int32_t Count() const { return static_cast<int32_t>(fEntries.size()); }
  void Clear() { fEntries.clear(); }
  void Add(TMutualInfo_rec r) { fEntries.push_back(std::move(r)); }
  const TMutualInfo_rec& MIData(int32_t index) const { return fEntries.at(static_cast<std::size_t>(index)); }
  bool Modified = false;

  static TMISort_system IntegerToSort(int32_t column);
  // The keys of the three sort levels from their columns.
  void SetThreeSorts(const std::array<int32_t, 3>& columns);
  // Sorts every entry by the three levels, ascending.
  void DoASort();
  // The numeric value of a cell; text columns and others give 1.
  float NumericalData(int32_t ACol, int32_t ARow) const;

  bool SaveToStream(platform::TStream& s) const;
  // Replaces the entries; throws EIndexError "MutualInfoList.readfromstream"
  // on an unknown marker, returns false on a short or impossible stream.
  bool ReadFromStream(platform::TStream& s);

private:
  int CompareAt(TMISort_system key, const TMutualInfo_rec& a, const TMutualInfo_rec& b) const;
  bool ReadEntry(platform::TStream& s, int32_t aVersion, TMutualInfo_rec& r) const;
  bool SaveEntry(platform::TStream& s, const TMutualInfo_rec& r) const;

  uint32_t fCodepage;
  uint32_t fLCID;
  std::vector<TMutualInfo_rec> fEntries;
};

}  // namespace qm::wordlists
