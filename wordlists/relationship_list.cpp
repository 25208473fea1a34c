// The relationship list: its sort keys, its numeric cells and its stream.
#include "wordlists/relationship_list.h"

#include <algorithm>

#include "platform/rt/strings.h"
#include "platform/text/code_pages.h"
#include "wordlists/index_error.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

template <typename T>
int Compared(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

TMutualInfoList::TMutualInfoList(const std::u16string& aSourceIndexFilename, const TMutual_info_settings32& aSettings,
                                 uint32_t aCodepage, uint32_t anLCID)
    : fSourceIndexFilename(aSourceIndexFilename), fSettings(aSettings), fCodepage(aCodepage), fLCID(anLCID) {
  SetThreeSorts({0, 7, 4});
}

TMISort_system TMutualInfoList::IntegerToSort(int32_t column) {
  static constexpr TMISort_system kByColumn[] = {
      TMISort_system::MI_by_word1,      TMISort_system::MI_by_word1,    TMISort_system::MI_by_freq1,
      TMISort_system::MI_by_word2,      TMISort_system::MI_by_freq2,    TMISort_system::MI_by_n_files,
      TMISort_system::MI_by_gap,        TMISort_system::MI_by_joint,    TMISort_system::MI_by_MI_score,
      TMISort_system::MI_by_Z_score,    TMISort_system::MI_by_MI3_score, TMISort_system::MI_by_LogL_score,
      TMISort_system::MI_by_T_score,    TMISort_system::MI_by_Dice,     TMISort_system::MI_by_category,
  };
  if (column < 0 || column >= static_cast<int32_t>(std::size(kByColumn))) return TMISort_system::MI_by_word1;
  return kByColumn[column];
}

void TMutualInfoList::SetThreeSorts(const std::array<int32_t, 3>& columns) {
  for (std::size_t level = 0; level < columns.size(); ++level) fsort_system[level] = IntegerToSort(columns[level]);
}

int TMutualInfoList::CompareAt(TMISort_system key, const TMutualInfo_rec& a, const TMutualInfo_rec& b) const {
  switch (key) {
    case TMISort_system::MI_by_word1: return a.p1.compare(b.p1) < 0 ? -1 : (a.p1 == b.p1 ? 0 : 1);
    case TMISort_system::MI_by_word2: return a.p2.compare(b.p2) < 0 ? -1 : (a.p2 == b.p2 ? 0 : 1);
    case TMISort_system::MI_by_freq1: return Compared(a.f1, b.f1);
    case TMISort_system::MI_by_freq2: return Compared(a.f2, b.f2);
    case TMISort_system::MI_by_n_files: return Compared(a.n_files, b.n_files);
    case TMISort_system::MI_by_gap: return Compared(a.commonest_gap_size, b.commonest_gap_size);
    case TMISort_system::MI_by_joint: return Compared(a.joint, b.joint);
    case TMISort_system::MI_by_MI_score: return Compared(a.scores[kMI], b.scores[kMI]);
    case TMISort_system::MI_by_Z_score: return Compared(a.scores[kZ], b.scores[kZ]);
    case TMISort_system::MI_by_MI3_score: return Compared(a.scores[kMI3], b.scores[kMI3]);
    case TMISort_system::MI_by_LogL_score: return Compared(a.scores[kLogLikelihood], b.scores[kLogLikelihood]);
    case TMISort_system::MI_by_T_score: return Compared(a.scores[kT], b.scores[kT]);
    case TMISort_system::MI_by_Dice: return Compared(a.scores[kDice], b.scores[kDice]);
    case TMISort_system::MI_by_category: return 0;
  }
  return 0;
}

void TMutualInfoList::DoASort() {
  std::stable_sort(fEntries.begin(), fEntries.end(), [this](const TMutualInfo_rec& a, const TMutualInfo_rec& b) {
    for (TMISort_system key : fsort_system)
      if (const int c = CompareAt(key, a, b); c != 0) return c < 0;
    return false;
  });
}

float TMutualInfoList::NumericalData(int32_t ACol, int32_t ARow) const {
  if (ARow < 0 || ARow >= Count()) return 1;
  const TMutualInfo_rec& r = fEntries[static_cast<std::size_t>(ARow)];
  switch (ACol) {
    case 0: return static_cast<float>(ARow + 1);
    case 2: return static_cast<float>(r.f1);
    case 4: return static_cast<float>(r.f2);
    case 5: return static_cast<float>(r.n_files);
    case 6: return static_cast<float>(r.commonest_gap_size);
    case 7: return static_cast<float>(r.joint);
    case 8: return r.scores[kMI];
    case 9: return r.scores[kZ];
    case 10: return r.scores[kMI3];
    case 11: return r.scores[kLogLikelihood];
    case 12: return r.scores[kT];
    case 13: return r.scores[kDice];
    default: return 1;
  }
}

bool TMutualInfoList::SaveEntry(TStream& s, const TMutualInfo_rec& r) const {
  bool ok = WriteInt32(s, r.n_files) && WriteInt32(s, r.f1) && WriteInt32(s, r.f2) && WriteInt32(s, r.joint) &&
            WriteInt32(s, r.commonest_gap_size) && WriteFloat(s, r.spareMI) && WriteFloat(s, r.spareZ) &&
            WriteFloat(s, r.spareLL);
  for (float score : r.scores) ok = ok && WriteFloat(s, score);
  if (fWordsInUnicode)
    ok = ok && WriteUnknownLengthPointer(s, r.p1) && WriteUnknownLengthPointer(s, r.p2);
  else
    ok = ok && WriteUnknownLengthPointer(s, ConvertedToAnsiString(fCodepage, r.p1)) &&
         WriteUnknownLengthPointer(s, ConvertedToAnsiString(fCodepage, r.p2));
  return ok && WriteUInt32(s, r.w1) && WriteUInt32(s, r.w2);
}

bool TMutualInfoList::SaveToStream(TStream& s) const {
  if (!WriteUInt32(s, kStreamMarker) || !WriteAString(s, fSourceIndexFilename) ||
      !WriteInt32(s, std::max(version, kCurrentVersion)) || !WriteInt32(s, Count()))
    return false;
  for (const TMutualInfo_rec& r : fEntries)
    if (!SaveEntry(s, r)) return false;
  return true;
}

bool TMutualInfoList::ReadEntry(TStream& s, int32_t aVersion, TMutualInfo_rec& r) const {
  if (!ReadInt32(s, r.n_files) || !ReadInt32(s, r.f1) || !ReadInt32(s, r.f2) || !ReadInt32(s, r.joint) ||
      !ReadInt32(s, r.commonest_gap_size) || !ReadFloat(s, r.spareMI) || !ReadFloat(s, r.spareZ) ||
      !ReadFloat(s, r.spareLL))
    return false;
  if (aVersion >= 3) {
    for (float& score : r.scores)
      if (!ReadFloat(s, score)) return false;
  } else {
    // The oldest entries kept MI, Z and log-likelihood where the spares are.
    r.scores = {};
    r.scores[kMI] = r.spareMI;
    r.scores[kZ] = r.spareZ;
    r.scores[kLogLikelihood] = r.spareLL;
    r.spareMI = r.spareZ = r.spareLL = 0;
  }
  std::string w8;
  std::u16string w16;
  if (!ReadUnknownLengthPointer(s, fWordsInUnicode, w8, w16)) return false;
  r.p1 = fWordsInUnicode ? w16 : ConvertedToWideString(fCodepage, w8);
  if (!ReadUnknownLengthPointer(s, fWordsInUnicode, w8, w16)) return false;
  r.p2 = fWordsInUnicode ? w16 : ConvertedToWideString(fCodepage, w8);
  if (aVersion >= 14) return ReadUInt32(s, r.w1) && ReadUInt32(s, r.w2);
  return true;
}

bool TMutualInfoList::ReadFromStream(TStream& s) {
  fEntries.clear();
  const int64_t start = s.Position();
  uint8_t first[4];
  if (!s.Read(first, 4)) return false;
  const uint32_t marker = uint32_t{first[0]} | uint32_t{first[1]} << 8 | uint32_t{first[2]} << 16 |
                          uint32_t{first[3]} << 24;
  std::u16string name;
  if (marker == kStreamMarker) {
    if (!ReadAString(s, name)) return false;
  } else if ((first[2] == ':' || first[2] == '\\') && first[3] == '\\') {
    std::string short_name;
    if (!s.Seek(start) || !ReadShortString(s, short_name)) return false;
    name = ConvertedToWideString(1252, short_name);
  } else if (first[2] == 0 && first[3] == 0) {
    if (!s.Seek(start) || !ReadAString(s, name)) return false;
  } else {
    throw EIndexError("MutualInfoList.readfromstream");
  }
  int32_t aVersion = 0, n = 0;
  if (!ReadInt32(s, aVersion) || !ReadInt32(s, n) || n < 0) return false;
  const int32_t fixed = aVersion >= 3 ? TMutualInfo_rec::kFixedSize : TMutualInfo_rec::kOldFixedSize;
  if (int64_t{n} * fixed > s.Remaining()) return false;
  fSourceIndexFilename = name;
  version = aVersion;
  for (int32_t i = 0; i < n; ++i) {
    TMutualInfo_rec r;
    if (!ReadEntry(s, aVersion, r)) return false;
    fEntries.push_back(std::move(r));
  }
  Modified = false;
  return true;
}

}  // namespace qm::wordlists
