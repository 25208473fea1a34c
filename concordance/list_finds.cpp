// What a find compares in the concordance list and in the collocate and
// cluster lists: the line, the collocate or the cluster. Without these the
// base list's search compares nothing and never finds a row.
#include <string>

#include "concordance/concordance_entry.h"
#include "concordance/concordance_list.h"
#include "concordance/derived_lists.h"
#include "datamodel/stored_word.h"
#include "platform/text/collation.h"

namespace qm::concordance {

namespace {

// The find's text as UTF-16, whatever the width the list made it in.
std::u16string WideBase(const datamodel::TQMBaseList& list) {
  const datamodel::TStoredWord& base = list.base_compare_pointer;
  if (base.IsNull()) return {};
  return base.IsUnicode() ? base.Wide() : base.ToWide(list.Codepage);
}

// A row's text in the width of the list, as part-word finds compare it with
// the find's text.
datamodel::TStoredWord InListWidth(const datamodel::TQMBaseList& list, const std::u16string& text) {
  return datamodel::MakeStoredWord(text, list.OperatingInUnicode(), list.Codepage);
}

}  // namespace

void TConcordanceList::InstallFinds() {
  CompareWordsFunct = [this](datamodel::TQMBaseListObject* item) {
    return comparefunct(LCID(), static_cast<TConcordanceEntry*>(item)->ThisListsMainWord(), base_compare_pointer);
  };
  FindWordPosFunct = [this](datamodel::TQMBaseListObject* item, bool at_start, bool at_end, bool is_number) {
    return PosWordComparison(static_cast<TConcordanceEntry*>(item)->ThisListsMainWord(), at_start, at_end,
                             is_number);
  };
}

void TCollocateList::InstallFinds() {
  CompareWordsFunct = [this](datamodel::TQMBaseListObject* item) {
    return platform::ComparePWidechar(static_cast<TCollocateEntry*>(item)->data.collocate, WideBase(*this), LCID());
  };
  FindWordPosFunct = [this](datamodel::TQMBaseListObject* item, bool at_start, bool at_end, bool is_number) {
    return PosWordComparison(InListWidth(*this, static_cast<TCollocateEntry*>(item)->data.collocate), at_start,
                             at_end, is_number);
  };
}

void TConcordanceClusterList::InstallFinds() {
  CompareWordsFunct = [this](datamodel::TQMBaseListObject* item) {
    int32_t r = platform::ComparePWidechar(static_cast<TConcordanceClusterEntry*>(item)->data.text, WideBase(*this),
                                           LCID());
    if (r != 0 && typed_search && !GetASortAscends(0)) r = -r;
    return r;
  };
  FindWordPosFunct = [this](datamodel::TQMBaseListObject* item, bool at_start, bool at_end, bool is_number) {
    return PosWordComparison(InListWidth(*this, static_cast<TConcordanceClusterEntry*>(item)->data.text), at_start,
                             at_end, is_number);
  };
}

}  // namespace qm::concordance
