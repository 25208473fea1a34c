// Ordering a set of chosen texts on two levels (or at random) and dropping
// repeated files. Repeats are found by a look-up over the whole set rather
// than among neighbours only, so a second sort key that separates two copies
// of a file cannot keep both.
#include <bit>
#include <set>
#include <string_view>
#include <tuple>

#include "platform/rt/datetime.h"
#include "platform/rt/globals.h"
#include "platform/rt/random.h"
#include "textinput/chosen_file_contents.h"
#include "textinput/chosen_file_names.h"
#include "textinput/chosen_files.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

template <typename T>
int Sign(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Names compared with ASCII letters folded to lower case only.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return Sign(a.size(), b.size());
}

// Orders under which two records are equal when they name the same file:
// by size, folder and name; and by those with the member number and the
// exact time stamp (compared by its bits, so that any stored value orders).
bool SameFileOrder(const TChosenFile_BaseRec& a, const TChosenFile_BaseRec& b) {
  return std::tie(a.size, a.folder_index, a.short_name) < std::tie(b.size, b.folder_index, b.short_name);
}

bool SameFileAndStampOrder(const TChosenFile_BaseRec& a, const TChosenFile_BaseRec& b) {
  const auto a_stamp = std::bit_cast<uint64_t>(a.time_stamp);
  const auto b_stamp = std::bit_cast<uint64_t>(b.time_stamp);
  return std::tie(a.size, a.folder_index, a.short_name, a.zip_member, a_stamp) <
         std::tie(b.size, b.folder_index, b.short_name, b.zip_member, b_stamp);
}

}  // namespace

int TSharedChosenFilesClass::CompareWithBase(int32_t i, TChosenFileSort_type key) const {
  const TChosenFile_BaseRec& d = fFiles[i].data;
  const TChosenFile_BaseRec& base = fFiles.base;
  switch (key) {
    case TChosenFileSort_type::chosen_caminho: return Sign(d.folder_index, base.folder_index);
    case TChosenFileSort_type::chosen_nome_arquivo: return CompareText(d.short_name, base.short_name);
    case TChosenFileSort_type::chosen_tamanho: return Sign(d.size, base.size);
    case TChosenFileSort_type::chosen_palavras: return Sign(d.words, base.words);
    case TChosenFileSort_type::chosen_tipo_de_arquivo: return FileContentsComparison(d.contents, base.contents);
    case TChosenFileSort_type::chosen_data_textual:
      return CompareJulianDates(d.textual_date, base.textual_date, TTimeLinePlotbase::Second);
    case TChosenFileSort_type::chosen_randomico:
    case TChosenFileSort_type::chosen_whether_unwanted:
      return Sign(static_cast<uint8_t>(d.wanted), static_cast<uint8_t>(base.wanted));
  }
  return 0;
}

void TSharedChosenFilesClass::DoASort(bool main_sort_ascending) {
  Sorting = true;
  SortsAscending = {main_sort_ascending, true, true};
  SortsWanted = {true, true, false};
  const int32_t count = FileCount();
  if (count >= 2) {
    Has_Sorted = true;
    if (CurrentSort[0] == TChosenFileSort_type::chosen_randomico) {
      Shuffle();
    } else {
      if (SortsWanted[0]) QuickSortLevel(0, count - 1, 0);
      if (SortsWanted[1]) {
        // Level 1 orders each run of entries equal on the level-0 key.
        int32_t a = 0;
        while (a <= count - 1) {
          fFiles.base = fFiles[a].data;
          int32_t i = a + 1;
          while (i <= count - 1 && CompareWithBase(i, CurrentSort[0]) == 0) ++i;
          if (a < i - 1) QuickSortLevel(a, i - 1, 1);
          a = i;
        }
      }
    }
  }
  Sorting = false;
}

void TSharedChosenFilesClass::QuickSortLevel(int32_t L, int32_t R, int level) {
  const TChosenFileSort_type key = CurrentSort[static_cast<std::size_t>(level)];
  const int direction = SortsAscending[static_cast<std::size_t>(level)] ? 1 : -1;
  int32_t i = 0;
  do {
    fFiles.base = fFiles[L + (R - L) / 2].data;
    i = L;
    int32_t j = R;
    do {
      // The bounds only matter for keys that do not order consistently
      // (a damaged date); they keep the scan inside the range.
      while (i < R && direction * CompareWithBase(i, key) < 0) ++i;
      while (j > L && direction * CompareWithBase(j, key) > 0) --j;
      if (i <= j) {
        fFiles.Exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSortLevel(L, j, level);
    L = i;
  } while (i < R);
}

void TSharedChosenFilesClass::Shuffle() {
  RandomizeFromClock();
  for (int32_t k = FileCount() - 1; k > 0; --k) {
    MyYieldProcess();
    const int32_t j = RandomInt(k + 1);
    if (j != k) fFiles.Exchange(j, k);
  }
}

void TSharedChosenFilesClass::RemoveRepeats(TRecordOrder less) {
  std::vector<bool> repeated(static_cast<std::size_t>(FileCount()), false);
  auto order = [less](const TChosenFile_BaseRec* a, const TChosenFile_BaseRec* b) { return less(*a, *b); };
  std::set<const TChosenFile_BaseRec*, decltype(order)> first_of_each(order);
  for (int32_t i = 0; i < FileCount(); ++i)
    repeated[static_cast<std::size_t>(i)] = !first_of_each.insert(&fFiles[i].data).second;
  fFiles.RemoveFlagged(repeated);
}

void TSharedChosenFilesClass::RemoveDuplicates() {
  CurrentSort[0] = TChosenFileSort_type::chosen_tamanho;
  DoASort(true);
  RemoveRepeats(SameFileOrder);
}

void TSharedChosenFilesClass::CheckDuplicates() {
  const TChosenFileStage remembered = CurrentSort;
  const bool resort = CurrentSort[0] != TChosenFileSort_type::chosen_tamanho;
  if (resort) {
    CurrentSort[0] = TChosenFileSort_type::chosen_tamanho;
    DoASort(true);
  }
  RemoveRepeats(SameFileAndStampOrder);
  if (resort) {
    CurrentSort = remembered;
    DoASort(true);
  }
}

}  // namespace qm::textinput
