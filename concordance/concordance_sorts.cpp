// Sorting concordance lines: up to three levels, each keyed by one of the
// concordance sort types and compared with the level's base line.
#include <cmath>

#include "concordance/concordance_list.h"
#include "platform/text/collation.h"

namespace qm::concordance {

namespace {

// Turns sort types into comparers for up to three levels. AssignSortComparer stores a type in the
// settings and installs a comparer for it; during a sort SetBase stores the base line's key for a
// level, and the comparer builds the other line's key with SortKeyOf and compares the two. The
// settings and the installed comparers must therefore name the same type per level. CompleteResort
// drops the cached highlight counts before it hands the work to the base class.
bool IsWordSort(uint8_t type) { return type <= 10; }
// Types listed here are compared by the key's text, the others by its number; a new type that
// fills key.text must be added or its lines will compare as equal.
bool IsTextSort(uint8_t type) { return IsWordSort(type) || type == 11 || type == 12 || type == 13 || type == 15 || type == 29; }
bool HasSpecialFlags(uint8_t type) { return IsWordSort(type) || type == 11; }

// Units 1..4 of sort types 19..26: odd types the unit's number, even ones
// the hit's position in it.
int UnitOfSort(uint8_t type) { return (type - 17) / 2; }

// Reduces a difference to its sign, because a plain conversion to int would turn 0.4 into 0 and
// make different per cents look equal.
int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

}  // namespace

// Type 3 gives the third word to the left, kHitPosition - 3; type 7 gives the second to the right,
// kHitPosition + 2.
int32_t SortSpanFromSort(uint8_t type) {
  if (type == 0) return kHitPosition;
  if (type <= 5) return kHitPosition - type;
  return kHitPosition + (type - 5);
}

// Fills either text or number according to the type and leaves the other at its default. A type
// without a case gives an empty key, so such lines compare as equal.
TConcordanceList::TSortKey TConcordanceList::SortKeyOf(const TConcordanceEntry& line, uint8_t type) const {
  const TConcordEntryRec& d = line.fData;
  TSortKey key;
  if (IsWordSort(type)) {
    const TSortInfoRec word = SortInfoAtPosition(d, SortSpanFromSort(type));
    const std::u16string text = line.LineText();
    const int64_t start = int64_t{d.midpoint} + word.start_position;
    // A position with no word, or one outside the text, leaves the key empty. A word running past
    // the end is cut there by substr.
    if (word.word_length > 0 && start >= 0 && start < static_cast<int64_t>(text.size()))
      key.text = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(word.word_length));
    return key;
  }
  switch (type) {
    case 11: {
      const TSortInfoRec first = SortInfoOfItem(d.other_context_words, 0);
      const std::u16string text = line.LineText();
      const int64_t start = int64_t{d.midpoint} + first.start_position;
      if (d.other_context_words.Count() > 0 && start >= 0 && start < static_cast<int64_t>(text.size()))
        key.text = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(std::max<int16_t>(first.word_length, 0)));
      break;
    }
    case 12: key.text = line.GetCategory(2).text; break;
    // filename_num counts from 1, the file name list from 0.
    case 13: key.text = FilenameEntryData(fFilenames, d.filename_num - 1).full_filename; break;
    case 14: key.number = d.textfile_date; break;
    case 15: {
      const std::u16string context = line.GetAWordAsString(0, 3, OperatingInUnicode());
      // The bounds test is needed because substr throws when the start lies beyond the end of the
      // string.
      key.text = d.tag_context_sort_Ptrpos < context.size() ? context.substr(d.tag_context_sort_Ptrpos) : u"";
      break;
    }
    case 16: key.number = d.tag_context_distance_from_SW; break;
    case 17: key.number = d.percent_of_file; break;
    case 18: key.number = d.word_num; break;
    case 19: case 21: case 23: case 25:
      // Type 21 is unit (21 - 17) / 2 = 2, whose number is at byte 8.
      key.number = d.extras.Int32At(static_cast<std::size_t>(4 * UnitOfSort(type)));
      break;
    case 20: case 22: case 24: case 26: {
      const int unit = UnitOfSort(type);
      const double position = d.extras.Int32At(static_cast<std::size_t>(20 + 4 * unit));
      const double length = d.extras.Int32At(static_cast<std::size_t>(40 + 4 * unit));
      // Makes the same choice as NumericalData, so the order agrees with the figures in the
      // column: a per cent when the unit's length is known and counts are not asked for, otherwise
      // the position.
      key.number = length > 0 && !fSettings.PositionsAsCounts() ? position * 100.0 / length : position;
      break;
    }
    case 27: key.number = MeanWordRankOfLine(line); break;
    // Uses the count cached in the line, which is why the resorts clear the counts first.
    case 28: key.number = CountHighlightMatches(line); break;
    case 29: key.text = line.LineText(); break;
    default: break;
  }
  return key;
}

// Takes the type from the settings while the comparer carries its own captured copy; changing a
// sort type without AssignSortComparer would compare keys of two different kinds.
void TConcordanceList::SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) {
  const auto* line = dynamic_cast<const TConcordanceEntry*>(P);
  if (line == nullptr || SortStage >= datamodel::kSortLevels) return;
  fSortBases[SortStage] = SortKeyOf(*line, fSettings.SortType(SortStage));
}

