// The key-word list's stream: the level-0 sort key, the base list stream
// and the statistics of the text(s) the list was computed from.
#include <algorithm>

#include "keywords/keyword_list.h"

namespace qm::keywords {

namespace {

// Lists before this version counted a text's key words without saying in
// how many texts each occurred.
constexpr int32_t kFirstVersionWithTextCounts = 12;

}  // namespace

bool TKeyWordList::SaveToStream(platform::TStream& s) {
  SetVersionNumber(std::max(VersionNumber(), kMinimumKeyWordListVersion));
  return platform::WriteByte(s, fcurrentsort[0]) && TQMBaseList::SaveToStream(s) && fStats->SaveToStream(s);
}

bool TKeyWordList::ReadFromStream(platform::TStream& s) {
  WordListTextSettings.reset();
  uint8_t key = 0;
  bool ok = platform::ReadByte(s, key) && key < kKeywordSortKeys;
  if (ok) {
    fcurrentsort[0] = key;
    InstallSortRoutine(0, static_cast<keyword_sort_system>(key));
  }
  ok = ok && TQMBaseList::ReadFromStream(s) && fStats->ReadFromStream(s);
  if (VersionNumber() >= kFirstVersionWithTextCounts) {
    n_texts_identified = ok && fStats->Count() > 0;
  } else {
    // An old list of one text: every key word occurs in that text.
    n_texts_identified = ok && fStats->Count() == 1;
    if (n_texts_identified) SetAllNTexts(1);
  }
  return ok;
}

}  // namespace qm::keywords
