// TFormLemmaShower: the "Lemma forms" window, a table of the forms joined
// under a lemma with a heading row above it. It is filled by the command
// that shows it; its pop-up menu copies the table as text or previews it
// for printing. The heading row stands at the top, the table fills the rest
// of the window and follows its size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/menus.h"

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
  TGvPopupMenu& GvPopupMenu1;
  platform::TMenuItem& Print1;
  platform::TMenuItem& Copy1;

  // Who previews a text for printing, with its title; "Print" does
  // nothing without one.
  std::function<void(const std::u16string& title, const std::u16string& text)> OnPrintText;

  // The form's colour, then the list box's colours.
  void SetComponentStyle(TGvStyle style) override;

  // One header section per record, each as wide as it says except the
  // last, which takes the rest of the list's width; the table's columns
  // stand under them. A window too narrow for the records' widths grows.
  void SetTheHeaders(const TArray_of_stringAndIntegerRec& Headers);
  // The lines joined by line breaks: what "Copy" and "Print" hand on.
  std::u16string ListText() const;
  // The default sort, of whole lines: Z to A when ascending, else A to Z
  // (the first click on a column asks for descending, so it gives A to Z).
  void StyledColumnListbox1SortTheColumn(int32_t column, bool ascending);
  // The columns sort with handler, or with the default sort when it is
  // empty.
  void SetSortHandler(const TSortStringsOnColumn& handler);
  // The pop-up menu's commands. A copy the clipboard refuses is said in a
  // message (false).
  void Print1Click();
  bool Copy1Click();

private:
  // The heading row across the top, the table below it.
  void LayOut();
  // The last section takes what the others leave of the table's width.
  void FillLastSection();

  int32_t fHeaderHeight = 0;
};

}  // namespace qm::views