void TConcordanceList::AssignSortComparer(uint8_t type, datamodel::TSortLevel level, datamodel::TSortSettings& settings) {
  fSettings.SetSortType(level, type);
  if (level == 0) settings.main_sort_is_alphabetical = false;
  // The level loses its comparer, but the type is still recorded in the settings.
  if (type >= kNoSort) {
    settings.mainsorts[level] = nullptr;
    return;
  }
  // Starts again from the default flags, so a case setting from an earlier sort type does not
  // linger on this level.
  fSpecialCmpFlags[level] = platform::my_default_sort;
  if (HasSpecialFlags(type) && !fSettings.SortCaseSensitive(level)) fSpecialCmpFlags[level] |= platform::kCompareIgnoreCase;
  if (IsWordSort(type) && level == 0) settings.main_sort_is_alphabetical = true;
  // The base key is looked up at each comparison, not captured, so one comparer serves for
  // whatever base SetBase stores next.
  settings.mainsorts[level] = [this, type, level](datamodel::TQMBaseListObject* Item) -> int32_t {
    const auto* line = dynamic_cast<const TConcordanceEntry*>(Item);
    if (line == nullptr) return 0;
    const TSortKey key = SortKeyOf(*line, type);
    const TSortKey& base = fSortBases[level];
    if (!IsTextSort(type)) return Sign(key.number - base.number);
    if (type == 11) return platform::Compare2Strings(key.text, base.text, fSpecialCmpFlags[level], LCID());
    const uint32_t flags = HasSpecialFlags(type) ? fSpecialCmpFlags[level] : platform::my_default_sort;
    return platform::CompareStringW(LCID(), flags, key.text, base.text);
  };
  // Lines of the same text would tie, so the next level orders them by word number in the same
  // direction. The call to itself goes one level deep, since kWordNumberSort does not meet this
  // condition.
  if (type == kFileNameSort && level + 1 < datamodel::kSortLevels) {
    const auto next = static_cast<datamodel::TSortLevel>(level + 1);
    fSettings.SetSortLevelInUse(next, true);
    settings.ascending_orders[next] = settings.ascending_orders[level];
    settings.SortLevelsAvailable = std::max(settings.SortLevelsAvailable, next);
    AssignSortComparer(kWordNumberSort, next, settings);
  }
}

void TConcordanceList::SetCurrentMainSort(uint8_t value) {
  fSettings.SetSortType(0, value);
  datamodel::TSortSettings settings = SortSettings;
  settings.mainsorts[0] = nullptr;
  // Only the main level stays in use, but a file name sort switches level 1 on again while the
  // loop below runs. With value 13 the loop then visits level 1 too and assigns it the word number
  // sort.
  for (int level = 0; level < datamodel::kSortLevels; ++level) fSettings.SetSortLevelInUse(level, level == 0);
  settings.SortLevelsAvailable = 0;
  for (int level = 0; level < datamodel::kSortLevels; ++level) {
    if (!fSettings.SortLevelInUse(level)) continue;
    settings.SortLevelsAvailable = std::max(settings.SortLevelsAvailable, static_cast<datamodel::TSortLevel>(level));
    AssignSortComparer(fSettings.SortType(level), static_cast<datamodel::TSortLevel>(level), settings);
  }
  SortSettings = settings;
}

void TConcordanceList::Set2Sorts(uint8_t one, uint8_t two) {
  datamodel::TSortSettings settings = SortSettings;
  settings.SortLevelsAvailable = 1;
  settings.ascending_orders[1] = true;
  AssignSortComparer(one, 0, settings);
  // Assigned after the first level on purpose: if that is the file name sort, it has already put
  // the word number on level 1, and this call replaces it.
  AssignSortComparer(two, 1, settings);
  SortSettings = settings;
}

void TConcordanceList::Set3Sorts(uint8_t one, uint8_t two, uint8_t three) {
  datamodel::TSortSettings settings = SortSettings;
  settings.SortLevelsAvailable = 2;
  AssignSortComparer(one, 0, settings);
  AssignSortComparer(two, 1, settings);
  AssignSortComparer(three, 2, settings);
  SortSettings = settings;
}

// Reads the types back from the settings, so call it after the sorts have been chosen.
void TConcordanceList::SetSortAscendingFlags() {
  for (int level = 0; level < datamodel::kSortLevels; ++level) {
    const uint8_t type = fSettings.SortType(level);
    SortSettings.ascending_orders[static_cast<std::size_t>(level)] = type < 12 || type == 28 || type == 29;
  }
}

void TConcordanceList::CompleteResort(uint32_t newLCID, uint8_t how, int32_t ACol, int32_t start, int32_t finish,
                                      bool with_undo) {
  // Goes back to a single chosen sort, so levels given earlier by Set2Sorts or Set3Sorts no longer
  // take part.
  SetCurrentMainSort(how);
  SetLCID(newLCID);
  ClearHighlightCollocFreqs();
  // The qualified call is essential: the virtual DoASort of this class calls CompleteResort, and
  // the two would call each other without end.
  TQMBaseList::DoASort(ACol, start, finish, with_undo);
  ProgressPercent(0);
}

// Sorts the whole list with the comparers now installed, which makes it the way to carry out a
// sort set by Set2Sorts or Set3Sorts.
void TConcordanceList::CompleteResort(int32_t ACol, bool with_undo) {
  ClearHighlightCollocFreqs();
  TQMBaseList::DoASort(ACol, 0, Count() - 1, with_undo);
  ProgressPercent(0);
}

void TConcordanceList::DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) {
  ClearHighlightCollocFreqs();
  CompleteResort(LCID(), GetCurrentMainSort(), ACol, start, finish, with_undo);
}

}  // namespace qm::concordance
