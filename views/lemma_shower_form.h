// TFormLemmaShower: the "Lemma forms" window, a table of the forms joined
// under a lemma with a heading row above it. It is filled by the command
// that shows it and may be copied or printed as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "views/header_control.h"
#include "views/styled_column_listbox.h"
#include "views/stylable_form.h"

namespace qm::views {

// A column's caption and width in pixels.
struct TStringAndIntegerRec {
  std::u16string s;
  int32_t i = 0;
};
using TArray_of_stringAndIntegerRec = std::vector<TStringAndIntegerRec>;

class TFormLemmaShower : public TGvStylableForm {
public:
  TFormLemmaShower();

  THeaderControl& HeaderControl1;
  TStyledColumnListbox& StyledColumnListbox1;

  // One header section per record, each as wide as it says except the
  // last, which takes the rest of the list's width.
  void SetTheHeaders(const TArray_of_stringAndIntegerRec& Headers);
  // The lines joined by line breaks: what "Copy" and "Print" hand on.
  std::u16string ListText() const;
  // The default sort: whole lines, A to Z when ascending.
  void StyledColumnListbox1SortTheColumn(int32_t column, bool ascending);
  // The columns sort with handler, or with the default sort when it is
  // empty.
  void SetSortHandler(const TSortStringsOnColumn& handler);
};

}  // namespace qm::views
