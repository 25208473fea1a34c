// The base result list: construction, progress and custom sorting.
#include "datamodel/base_list.h"

#include "platform/rt/globals.h"
#include "platform/text/custom_sort.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

// Sets up the base result list, passes its progress on to the run's reporter, and holds the word
// store that gathers missing head words while lemmas are applied. The progress methods share one
// thread test, so code that reports through them need not know which thread it runs on. A sort
// resets the percentage and then hands over to the base class.
TSearchWordSetMaker SearchWordSetMaker;

// The index offered is Count() before anything is added: with two items held, a new text gets 2
// and lands at place 2. A known text leaves the map unchanged and returns its earlier index. Map
// and vector must grow together, or Strings and Objects would answer for the wrong text.
int32_t TStringlistWithIntegerList::IndexOfOrAdd(const std::u16string& text) {
  const auto [it, added] = fIndexOf.emplace(text, Count());
  if (added) fItems.emplace_back(text, platform::TQMLongintList());
  return it->second;
}

void TStringlistWithIntegerList::Clear() {
  fItems.clear();
  fIndexOf.clear();
}

TQMBaseList::TQMBaseList(TQMBaseListObjectClass TheEntriesClass, int32_t ASignature, bool in_unicode,
                         uint16_t codepg, uint32_t anLCID, platform::list_type AlistType,
                         grid_alternatives AbaseGridKind)
    : TQMBaseDataClass(std::move(TheEntriesClass), AbaseGridKind, AlistType, in_unicode, codepg, anLCID, ASignature) {
  ChangeListType(AlistType);
  platform::TColoursAndTypefacesRec defaults;
  platform::GetDefaultColoursAndTypefaces(defaults);
  // Two default fonts: the colour and size of each, and one style byte.
  SetMainExtraFontList({{u"", defaults.ExtraFontValue(2), defaults.ExtraFontValue(0), defaults.ExtraFontByte()},
                        {u"", defaults.ExtraFontValue(3), defaults.ExtraFontValue(1), defaults.ExtraFontByte()}});
}

TQMBaseList::~TQMBaseList() { Clear(); }

// Lists sorted or read on worker threads leave the progress, which
// belongs to the main thread, alone.
void TQMBaseList::ProgressPercent(int32_t percent) {
  if (!platform::OnWorkerThread()) GlobalProgress().ThisPercent(percent);
}

void TQMBaseList::ProgressMessage(const std::u16string& text) {
  if (!platform::OnWorkerThread()) GlobalProgress().ProgressShortMessage(text);
}

void TQMBaseList::ProgressLongMessage(const std::u16string& text) {
  if (!platform::OnWorkerThread()) GlobalProgress().ProgressLongMessage(text);
}

void TQMBaseList::DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) {
  ProgressPercent(0);
  TQMBaseDataClass::DoASort(ACol, start, finish, with_undo);
}

void TQMBaseList::SetCustomSorting(const std::u16string& basis) {
  // An empty basis leaves the sort strings already set in place.
  if (basis.empty()) return;
  CustomSortStringList = platform::PreparedCustomSortStrings(basis, LCID());
}

}  // namespace qm::datamodel
