// Facts about menu commands and list types.
#include "app/menu_tables.h"

namespace qm::app {

bool Global_Reserved_For_Next_version = false;

const TMenuTagSet& CheckableMenuItems() {
  // Toggles of the View and Settings menus: bars, tag hiding, the
  // search-word display, totals, typing modes and row selection.
  static const TMenuTagSet checkable = {46,  55,  80,  81,  87,  92,  100, 101, 112, 114, 117, 118,
                                        119, 120, 121, 131, 150, 166, 176, 177, 178, 181, 185, 196};
  return checkable;
}

const TMenuTagSet& MenuChecksOfTheListShown() {
  static const TMenuTagSet of_the_list = {kColumnTotalsCommand};
  return of_the_list;
}

bool LemmatisableListTypes(int32_t t) {
  // Word lists and their index, key words and key-word databases,
  // collocates and clusters: lists of word forms with frequencies.
  static const TMenuTagSet lemmatisable = {0, 1, 2, 5, 13, 23};
  return t <= 47 && lemmatisable.Contains(t);
}

int32_t ListTypeToFileDataType(int32_t t) {
  constexpr int32_t kTexts = 22, kNoList = 25, kNotes = 26, kRichText = 27;
  return t == kTexts || t == kNoList || t == kNotes || t == kRichText ? 1 : 0;
}

}  // namespace qm::app
